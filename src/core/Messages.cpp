/*
 * Keeps the language index in one global; anything but 1 is stored as 0, so Msg reads only index 0
 * or 1.
 */
#include "core/Messages.h"

namespace
{
int currentLang = 0;
} // namespace

int CurrentLang()
{
    return currentLang;
}

void SetCurrentLang(int lang)
{
    currentLang = lang == 1 ? 1 : 0;
}

QString Msg(const TMsg& pair)
{
    return pair[CurrentLang() == 1 ? 1 : 0];
}

QString Msg(const QString& ru, const QString& en)
{
    return Msg(TMsg{ru, en});
}

#include "core/Messages.h"

#include "core/TConfig.h"

int CurrentLang()
{
    return Config ? Config->Lang() : 0;
}

QString Msg(const TMsg& pair)
{
    return pair[CurrentLang() == 1 ? 1 : 0];
}

QString Msg(const QString& ru, const QString& en)
{
    return Msg(TMsg{ru, en});
}

#pragma once

#include <QString>

#include <array>

// A message in both languages: index 0 Russian, 1 English.
using TMsg = std::array<QString, 2>;

// The current language index: the one the settings last set, Russian before
// any settings exist and after they are gone.
int CurrentLang();
void SetCurrentLang(int lang);

// Picks the entry of the current language.
QString Msg(const TMsg& pair);
QString Msg(const QString& ru, const QString& en);

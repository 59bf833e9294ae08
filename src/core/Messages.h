#pragma once

#include <QString>

#include <array>

// A message in both languages: index 0 Russian, 1 English.
using TMsg = std::array<QString, 2>;

// The current language index: Config's when it exists, Russian before that.
int CurrentLang();

// Picks the entry of the current language.
QString Msg(const TMsg& pair);
QString Msg(const QString& ru, const QString& en);

#pragma once

#include <QString>

// What the login's password box takes from typing: a comma becomes a full
// stop; letters, digits, "-", "." and "_" pass; anything else is dropped.
QString FilterPasswordText(const QString& typed);

// What the employee editor's text boxes take from typing: as the password
// box, and the space as well.
QString FilterUserText(const QString& typed);

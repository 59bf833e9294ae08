#pragma once

#include <QByteArray>
#include <QString>

// Decodes a settings or list file's bytes: UTF-8 or UTF-16 with a byte-order
// mark, else UTF-8; bytes that are not valid UTF-8 are the ANSI code page of
// the program's users, Windows-1251, so Cyrillic written by other programs
// keeps its letters.
QString DecodeText(const QByteArray& bytes);

// Windows-1251 bytes as text (every byte maps to one character).
QString FromWindows1251(const QByteArray& bytes);

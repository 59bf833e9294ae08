#pragma once

#include <QString>

class Tdm1;

// Stores code as the code of tool toolId. False without a message for an
// empty code or no tool; false after a reported failure.
bool UpdateQRCodeInDB(Tdm1& dm, int toolId, const QString& code);

#pragma once

#include <QString>

#include <optional>

class TDbConnection;
class Tdm1;

// The purchase list (tools_zakupka): every tool whose store quantity has
// fallen to its yellow level (or only to its red one) with the quantity that
// brings it back to its green level.

// Replaces the list by a new one. The delete and the insert run in one
// transaction, so a failure keeps the previous list and the storekeeper's
// corrections in it. Throws DbError.
void GeneratePurchaseList(Tdm1& dm, bool onlyRedLine);
void GeneratePurchaseList(TDbConnection& connection, bool onlyRedLine);

// The quantity to buy as the storekeeper types it: whole numbers 0 to 999
// written as digits only; anything else is refused.
std::optional<int> ParseKolvoKupit(const QString& text);

// Writes a corrected quantity to the list row of the tool. Throws DbError.
void WriteKolvoKupit(Tdm1& dm, qint64 toolId, int kolvoKupit);

#pragma once

class TDbConnection;

// A few months of store work on a demo database, made by the movement
// functions the dialogs use: issues, returns to the store, to regrinding and
// to scrap, returns from regrinding and receipts, dated over the last ninety
// days, plus stock levels on some tools. Every page then has rows, and the
// quantities agree with the movement rows.
void AddDemoHistory(TDbConnection& con, int toolCount);

#pragma once

#include <QString>

class TDbConnection;

// The store's movements: each runs its statements on the connection (in one
// transaction where several rows change) and says whether it was written.
// The caller has checked the input against the quantities it showed; these
// refuse what the database no longer holds (a row that is gone, or fewer
// tools than the movement takes because another workstation moved the same
// tools meanwhile), so nothing is ever half-written, lost or doubled.

struct MovementResult {
    bool ok = true;
    QString error; // the engine's or the module's message when nothing was written
    // Refused because a quantity would go below zero: the store, workshop,
    // regrinding or row quantity changed since it was shown.
    bool quantityMissing = false;
    explicit operator bool() const { return ok; }
};

// Receipt: the quantity and, of it, the new ones go into the store.
MovementResult ReceiveTools(TDbConnection& con, int toolId, int quantity, int newQuantity);

// The storekeeper's correction: all five quantities overwritten, no movement rows.
struct ToolQuantities {
    int kolvo = 0;
    int kolvoNew = 0;
    int kolvoVCehu = 0;
    int kolvoVPeretochke = 0;
    int kolvoVSpisano = 0;
};
MovementResult SetToolQuantities(TDbConnection& con, int toolId, const ToolQuantities& quantities);

// The three stock levels of the purchase list.
struct StockLevels {
    int red = 0;
    int yellow = 0;
    int green = 0;
};
MovementResult SaveToolLevels(TDbConnection& con, int toolId, const StockLevels& levels);

// Issue: the quantity leaves the store for the workshop and an issue row
// records it.
struct IssueValues {
    int toolId = 0;
    int operatorId = 0;   // the employee who receives the tools
    int kladovshikId = 0; // the logged-in user
    QString workPlace;
    QString partName;
    int quantity = 0;
    int newQuantity = 0;
};
MovementResult IssueTools(TDbConnection& con, const IssueValues& values);

// Return of issued tools to the store, to regrinding or to scrap.
enum class ReturnTarget { Store, Regrinding, Scrap };
struct ReturnValues {
    int vidanoId = 0;
    int toolId = 0;
    int operatorId = 0; // the employee of the issue row
    int kladovshikId = 0;
    int issued = 0; // the issue row's quantity as shown; all of it closes the row
    int quantity = 0;
    int newQuantity = 0; // only returns to the store count new tools
    ReturnTarget target = ReturnTarget::Store;
};
MovementResult ReturnIssuedTools(TDbConnection& con, const ReturnValues& values);

// Tools back from regrinding, to the store or to scrap.
enum class RegrindingTarget { Store, Scrap };
struct RegrindingReturnValues {
    int peretochkaId = 0;
    int toolId = 0;
    int kladovshikId = 0;
    int atRegrinding = 0; // the regrinding row's quantity as shown
    int quantity = 0;
    RegrindingTarget target = RegrindingTarget::Store;
};
MovementResult ReturnFromRegrinding(TDbConnection& con, const RegrindingReturnValues& values);

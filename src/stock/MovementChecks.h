#pragma once

#include "core/Messages.h"

#include <QString>

// The checks the movement dialogs make before they write, in their order.
// Each gives the outcome and, when it passes, the quantities to write (a
// quantity of 0 with new tools given means the new tools alone).

enum class CheckOutcome {
    Ok,
    NoEmployee,           // "Выберите сотрудника."
    QuantityBelowNew,     // the quantity is neither 0 nor at least the new ones
    NoQuantity,           // "Укажите кол-во инструмента."
    NotInStore,           // more than the store holds, or more new than there are
    NewAdjusted,          // the new count to issue was raised; nothing written
    MoreThanIssued,       // "Больше чем выдано."
    MoreThanAtRegrinding, // "Больше чем переточено."
};

struct CheckResult {
    CheckOutcome outcome = CheckOutcome::Ok;
    int quantity = 0;
    int newQuantity = 0;
    bool ok() const { return outcome == CheckOutcome::Ok; }
};

// A quantity box's text: up to 3 digits; anything else (empty, letters, a
// sign, more digits) reads as 0, so a bad text can never be written.
int QuantityFromText(const QString& text);

CheckResult CheckReceipt(int quantity, int newQuantity);
// inStore and newInStore are the store's quantity and new count as shown.
CheckResult CheckIssue(bool employeeChosen, int inStore, int newInStore, int quantity, int newQuantity);
CheckResult CheckReturn(int issued, int quantity, int newQuantity);
CheckResult CheckRegrindingReturn(int atRegrinding, int quantity);

// The message of a refused check, in both languages.
TMsg CheckMessage(CheckOutcome outcome);

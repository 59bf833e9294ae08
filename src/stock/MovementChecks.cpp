/*
 * Checks the tool quantities typed for receipts, issues, returns and regrinding returns, without
 * touching any data. Each check gives an outcome and the quantities to act on, and CheckMessage
 * turns a failing outcome into Russian and English text. Total and new counts follow one rule: a
 * total of 0 means "the new ones alone", and otherwise the total must not be below the new count.
 */
#include "stock/MovementChecks.h"

#include <QRegularExpression>

int QuantityFromText(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    const QString trimmed = text.trimmed();
    // For example, " 12 " gives 12, while "1000", "-1", "abc" and "" give 0, so any invalid entry
    // reads the same as nothing typed.
    return digits.match(trimmed).hasMatch() ? trimmed.toInt() : 0;
}

namespace
{

// The shared start of every check: the quantity against the new ones, then
// a quantity of 0 standing for the new ones alone.
CheckResult quantityAndNew(int quantity, int newQuantity)
{
    // For example, a total of 5 with 7 new fails. A total of 0 with 3 new becomes 3, and 0 with 0
    // gives NoQuantity.
    if (quantity > 0 && quantity < newQuantity)
        return {CheckOutcome::QuantityBelowNew, quantity, newQuantity};
    if (quantity == 0)
        quantity = newQuantity;
    if (quantity == 0)
        return {CheckOutcome::NoQuantity, quantity, newQuantity};
    return {CheckOutcome::Ok, quantity, newQuantity};
}

} // namespace

CheckResult CheckReceipt(int quantity, int newQuantity)
{
    return quantityAndNew(quantity, newQuantity);
}

CheckResult CheckIssue(bool employeeChosen, int inStore, int newInStore, int quantity, int newQuantity)
{
    if (!employeeChosen)
        return {CheckOutcome::NoEmployee, quantity, newQuantity};
    CheckResult result = quantityAndNew(quantity, newQuantity);
    if (!result.ok())
        return result;
    // Both counts must be in stock, for example taking 4 from 10 and 1 new from 8.
    if (inStore < result.quantity || newInStore < result.newQuantity)
        return {CheckOutcome::NotInStore, result.quantity, result.newQuantity};
    // New tools may not outnumber the tools left in the store.
    if ((newInStore - result.newQuantity) - (inStore - result.quantity) > 0)
        return {CheckOutcome::NewAdjusted, result.quantity, newInStore + result.quantity - inStore};
    return result;
}

CheckResult CheckReturn(int issued, int quantity, int newQuantity)
{
    CheckResult result = quantityAndNew(quantity, newQuantity);
    // For example, with 5 issued, a total of 0 and 6 new becomes 6 and gives MoreThanIssued.
    if (result.ok() && issued < result.quantity)
        result.outcome = CheckOutcome::MoreThanIssued;
    return result;
}

CheckResult CheckRegrindingReturn(int atRegrinding, int quantity)
{
    // Regrinding returns carry no new count, so the new quantity is always 0.
    if (quantity == 0)
        return {CheckOutcome::NoQuantity, 0, 0};
    if (atRegrinding < quantity)
        return {CheckOutcome::MoreThanAtRegrinding, quantity, 0};
    return {CheckOutcome::Ok, quantity, 0};
}

TMsg CheckMessage(CheckOutcome outcome)
{
    switch (outcome) {
    case CheckOutcome::Ok:
        // Ok has no message, so it gives an empty text.
        return {};
    case CheckOutcome::NoEmployee:
        return {QStringLiteral("Выберите сотрудника."), QStringLiteral("Select an employee.")};
    case CheckOutcome::QuantityBelowNew:
        return {QStringLiteral("\"Кол-во\" должно быть равно нулю, либо больше или равно \"Новых\""),
                QStringLiteral("The \"Quantity\" must be zero, or greater than or equal to \"New\"")};
    case CheckOutcome::NoQuantity:
        return {QStringLiteral("Укажите кол-во инструмента."),
                QStringLiteral("Specify the number of tools.")};
    case CheckOutcome::NotInStore:
        return {QStringLiteral("Отсутствует запрашиваемое кол-во инструмента."),
                QStringLiteral("The requested number of tools is missing.")};
    case CheckOutcome::NewAdjusted:
        return {QStringLiteral("Количество нового инструмента к выдаче было откорректировано.\r\nПроверьте "
                               "новые значения и нажмите \"Выдать\" повторно."),
                QStringLiteral("The number of new tools available has been adjusted.\r\nCheck the new values "
                               "and click \"Issue\" again.")};
    case CheckOutcome::MoreThanIssued:
        return {QStringLiteral("Больше чем выдано."), QStringLiteral("More than given out.")};
    case CheckOutcome::MoreThanAtRegrinding:
        return {QStringLiteral("Больше чем переточено."), QStringLiteral("More than overflowed.")};
    }
    // Reached only for a value outside the listed outcomes, which also gives an empty text.
    return {};
}

/*
 * Helpers shared by the movement dialogs. They guard a dialog against a missing current row, set
 * up and read quantity boxes, and pick a message's text by the configured language. They also
 * filter typed characters, maintain remembered lists and close a dialog after a movement.
 * CloseAfterMovement links a MovementResult to its dialog: it refreshes the page query and only
 * then accepts or rejects.
 */
#include "stock/StockDialogSupport.h"

#include "core/Dialogs.h"
#include "core/ListFiles.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/DbQuery.h"
#include "stock/MovementChecks.h"
#include "stock/StockMovements.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

bool HasCurrentRow(const TDbQuery& query)
{
    // A recNo below 0 counts as no current row, even on an open query that is not empty.
    return query.active() && !query.isEmpty() && query.recNo() >= 0;
}

bool RowToActOn(QDialog* dialog, const TDbQuery& query, const TConfig& config, const QString& errorId)
{
    if (HasCurrentRow(query))
        return true;
    const TMsg message{QStringLiteral("Ошибка инициализации формы."),
                       QStringLiteral("Form initialization error.")};
    LogError(errorId, true, LangText(config, message));
    // Closed once shown: closing from inside the showing would be undone by it.
    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    return false;
}

void SetupQuantityBox(QLineEdit* box)
{
    box->setMaxLength(3);
    // The pattern also accepts empty text, and setMaxLength stops typing at three characters.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), box));
}

int ShownQuantity(const QLineEdit* box)
{
    bool ok = false;
    // Trimming lets " 12 " read as 12. Empty text or letters fail the conversion and read as 0.
    const int value = box->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString LangText(const TConfig& config, const TMsg& message)
{
    // Only Lang 1 selects the second entry; every other value falls back to the first.
    return message[config.Lang() == 1 ? 1 : 0];
}

TMsg OperationFailed(const QString& error, bool lineBreak)
{
    // With lineBreak true the engine's error follows on a new line after CR LF; otherwise it
    // directly follows the fixed text.
    const QString separator = lineBreak ? QStringLiteral("\r\n") : QString();
    return {QStringLiteral("Не удалось выполнить операцию.") + separator + error,
            QStringLiteral("The operation could not be performed.") + separator + error};
}

QString ShortDateText(const TDbQuery& query, const QString& field)
{
    const QDateTime moment = query.asDateTime(field);
    // A null or invalid moment gives empty text instead of a date.
    return moment.isValid() ? QLocale::system().toString(moment.date(), QLocale::ShortFormat) : QString();
}

std::optional<QChar> IssueKeyChar(QChar typed)
{
    // The comma is converted before the test, so it passes as "."
    if (typed == QLatin1Char(','))
        typed = QLatin1Char('.');
    if (typed.isLetterOrNumber() || typed == QLatin1Char('\b') || typed == QLatin1Char(' ') ||
        typed == QLatin1Char('-') || typed == QLatin1Char('.') || typed == QLatin1Char('_'))
        return typed;
    return std::nullopt;
}

QStringList AddToKeptList(QStringList items, const QString& entry, int limit)
{
    KeepLastItems(&items, limit);
    items << entry;
    // Sorting ignores letter case, matching the case-blind lookup in ListHolds.
    items.sort(Qt::CaseInsensitive);
    return items;
}

bool ListHolds(const QStringList& items, const QString& text)
{
    return items.contains(text, Qt::CaseInsensitive);
}

QStringList ComboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

std::optional<QString> CloseAfterMovement(QDialog& dialog, const MovementResult& result, TDbQuery& pageQuery,
                                          const TConfig& config)
{
    // Any failure other than a missing quantity returns its error at once and leaves the dialog
    // open.
    if (!result && !result.quantityMissing)
        return result.error;
    if (result.quantityMissing)
        ShowMessage(LangText(config, CheckMessage(CheckOutcome::NotInStore)));
    // The refresh comes before accept or reject, so a refresh that throws returns its text and the
    // dialog stays open. A missing quantity leads to a refresh and a reject; success leads to a
    // refresh and an accept.
    try {
        if (pageQuery.active())
            pageQuery.refresh();
        if (result)
            dialog.accept();
        else
            dialog.reject();
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

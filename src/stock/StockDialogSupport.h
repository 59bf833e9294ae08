#pragma once

#include "core/Messages.h"

#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QDialog;
class QLineEdit;
class TConfig;
class TDbQuery;
struct MovementResult;

// What the movement dialogs share besides the tool card.

// A page query that has a row to act on.
bool HasCurrentRow(const TDbQuery& query);
// The same for a dialog being shown: without a row it reports the form's
// initialisation error under the dialog's own identifier and closes the
// dialog as soon as it has been shown.
bool RowToActOn(QDialog* dialog, const TDbQuery& query, const TConfig& config, const QString& errorId);

// A quantity input: at most 3 digits; a paste that is not digits is refused.
void SetupQuantityBox(QLineEdit* box);
// A read-only quantity box as shown; anything unreadable counts as 0.
int ShownQuantity(const QLineEdit* box);

// The entry of the configured language.
QString LangText(const TConfig& config, const TMsg& message);

// The failure of a movement's statements, with the engine's message after
// the text (on a new line when asked).
TMsg OperationFailed(const QString& error, bool lineBreak);

// After a movement: when it succeeded, refreshes the page's query and
// accepts the dialog. When the store no longer held the quantity (another
// workstation moved the same tools since the dialog was shown), says so with
// the missing-quantity message, refreshes the page so it shows the
// quantities as they are, and closes the dialog. Otherwise, or when the
// refresh failed, returns the reason; nullopt means the dialog has closed.
std::optional<QString> CloseAfterMovement(QDialog& dialog, const MovementResult& result, TDbQuery& pageQuery,
                                          const TConfig& config);

// The date part of a stored moment in the system's short date format.
QString ShortDateText(const TDbQuery& query, const QString& field);

// What the employee, work place and part boxes take from typing: "," turns
// into "."; letters, digits, Backspace, the space, "-", "." and "_" pass.
std::optional<QChar> IssueKeyChar(QChar typed);

// A remembered list after a new entry: trimmed from the top to at most limit
// entries, the entry added, kept in alphabetical order.
QStringList AddToKeptList(QStringList items, const QString& entry, int limit);
// Whether the list holds the text (letter case ignored).
bool ListHolds(const QStringList& items, const QString& text);
QStringList ComboItems(const QComboBox* box);

/*
 * Runs an SQL script file in one transaction. The file is read, decoded as UTF-8 without its BOM,
 * split at each ';' into trimmed pieces, and each piece is run through the given command in order.
 * A failing piece is logged and the user is asked whether to go on or roll everything back, and
 * the progress callback may cancel between pieces. Every abort ends in RunSqlScriptFile, which
 * closes the command, rolls back and tells the user.
 */
#include "data/SqlScript.h"

#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/Messages.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbQuery.h"

#include <QFile>

#include <stdexcept>

namespace
{

// Keeps the message as a QString so the text shown to the user is not passed through std::string.
struct ScriptAborted : std::runtime_error {
    explicit ScriptAborted(const QString& text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

bool isBlankOrControl(QChar c)
{
    // Control characters count as blank too, so stray ones around a statement are also removed.
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString trimmedPiece(const QString& piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && isBlankOrControl(piece[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(piece[end - 1]))
        --end;
    return piece.mid(begin, end - begin);
}

QString readScript(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptAborted(fileName + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ScriptAborted(fileName + QStringLiteral(": ") + file.errorString());
    return DecodeSqlScript(bytes);
}

// Runs one piece; false when it failed and the user chose to roll back.
bool runPiece(TDbQuery& command, int number, const QString& piece)
{
    try {
        command.close();
        command.setSql(piece);
        command.execSql();
        return true;
    } catch (const std::exception& e) {
        const QString error = ExceptionText(e);
        LogError(QStringLiteral("{6DC0B020-60AC-47F6-937A-7A37FE533AA0}"), false,
                 QStringLiteral("Error in query №: %1; Query: %2; %3").arg(number).arg(piece, error));
        const QString question =
            Msg(QStringLiteral(
                    "Ошибка в запросе №%1: %2\r\nПродолжить выполнение [Да] или откатить все [No]?"),
                QStringLiteral("Error in query №%1: %2\r\nContinue execution [Yes] or roll back all [No]?"))
                .arg(number)
                .arg(error);
        if (!Dialogs().showBox(BoxKind::ErrorYesNo, question))
            throw ScriptAborted(error);
        return false;
    }
}

void runPieces(TDbQuery& command, const QStringList& pieces, const SqlScriptProgress& progress)
{
    const int total = int(pieces.size());
    command.connection()->startTransaction();
    // Runs to total inclusive, so progress is asked once more with (total, total) after the last
    // piece and can still cancel before the commit.
    for (int i = 0; i <= total; ++i) {
        if (progress && !progress(i, total))
            throw ScriptAborted(
                Msg(QStringLiteral("Отменено пользователем."), QStringLiteral("Cancelled by the user.")));
        // Empty pieces are skipped: "a; b;" splits into "a", "b" and "", and the last one is never
        // run. Numbers shown to the user still count from each piece's place in the file.
        if (i < total && !pieces[i].isEmpty())
            runPiece(command, i + 1, pieces[i]);
    }
    command.close();
    command.connection()->commit();
}

void rollBack(TDbConnection& connection, const QString& failure)
{
    try {
        connection.rollback();
    } catch (const std::exception& e) {
        const QString error = ExceptionText(e);
        LogError(QStringLiteral("{CC3C3629-F64C-4B62-8ECE-38DC14D2DFF7}"), true,
                 Msg(QStringLiteral("Выполнение SQL файла прервано. Не удалось осуществить откат уже "
                                    "произведенных изменений.\r\n"),
                     QStringLiteral("Execution of the SQL file was interrupted. Unable to roll back existing "
                                    "changes.\r\n")) +
                     error);
        // When the rollback itself fails, only the log error is raised and the "changes rolled
        // back" box is not shown.
        return;
    }
    Dialogs().showBox(BoxKind::ErrorOk,
                      Msg(QStringLiteral("Выполнение SQL файла прервано. Изменения отменены.\r\n"),
                          QStringLiteral("SQL file execution aborted. Changes rolled back.\r\n")) +
                          failure);
}

} // namespace

QString DecodeSqlScript(const QByteArray& bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // Only a leading UTF-8 BOM is dropped; any other bytes are decoded as UTF-8 as they are.
    return QString::fromUtf8(bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes);
}

QStringList SplitSqlScript(const QString& text)
{
    QStringList pieces = text.split(QLatin1Char(';'));
    for (QString& piece : pieces)
        piece = trimmedPiece(piece);
    return pieces;
}

bool RunSqlScriptFile(TDbQuery& command, const QString& fileName, const SqlScriptProgress& progress)
{
    QString failure;
    try {
        runPieces(command, SplitSqlScript(readScript(fileName)), progress);
        Dialogs().showBox(BoxKind::Plain,
                          Msg(QStringLiteral("Инструкции SQL файла успешно выполнены."),
                              QStringLiteral("The SQL file instructions have been successfully "
                                             "executed.")));
        return true;
    } catch (const ScriptAborted& aborted) {
        failure = aborted.text;
    } catch (const std::exception& e) {
        failure = ExceptionText(e);
    }
    // The command is closed before the rollback so that it no longer holds an open query on the
    // connection.
    command.close();
    rollBack(*command.connection(), failure);
    return false;
}

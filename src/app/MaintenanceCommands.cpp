#include "app/MaintenanceCommands.h"

#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/ProgramDir.h"
#include "data/SqlScript.h"
#include "data/Tdm1.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QScopeGuard>

#include <memory>

namespace
{
// Below this many pieces a script is over before a progress bar would help.
constexpr int kPiecesWithProgress = 300;
constexpr int kPaintIntervalMs = 50;
} // namespace

TMaintenanceCommands::TMaintenanceCommands(QAction* mniSQLFileExecute, Tdm1& dm,
                                           std::function<bool(bool)> connectDatabase, QWidget* window)
    : QObject(window), FDm(dm), FConnectDatabase(std::move(connectDatabase)), FWindow(window)
{
    connect(mniSQLFileExecute, &QAction::triggered, this, &TMaintenanceCommands::mniSQLFileExecuteClick);
}

void TMaintenanceCommands::mniSQLFileExecuteClick()
{
    // Back to shared mode whatever happens, also after a cancelled choice.
    const auto reconnectShared = qScopeGuard([this] { FConnectDatabase(false); });
    const QString file = Dialogs().openFileName(QStringLiteral("Select the SQL file"), ProgramDir(),
                                                QStringLiteral("SQL files (*.sql);;All files (*.*)"));
    if (file.isEmpty())
        return;
    if (!Dialogs().showBox(
            BoxKind::Warning,
            Msg(QStringLiteral("Внимание! При выполнении файла SQL могут быть затронуты любые данные.\r\n"
                               "Рекомендуется предварительно выполнить резервное копирование базы данных.\r\n"
                               "Настаиваете на продолжении?"),
                QStringLiteral("Attention! Any data may be affected when executing the SQL file.\r\n"
                               "It is recommended to make a backup copy of the database beforehand.\r\n"
                               "Do you insist on continuing?"))))
        return;
    FConnectDatabase(true);

    std::unique_ptr<QProgressDialog> progress;
    QElapsedTimer sincePaint;
    sincePaint.start();
    RunSqlScriptFile(FDm.fdc1, file, [&](int done, int total) {
        if (total <= kPiecesWithProgress) {
            // Short scripts get no bar, but the window keeps painting.
            if (sincePaint.elapsed() >= kPaintIntervalMs) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sincePaint.restart();
            }
            return true;
        }
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(
                Msg(QStringLiteral("Выполнение SQL файла..."), QStringLiteral("Executing the SQL file...")),
                Msg(QStringLiteral("Отмена"), QStringLiteral("Cancel")), 0, total, FWindow);
            progress->setObjectName(QStringLiteral("dlgSQLFileProgress"));
            progress->setWindowTitle(QStringLiteral("Kervala"));
            // Modal: the window paints while the script runs but takes no commands.
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(500);
        }
        // A modal progress dialog lets the event loop run when its value changes.
        if (done == 0 || done == total || sincePaint.elapsed() >= kPaintIntervalMs) {
            progress->setValue(done);
            sincePaint.restart();
        }
        return !progress->wasCanceled();
    });
}

#include "app/GridExportCommand.h"

#include "catalogue/CataloguePages.h"
#include "catalogue/export/ExportFile.h"
#include "catalogue/export/GridAsShown.h"
#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTableView>

namespace
{

const QString kExportFailure = QStringLiteral("{0EF8ABEC-060C-458D-8457-1B4D58335AC3}");

// The format of the chosen file: the extension when it names one of the
// formats, else the chosen filter entry, whose extension is then added.
struct Target {
    QString fileName;
    ExportFormat format;
    bool extensionAdded;
};

// For example, a chosen "report.csv" is kept as it is if its extension names a format. A plain
// "report" with the xlsx filter becomes "report.xlsx" with extensionAdded true. An unknown filter
// falls back to Xlsx.
Target targetOf(const QString& chosen, const QString& filter)
{
    if (const std::optional<ExportFormat> format = ExportFormatOfFile(chosen))
        return {chosen, *format, false};
    const ExportFormat format = ExportFormatOfFilter(filter).value_or(ExportFormat::Xlsx);
    return {chosen + QLatin1Char('.') + ExportExtension(format), format, true};
}

} // namespace

void ConnectGridExport(const QList<QAction*>& exportItems, TCataloguePages* pages, QTableView* grid,
                       QObject* owner)
{
    // Every item runs the same handler; which page is exported is decided when it fires, from the
    // active page.
    for (QAction* item : exportItems)
        QObject::connect(item, &QAction::triggered, owner,
                         [pages, grid] { mniSkladExportClick(pages, grid); });
}

void mniSkladExportClick(TCataloguePages* pages, QTableView* grid)
{
    const CatalogPage page = pages->ActivePage();
    const int lang = CurrentLang();
    // Falls back to the home folder when no documents folder exists.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // Starts from the first filter; the dialog writes the chosen filter back into this variable.
    QString filter = ExportFilters().first();
    const QString chosen = Dialogs().saveFileName(
        QString(), QDir(folder).filePath(ExportFileName(page, lang, Clock::now().date())), ExportFilterText(),
        &filter);
    // An empty result means the dialog was cancelled.
    if (chosen.isEmpty())
        return;
    const Target target = targetOf(chosen, filter);
    // The dialog asked about the name it returned; a name we completed is asked about here.
    if (target.extensionAdded && QFileInfo::exists(target.fileName) &&
        !Dialogs().showBox(BoxKind::Question,
                           Msg(QStringLiteral("Файл \"%1\" уже существует.\r\nЗаменить его?"),
                               QStringLiteral("The file \"%1\" already exists.\r\nReplace it?"))
                               .arg(QDir::toNativeSeparators(target.fileName))))
        return;
    // The override cursor is restored on success and in both catch branches.
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ExportGrid shown = GridAsShown(*grid, *pages->model(), ExportPageName(page, lang));
        ExportToFile(shown, target.format, target.fileName);
        QApplication::restoreOverrideCursor();
    } catch (const ExportError& e) {
        QApplication::restoreOverrideCursor();
        LogError(kExportFailure, false,
                 QDir::toNativeSeparators(target.fileName) + QStringLiteral(": ") + e.reason());
        Dialogs().showBox(BoxKind::ErrorOk, Msg(QStringLiteral("Не удалось сохранить файл \"%1\":\r\n%2"),
                                                QStringLiteral("Could not save the file \"%1\":\r\n%2"))
                                                .arg(QDir::toNativeSeparators(target.fileName), e.reason()));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        LogError(kExportFailure, true);
    }
}

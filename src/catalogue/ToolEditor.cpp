/*
 * Drives the tool edit bar: it opens the bar, loads a chosen tool's stored values into the filter
 * panel, checks and writes the panel's values to tools_sklad, and deletes tools that no other
 * table still holds. StartAdding, StartChanging and StartCopy open the bar through enterEditMode.
 * The bar's add and edit buttons call Save, which writes through SaveTool and, when a ToolId comes
 * back, closes the bar, asks for a requery and selects that tool. The data module's fdq1 and fdc1
 * are shared by every step, and each step closes them before setting its own SQL. edtToolId holds
 * the id being changed; a blank or non-numeric box reads as 0.
 */
#include "catalogue/ToolEditor.h"

#include "catalogue/CataloguePages.h"
#include "catalogue/FilterPanel.h"
#include "catalogue/ResourceIcon.h"
#include "catalogue/ToolRecord.h"
#include "catalogue/ToolStatements.h"
#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/Messages.h"
#include "core/TConfig.h"
#include "data/DbQuery.h"
#include "data/ScratchStatements.h"
#include "data/Tdm1.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

// Each findChild result is used without a null check, so every named widget must exist under the
// window. The icons are lazy style icons, so the style reads its picture files only when a button
// is first drawn.
TToolEditor::TToolEditor(QWidget& window, TFilterPanel* filter, TCataloguePages* pages, Tdm1& dm,
                         const TConfig& config, QObject* parent)
    : QObject(parent), FFilter(filter), FPages(pages), FDm(dm), FConfig(config),
      pnlToolAddEdit(window.findChild<QWidget*>(QStringLiteral("pnlToolAddEdit"))),
      btnToolAdd(window.findChild<QAbstractButton*>(QStringLiteral("btnToolAdd"))),
      btnToolEdit(window.findChild<QAbstractButton*>(QStringLiteral("btnToolEdit"))),
      btnToolAddEditCancel(window.findChild<QAbstractButton*>(QStringLiteral("btnToolAddEditCancel"))),
      edtToolId(window.findChild<QLineEdit*>(QStringLiteral("edtToolId")))
{
    btnToolAdd->setIcon(StyleIcon(window.style(), QStyle::SP_DialogSaveButton));
    btnToolEdit->setIcon(StyleIcon(window.style(), QStyle::SP_DialogApplyButton));
    btnToolAddEditCancel->setIcon(StyleIcon(window.style(), QStyle::SP_DialogCancelButton));
    // Both buttons go through Save; the flag alone chooses between an INSERT and an UPDATE of the
    // tool.
    connect(btnToolAdd, &QAbstractButton::clicked, this, [this] { Save(true); });
    connect(btnToolEdit, &QAbstractButton::clicked, this, [this] { Save(false); });
    connect(btnToolAddEditCancel, &QAbstractButton::clicked, this, &TToolEditor::Cancel);
}

// With add set, only the add button shows; otherwise only the edit button shows. StartCopy swaps
// them afterwards.
void TToolEditor::enterEditMode(bool add)
{
    btnToolAdd->setVisible(add);
    btnToolEdit->setVisible(!add);
    pnlToolAddEdit->show();
    // Archived and empty tools are listed too while editing.
    FFilter->ShowArchivedAndEmpty();
}

bool TToolEditor::Editing() const
{
    // isHidden follows the explicit hide done by Cancel, Save and SaveTool, and stays false after
    // show() even while the window itself is off screen.
    return !pnlToolAddEdit->isHidden();
}

void TToolEditor::StartAdding()
{
    enterEditMode(true);
    // Whatever the filter already holds becomes the new tool's starting values; the requery lists
    // archived and empty tools as well.
    emit queryRequested();
}

void TToolEditor::StartChanging()
{
    TDbQuery& stock = FDm.fdqSkladByFilter;
    // An inactive query or a recNo below 0 means no tool is selected, so the bar stays closed.
    if (!stock.active() || stock.recNo() < 0)
        return;
    // The bar opens before loading, so it stays open with archived and empty tools listed even
    // when loading fails.
    enterEditMode(false);
    try {
        LoadToolIntoFilter(stock.asInteger(QStringLiteral("ToolId")));
    } catch (...) {
        LogError(QStringLiteral("{12714FED-94B3-4DAE-A3DC-3B5EC797C1E6}"), true);
    }
}

void TToolEditor::StartCopy()
{
    TDbQuery& stock = FDm.fdqSkladByFilter;
    // The same guard runs here so that the buttons are not swapped when no row is selected.
    if (!stock.active() || stock.recNo() < 0)
        return;
    StartChanging();
    // Saving now inserts a new tool from the loaded values. edtToolId still holds the source id,
    // but the add path ignores it and checks the article against every tool, so the article must
    // be changed first.
    btnToolAdd->show();
    btnToolEdit->hide();
}

void TToolEditor::Cancel()
{
    pnlToolAddEdit->hide();
}

void TToolEditor::Save(bool add)
{
    // The article passes through ToolRecordFrom, the same conversion SaveTool applies to the
    // record it writes, so the value put back into the filter matches the stored one.
    const QString storedArticle = ToolRecordFrom(FFilter->ReadState()).Article;
    const qint64 toolId = SaveTool(add);
    // 0 means a failed check, a "no" answer or an error. The bar is left as SaveTool left it: open
    // after a failed check, closed after "no".
    if (toolId <= 0)
        return;
    pnlToolAddEdit->hide();
    // The filter finds the saved tool only by the article as it was stored.
    FFilter->SetArticle(storedArticle);
    emit queryRequested();
    // The requery runs first, so the saved tool is among the listed rows when it is selected.
    FPages->SelectTool(toolId);
}

void TToolEditor::LoadToolIntoFilter(qint64 toolId)
{
    // Ids of 0 or below load nothing.
    if (toolId <= 0)
        return;
    TDbQuery& q = FDm.fdq1;
    try {
        // Every filter panel is hidden first; only the panels listed for the tool's type are shown
        // again.
        FFilter->HideFilterPanels(true, true);
        q.close();
        q.setSql(QStringLiteral("SELECT * FROM tools_sklad WHERE ToolId=:pToolId"));
        q.setInteger(QStringLiteral("pToolId"), toolId);
        q.open();
        // When no row has this id, the panels stay hidden and edtToolId keeps its old text.
        if (q.isEmpty()) {
            q.close();
            return;
        }
        // A TipId missing from the map gives a default value whose toInt() is 0. Type index 0 is
        // then set, and SaveTool later refuses to save with it.
        const int typeIndex = FConfig.ItemIndexByTipId.value(q.asString(QStringLiteral("TipId"))).toInt();
        FFilter->SetTypeIndex(typeIndex);
        FFilter->ShowFilterPanels(FConfig.FiltersByItemIndex.value(typeIndex));
        // SaveTool's update path reads the id back from this box.
        edtToolId->setText(QString::number(toolId));
        FFilter->LoadTool(ToolStateFromRow(q));
        q.close();
    } catch (...) {
        // fdq1 is closed on failure too, so the next user of the shared query does not find it
        // open.
        q.close();
        LogError(QStringLiteral("{87B66734-14B5-4B1B-AB5D-CC0134079638}"), true);
    }
}

qint64 TToolEditor::SaveTool(bool add)
{
    const FilterState state = FFilter->ReadState();
    const ToolRecord record = ToolRecordFrom(state);
    const qint64 toolId = edtToolId->text().trimmed().toLongLong();
    const int typeIndex = FFilter->TypeIndex();
    // Example: the article "AB" has size 2 and is refused, and so is type index 0. The message is
    // shown, 0 is returned and the bar stays open.
    if (record.Article.size() < 3 || typeIndex <= 0) {
        ShowMessage(
            Msg(QStringLiteral("Артикул минимум 3 символа.\r\nУкажите тип инструмента."),
                QStringLiteral("The article is at least 3 characters long.\r\nSpecify the type of tool.")));
        return 0;
    }
    // The type's text is used only in the confirmation question.
    const QString tip = FConfig.TipByItemIndex.value(typeIndex);
    QString question;
    TDbQuery& q = FDm.fdq1;
    if (!add) {
        // A change needs an id in edtToolId; a blank or zero box is logged and nothing is written.
        if (toolId == 0) {
            LogError(QStringLiteral("{FCE467A1-82EE-4CFE-967D-CDB0CB17A264}"), true);
            return 0;
        }
        question = Msg(QStringLiteral("Изменить инструмент?\r\nАртикул: ") + record.Article +
                           QStringLiteral("\r\nТип: ") + tip,
                       QStringLiteral("Change the tool?\r\nArticle: ") + record.Article +
                           QStringLiteral("\r\nType: ") + tip);
        try {
            // ArticleOwner gets the tool's own id here and 0 on add. A value back is another
            // tool's ToolId, which is shown in the message, and it blocks the save.
            if (const std::optional<qint64> other = ArticleOwner(q, record.Article, toolId)) {
                ShowMessage(Msg(
                    QStringLiteral("В каталоге уже существует инструмент с таким артикулом но с другим "
                                   "Id.\r\nАртикул должен быть уникальным.\r\nАртикул: ") +
                        record.Article + QStringLiteral("\r\nToolId текущий: ") + QString::number(toolId) +
                        QStringLiteral("\r\nToolId в базе: ") + QString::number(*other),
                    QStringLiteral("A tool with the same article already exists in the catalog, but with "
                                   "a different Id.\r\nThe article must be unique.\r\nArticle: ") +
                        record.Article + QStringLiteral("\r\nToolId current: ") + QString::number(toolId) +
                        QStringLiteral("\r\nToolId in base: ") + QString::number(*other)));
                return 0;
            }
        } catch (...) {
            // fdq1 is closed before returning, so the failed check does not leave the shared query
            // open.
            q.close();
            LogError(QStringLiteral("{56E92518-A6B3-4463-82C9-0A93C5601712}"), true);
            return 0;
        }
    } else {
        question = Msg(QStringLiteral("Добавить инструмент?\r\nАртикул: ") + record.Article +
                           QStringLiteral("\r\nТип: ") + tip,
                       QStringLiteral("Add a tool?\r\nArticle: ") + record.Article +
                           QStringLiteral("\r\nType: ") + tip);
        try {
            if (const std::optional<qint64> other = ArticleOwner(q, record.Article, 0)) {
                ShowMessage(Msg(
                    QStringLiteral("В каталоге уже существует инструмент с таким артикулом.\r\nАртикул "
                                   "должен быть уникальным.\r\nАртикул: ") +
                        record.Article + QStringLiteral("\r\nToolId в базе: ") + QString::number(*other),
                    QStringLiteral("A tool with such an article already exists in the catalog.\r\nThe "
                                   "article must be unique.\r\nArticle: ") +
                        record.Article + QStringLiteral("\r\nToolId in base: ") + QString::number(*other)));
                return 0;
            }
        } catch (...) {
            q.close();
            LogError(QStringLiteral("{6CEC8ACE-08F8-4911-BA78-7FEDF49F4EB1}"), true);
            return 0;
        }
    }
    // A "no" answer closes the bar and returns 0, so Save neither requeries nor selects.
    if (!AskYesNo(question)) {
        pnlToolAddEdit->hide();
        return 0;
    }
    TDbQuery& command = FDm.fdc1;
    try {
        command.close();
        // BindTool binds the record's parameters. On a change, pToolId is bound after them to pick
        // the row.
        command.setSql(add ? ToolInsertSql() : ToolUpdateSql());
        BindTool(command, record);
        if (!add)
            command.setInteger(QStringLiteral("pToolId"), toolId);
        command.execSql();
        // An add returns the new row's id; a change returns the id read from edtToolId.
        return add ? command.lastInsertId() : toolId;
    } catch (...) {
        LogError(QStringLiteral("{17D7B77E-BC1E-4F79-956C-E75E9E0C9AFC}"), true);
        return 0;
    }
}

void TToolEditor::DeleteTool()
{
    TDbQuery& stock = FDm.fdqSkladByFilter;
    // Like StartChanging, a current stock row is required; the id and article are read from it
    // before any dialog opens.
    if (!stock.active() || stock.recNo() < 0)
        return;
    const qint64 toolId = stock.asInteger(QStringLiteral("ToolId"));
    const QString article = stock.asString(QStringLiteral("Article"));
    TDbQuery& q = FDm.fdq1;

    // Holds one check per related table: the count statement, the two LogError ids handed to
    // CountRows, the refusal text in both languages, and the page that shows the tool's rows
    // there.
    struct Holder {
        const char* sql;
        const char* noRowId;
        const char* failId;
        QString ru, en;
        CatalogPage page;
    };
    const Holder holders[] = {
        {"SELECT COUNT(VidanoId) AS Cnt FROM tools_vidano WHERE ToolId=:pToolId",
         "{55C02D1D-8667-4BD1-8450-F322A9DB6E1D}", "{20D43DBF-36DB-44E0-B073-DD35E10C050C}",
         QStringLiteral(
             "Нельзя удалить инструмент. Он числится в выданных.\r\nНеобходимо либо вернуть его на склад, "
             "либо списать в лом.\r\nХотите сделать это сейчас?"),
         QStringLiteral(
             "The tool cannot be deleted. It is listed in the issued ones.\r\nIt is necessary to either "
             "return it to the warehouse or scrap it.\r\nDo you want to do it now?"),
         CatalogPage::Vidano},
        {"SELECT COUNT(PeretochkaId) AS Cnt FROM tools_peretochka WHERE ToolId=:pToolId",
         "{35EFEC47-5310-4B1A-BE73-E9C27AEA38A8}", "{F44050F7-2795-486D-A93E-90BACA125599}",
         QStringLiteral(
             "Нельзя удалить инструмент. Он числится в переточке.\r\nНеобходимо либо вернуть его на "
             "склад, либо списать в лом.\r\nХотите сделать это сейчас?"),
         QStringLiteral(
             "The tool cannot be deleted. It is listed in the overflow.\r\nIt is necessary to either return "
             "it to the warehouse or scrap it.\r\nDo you want to do it now?"),
         CatalogPage::Peretochka},
    };
    // The tables are checked in order. The first one holding rows for the tool stops the delete,
    // whatever the answer to its question.
    for (const Holder& holder : holders) {
        const std::optional<qint64> count =
            CountRows(q, QLatin1String(holder.sql), {{QStringLiteral("pToolId"), toolId}},
                      QLatin1String(holder.noRowId), QLatin1String(holder.failId));
        // An empty optional means the count could not be made, so the delete is abandoned.
        if (!count)
            return;
        if (*count > 0) {
            // A "yes" narrows the filter to this article with all panels hidden, then emits
            // showOnPage for the table's page.
            if (AskYesNo(Msg(holder.ru, holder.en))) {
                FFilter->HideFilterPanels(true, true);
                FFilter->SetArticle(article);
                emit showOnPage(holder.page);
            }
            return;
        }
    }

    // The seven values pair index by index with the ru and en labels; the loop bound of 7 must
    // match all three arrays.
    const QString values[] = {article,
                              stock.asString(QStringLiteral("Tip")),
                              stock.asString(QStringLiteral("Kolvo")),
                              stock.asString(QStringLiteral("KolvoNew")),
                              stock.asString(QStringLiteral("KolvoVCehu")),
                              stock.asString(QStringLiteral("KolvoVPeretochke")),
                              stock.asString(QStringLiteral("KolvoVSpisano"))};
    const char* const ru[] = {"Удалить инструмент?\r\nАртикул: ",
                              "\r\nТип: ",
                              "\r\nКол-во: ",
                              "\r\nКол-во новых: ",
                              "\r\nКол-во в цеху: ",
                              "\r\nКол-во в переточке: ",
                              "\r\nКол-во списано: "};
    const char* const en[] = {"Delete the tool?\r\nArticle: ",
                              "\r\nType: ",
                              "\r\nQuantity: ",
                              "\r\nQuantity of new: ",
                              "\r\nIn the workshop: ",
                              "\r\nIn the overflow: ",
                              "\r\nWritten off: "};
    QString textRu, textEn;
    for (int i = 0; i < 7; ++i) {
        // Example: article X1 and type T begin the English text as "Delete the tool?\r\nArticle:
        // X1\r\nType: T".
        textRu += QString::fromUtf8(ru[i]) + values[i];
        textEn += QString::fromUtf8(en[i]) + values[i];
    }
    if (!AskYesNo(Msg(textRu, textEn)))
        return;
    try {
        TDbQuery& command = FDm.fdc1;
        command.close();
        command.setSql(QStringLiteral("DELETE FROM tools_sklad WHERE ToolId=:pToolId"));
        command.setInteger(QStringLiteral("pToolId"), toolId);
        command.execSql();
        // The stock query is refreshed so the deleted row leaves the list, and then the pages are
        // told that the rows were fetched again.
        stock.refresh();
        FPages->RowsRefetched();
    } catch (...) {
        LogError(QStringLiteral("{0A8836F2-2F73-4D7F-8741-4EC046CA18B7}"), true);
    }
}

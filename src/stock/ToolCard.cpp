/*
 * Builds the tool card: three storage-place fields and the tool type's information lines, shown
 * either in a text box or in a two-column list, with a context menu on both to switch between
 * them. The two menu actions share one action group, and applyView keeps widget visibility and the
 * checked action in step. A toggle applies the view and writes the choice under the dialog's own
 * settings section, and LoadView reads it back with text as the default. ShowToolCard clears the
 * card, then fills it from the query's current row, and ShowToolCardOrReport logs any exception
 * from that under the caller's identifier.
 */
#include "stock/ToolCard.h"

#include "ui_ToolCard.h"

#include "catalogue/InfoViews.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/DbQuery.h"
#include "data/FieldLists.h"

#include <QActionGroup>
#include <QMenu>

namespace
{
// Settings key for the chosen view; each dialog passes its own section, so dialogs sharing this
// key still keep separate choices.
const QString kViewKey = QStringLiteral("ToolInfoViewText");
}

TToolCard::TToolCard(TConfig& config, const QString& settingsSection, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TToolCard>()), FConfig(config), FSection(settingsSection),
      pmToolInfo(new QMenu(this))
{
    ui->setupUi(this);
    pmToolInfo->setObjectName(QStringLiteral("pmToolInfo"));
    // Grouping the two actions makes them exclusive, so checking one unchecks the other, and
    // TextView can read the text action alone.
    auto* views = new QActionGroup(this);
    views->addAction(ui->mniToolInfoViewText);
    views->addAction(ui->mniToolInfoViewTable);
    pmToolInfo->addAction(ui->mniToolInfoViewText);
    pmToolInfo->addAction(ui->mniToolInfoViewTable);
    ui->lstToolInfo->setColumnWidth(0, 130);
    ui->lstToolInfo->setColumnWidth(1, 118);
    connect(ui->mniToolInfoViewText, &QAction::triggered, this, &TToolCard::mniToolInfoViewTextClick);
    connect(ui->mniToolInfoViewTable, &QAction::triggered, this, &TToolCard::mniToolInfoViewTableClick);
    // Both views open the same menu; the signal reports the position relative to the viewport, so
    // it is mapped to screen coordinates for exec.
    connect(ui->mmoToolInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { showMenu(ui->mmoToolInfo->viewport()->mapToGlobal(p)); });
    connect(ui->lstToolInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { showMenu(ui->lstToolInfo->viewport()->mapToGlobal(p)); });
    // Starts in text view without touching the settings; only LoadView and the toggles read or
    // write them.
    applyView(true);
}

TToolCard::~TToolCard() = default;

void TToolCard::showMenu(const QPoint& position)
{
    pmToolInfo->exec(position);
}

void TToolCard::LoadView()
{
    // A missing key reads as true, so a dialog with nothing stored opens in text view; going
    // through the click handlers also writes the value back.
    if (FConfig.Ini()->readBool(FSection, kViewKey, true))
        mniToolInfoViewTextClick();
    else
        mniToolInfoViewTableClick();
}

bool TToolCard::TextView() const
{
    return ui->mniToolInfoViewText->isChecked();
}

// Setting the check here keeps the menu right when the view comes from LoadView or the constructor
// rather than from a menu click.
void TToolCard::applyView(bool text)
{
    ui->mmoToolInfo->setVisible(text);
    ui->lstToolInfo->setVisible(!text);
    (text ? ui->mniToolInfoViewText : ui->mniToolInfoViewTable)->setChecked(true);
}

void TToolCard::mniToolInfoViewTextClick()
{
    applyView(true);
    FConfig.Ini()->writeBool(FSection, kViewKey, true);
}

void TToolCard::mniToolInfoViewTableClick()
{
    applyView(false);
    FConfig.Ini()->writeBool(FSection, kViewKey, false);
}

void TToolCard::Clear()
{
    ui->edtMesto1Info->clear();
    ui->edtMesto2Info->clear();
    ui->edtMesto3Info->clear();
    ui->mmoToolInfo->clear();
    ui->lstToolInfo->clear();
}

// Any exception from the field reads is caught and logged under errorId, and the card may be left
// partly filled.
void TToolCard::ShowToolCardOrReport(const TDbQuery* query, const QString& errorId)
{
    try {
        ShowToolCard(query);
    } catch (...) {
        LogError(errorId, true);
    }
}

void TToolCard::ShowToolCard(const TDbQuery* query)
{
    Clear();
    // No query, a closed one, an empty result or no current row leaves the card empty instead of
    // reading fields.
    if (!query || !query->active() || query->isEmpty() || query->recNo() < 0)
        return;
    ui->edtMesto1Info->setText(query->asString(QStringLiteral("Mesto1")));
    ui->edtMesto2Info->setText(query->asString(QStringLiteral("Mesto2")));
    ui->edtMesto3Info->setText(query->asString(QStringLiteral("Mesto3")));
    // The information fields depend on the tool's type: the row's TipId picks the field list from
    // the config.
    const QString fields = FConfig.FieldsInInfoByTipId.value(query->asString(QStringLiteral("TipId")));
    InfoLines lines;
    // Only listed fields that the query has and that are not null become lines, each labelled with
    // its trimmed caption; a list naming D for a row whose D is null gives no D line.
    for (const auto& [name, caption] : ParseFieldList(fields))
        if (query->hasField(name) && !query->isNull(name))
            lines.emplace_back(caption.trimmed(), query->asString(name));
    FillInfoViews(ui->mmoToolInfo, ui->lstToolInfo, lines, QStringLiteral(": "));
    // Long lines wrap, so only a vertical scroll bar, and only when the lines do not fit.
    ui->mmoToolInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

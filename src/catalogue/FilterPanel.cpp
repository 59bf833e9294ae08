/*
 * Drives the catalogue's filter area: a top bar with the article, the type, the stock boxes and a
 * movement bar, plus per-type parameter panels that panels() builds only when they are first
 * needed. Every user change emits filterChanged. ReadState turns the controls into a FilterState
 * and LoadTool writes one back; both walk ToolFields() in step with FFieldControls, which
 * buildPanels fills in that same order. Choosing a type hides and clears the panels, then shows
 * the configured ones at a summed fixed height. The article combo keeps a history in a list file,
 * and the operator and storekeeper combos are refilled from the employee table alongside parallel
 * combos of ids.
 */
#include "catalogue/FilterPanel.h"

#include "ui_FilterPanel.h"
#include "ui_FilterPanels.h"

#include "catalogue/ClearControl.h"
#include "catalogue/ComboItems.h"
#include "catalogue/FieldControls.h"
#include "catalogue/KeyFilters.h"
#include "catalogue/MyInputValidator.h"
#include "catalogue/ResourceIcon.h"
#include "core/Clock.h"
#include "core/ListFiles.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/FieldLists.h"
#include "data/ScratchStatements.h"
#include "data/TUser.h"
#include "data/Tdm1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFocusEvent>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The panels in the order "Все фильтры" shows them.
const char* const kAllFilters[] = {
    "Alloy",  "CDel",  "Comment", "D",  "RRD", "RRH",     "RRL",  "UVPlane", "RRW",  "Dm",    "FL",   "ISO",
    "L",      "Mesto", "ND",      "P",  "PA",  "Plastin", "PlnF", "PlnL",    "PlnR", "PlnSL", "PlnT", "PlnZU",
    "Primen", "R1",    "Rezba",   "RL", "RLN", "RROtDo",  "SOJ",  "Storona", "Z",    "MehCif"};

// An id chosen in the movement bar: only an entry picked from the list counts.
QString chosenId(const QComboBox* names, const QComboBox* ids)
{
    // The names and ids lists are parallel and entry 0 is blank; index 0 or -1, text typed away
    // from the picked entry, or an index past the ids all give an empty id.
    const int index = names->currentIndex();
    if (index <= 0 || names->currentText() != names->itemText(index) || index >= ids->count())
        return QString();
    return ids->itemText(index);
}

} // namespace

TFilterPanel::TFilterPanel(Tdm1& dm, const TConfig& config, QWidget* parent)
    : QWidget(parent), FDm(dm), FConfig(config), ui(std::make_unique<Ui::TFilterPanel>())
{
    ui->setupUi(this);
    // The bars stand elsewhere until the window places them.
    for (QWidget* bar : {ui->pnlFastBtn, ui->pnlToolsShowOption, ui->pnlOperKlad})
        bar->hide();
    ui->btnClearAll->setIcon(ResourceIcon(QStringLiteral(":/buttons/clear.svg")));
    ui->btnSerchWebScan->setIcon(ResourceIcon(QStringLiteral(":/buttons/webcam.svg")));
    setupControls();
    connectTriggers();
    connectFastButtons();
    // With no panels built yet, this only collapses the panel area to zero height and hides it;
    // clearing and hiding the panel controls waits for buildPanels.
    HideFilterPanels(false, false);
}

TFilterPanel::~TFilterPanel() = default;

QWidget* TFilterPanel::ParameterPanels()
{
    panels();
    return FPanels;
}

Ui::TFilterPanels& TFilterPanel::panels()
{
    if (!p)
        buildPanels();
    return *p;
}

void TFilterPanel::buildPanels()
{
    p = std::make_unique<Ui::TFilterPanels>();
    // FPanels sits inside pnlFilter under a zero-margin layout, so pnlFilter's fixed height
    // decides how much of it shows.
    FPanels = new QWidget(ui->pnlFilter);
    p->setupUi(FPanels);
    FPanels->setObjectName(QStringLiteral("pnlFilterPanels"));
    auto* panelsLayout = new QVBoxLayout(ui->pnlFilter);
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    panelsLayout->addWidget(FPanels);
    // The order matters: controls are looked up and FFieldControls filled, signals connected,
    // values cleared, and every "pnl" panel hidden until a type asks for it.
    setupPanelControls();
    connectPanelTriggers();
    clearPanelControls();
    hidePanels();
}

int TFilterPanel::PanelHeight(const QString& name)
{
    static const QHash<QString, int> heights{{"plnf", 93},     {"plnsl", 93},    {"alloy", 60},
                                             {"iso", 60},      {"plastin", 139}, {"primen", 139},
                                             {"comment", 139}, {"mesto", 146}};
    // Names are matched in lower case with 35 as the default, e.g. "PlnF" gives 93 and "D" gives
    // 35.
    return heights.value(name.toLower(), 35);
}

QWidget* TFilterPanel::FastButtonBar() const
{
    return ui->pnlFastBtn;
}

QWidget* TFilterPanel::StockOptionsBar() const
{
    return ui->pnlToolsShowOption;
}

QWidget* TFilterPanel::MovementBar() const
{
    return ui->pnlOperKlad;
}

QList<QAction*> TFilterPanel::ArticleMenuItems() const
{
    return {ui->mniArticleSplit->menuAction(), ui->mniArticleHistori,    ui->mniArticleHistori20,
            ui->mniArticleHistori100,          ui->mniArticleHistori500, ui->mniArticleHistori2000};
}

int TFilterPanel::TypeIndex() const
{
    return ui->cbbTip->currentIndex();
}

void TFilterPanel::SetTypeIndex(int index)
{
    // No signal leaves the combo, so the panels shown stay as they are.
    const QSignalBlocker blocker(ui->cbbTip);
    ui->cbbTip->setCurrentIndex(index);
}

void TFilterPanel::ShowArchivedAndEmpty()
{
    ClearControl(ui->chkKolvoBolshe0, false);
    ClearControl(ui->chkArhiv, true);
}

void TFilterPanel::SetOperator(int userId)
{
    // The id is found in the ids combo and its index is applied to the names combo, which works
    // because the lists are parallel; an unknown id gives -1 and no name. A programmatic change
    // emits neither activated nor textEdited, so the filter does not run.
    ui->cbbOperator->setCurrentIndex(ui->cbbOperatorId->findText(QString::number(userId), Qt::MatchExactly));
}

void TFilterPanel::ShowFirstFastButtons()
{
    ui->pgcFastBtn->setCurrentWidget(ui->tsFastMill);
}

void TFilterPanel::setupControls()
{
    InstallTextKeyFilter(ui->cbbArticle);
    SetupEmptyableDate(ui->clndrpckrDateOt, QStringLiteral("От"));
    SetupEmptyableDate(ui->clndrpckrDateDo, QStringLiteral("До"));
    // The article combo is watched for losing focus (the history) and the movement bar for being
    // shown (editable name lists).
    ui->cbbArticle->installEventFilter(this);
    ui->pnlOperKlad->installEventFilter(this);
}

void TFilterPanel::makeMovementBoxesEditable()
{
    // Typing a name into these lists is only possible once the movement bar
    // is on screen; an editable list costs a line edit and a completer.
    for (QComboBox* combo : {ui->cbbOperator, ui->cbbKladovshik}) {
        if (combo->isEditable())
            continue;
        combo->setEditable(true);
        // connectTriggers connected these combos while they were still lists, so only activated is
        // connected there; typing needs this extra connection, and the isEditable check adds it
        // once however often the bar is shown.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { emit filterChanged(); });
    }
}

void TFilterPanel::setupPanelControls()
{
    // Entry 0 is the blank entry and gets no icon; in PlnF the first letter of an entry picks its
    // picture file, and entries starting with "X" get none.
    for (int i = 1; i < p->cbbPlnF->count(); ++i) {
        const QString letter = p->cbbPlnF->itemText(i).left(1);
        if (letter != QLatin1String("X"))
            p->cbbPlnF->setItemIcon(i, ResourceIcon(QStringLiteral(":/inserts/%1.svg").arg(letter)));
    }
    for (int i = 1; i < p->cbbPlnSL->count(); ++i)
        p->cbbPlnSL->setItemIcon(
            i, ResourceIcon(QStringLiteral(":/chipbreakers/%1.svg").arg(p->cbbPlnSL->itemText(i))));
    for (QComboBox* combo : {p->cbbPlnF, p->cbbPlnSL})
        InstallNoTypingFilter(combo);

    for (const ToolField& field : ToolFields()) {
        // Choice fields push nullptr, which keeps FFieldControls index-for-index with
        // ToolFields(); a name with no matching child also yields null.
        QWidget* control = field.kind == FieldKind::Choice
                               ? nullptr
                               : FPanels->findChild<QWidget*>(QLatin1String(field.control));
        FFieldControls.push_back(control);
        if (control)
            InstallFieldKeyRules(control, field.kind);
    }
}

void TFilterPanel::connectTriggers()
{
    auto run = [this] { emit filterChanged(); };
    connect(ui->cbbArticle->lineEdit(), &QLineEdit::textEdited, this, run);
    connect(ui->cbbArticle, &QComboBox::activated, this, run);
    connect(ui->cbbTip, &QComboBox::activated, this, &TFilterPanel::TipChange);
    for (QComboBox* combo : {ui->cbbOperator, ui->cbbKladovshik})
        ConnectFieldControl(combo, this, run);
    for (QDateEdit* date : {ui->clndrpckrDateOt, ui->clndrpckrDateDo})
        connect(date, &QDateEdit::dateChanged, this, run);

    // Ticking either box clears the other through ClearControl before the filter runs once.
    connect(ui->chkKolvoBolshe0, &QCheckBox::clicked, this, [this, run] {
        if (ui->chkKolvoBolshe0->isChecked())
            ClearControl(ui->chkArhiv, false);
        run();
    });
    connect(ui->chkArhiv, &QCheckBox::clicked, this, [this, run] {
        if (ui->chkArhiv->isChecked())
            ClearControl(ui->chkKolvoBolshe0, false);
        run();
    });
    connect(ui->mniArticleHistori, &QAction::triggered, this, &TFilterPanel::ArticleHistoriClick);
    connect(ui->btnClearAll, &QToolButton::clicked, this, &TFilterPanel::ClearAll);
}

void TFilterPanel::connectPanelTriggers()
{
    auto run = [this] { emit filterChanged(); };
    for (const ToolField& field : ToolFields())
        for (QWidget* control : fieldControls(field))
            ConnectFieldControl(control, this, run);
    for (QAbstractButton* button : {p->chkPlastinAndOr, p->chkPrimenAndOr, p->chkCommentAndOr})
        connect(button, &QAbstractButton::clicked, this, run);
}

QList<QWidget*> TFilterPanel::fieldControls(const ToolField& field) const
{
    // A Choice field's control name is a prefix: every descendant whose object name starts with it
    // is returned.
    if (field.kind == FieldKind::Choice)
        return FPanels->findChildren<QWidget*>(
            QRegularExpression(QStringLiteral("^") + QLatin1String(field.control)));
    // Other kinds give a one-element list that may hold null when no child has that name;
    // ConnectFieldControl then connects nothing.
    return {FPanels->findChild<QWidget*>(QLatin1String(field.control))};
}

void TFilterPanel::connectFastButtons()
{
    for (QToolButton* button : ui->pnlFastBtn->findChildren<QToolButton*>())
        if (button->property("typeIndex").isValid())
            connect(button, &QToolButton::clicked, this, [this, button] { FastButtonClick(button); });
    for (QMenu* menu :
         {ui->pmFreza, ui->pmFrezaFaska, ui->pmFrezaSfera, ui->pmFrezaDisk, ui->pmFrezaRezba, ui->pmSverlo})
        for (QAction* item : menu->actions())
            connect(item, &QAction::triggered, this, [this, item] { FastButtonClick(item); });
}

bool TFilterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->pnlOperKlad && event->type() == QEvent::Show)
        makeMovementBoxesEditable();
    // Focus moving into the combo's own popup does not count as leaving the field, so it does not
    // add to the history.
    if (watched == ui->cbbArticle && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        ArticleExit();
    return QWidget::eventFilter(watched, event);
}

bool TFilterPanel::setting(const char* key, bool def) const
{
    return FConfig.Ini()->readBool(QStringLiteral("Settings"), QLatin1String(key), def);
}

FilterState TFilterPanel::ReadState() const
{
    FilterState s;
    s.article = ui->cbbArticle->currentText();
    // The split submenu's checked item wins, 3 before 2, and 1 when neither is checked.
    s.articleSplit = ui->mniArticleSplit3->isChecked() ? 3 : ui->mniArticleSplit2->isChecked() ? 2 : 1;
    const int typeIndex = ui->cbbTip->currentIndex();
    if (typeIndex > 0 && typeIndex < FConfig.TipIdByItemIndex.size())
        s.tipId = FConfig.TipIdByItemIndex[typeIndex].trimmed();
    s.kolvoBolshe0 = ui->chkKolvoBolshe0->isChecked();
    s.arhiv = ui->chkArhiv->isChecked();
    s.operatorId = chosenId(ui->cbbOperator, ui->cbbOperatorId);
    s.kladovshikId = chosenId(ui->cbbKladovshik, ui->cbbKladovshikId);
    if (!DateIsEmpty(ui->clndrpckrDateOt))
        s.dateOt = ui->clndrpckrDateOt->date();
    if (!DateIsEmpty(ui->clndrpckrDateDo))
        s.dateDo = ui->clndrpckrDateDo->date();
    s.today = Clock::now().date();

    const std::span<const ToolField> fields = ToolFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Panels not built yet read as fresh ones: no control, no text.
        const QWidget* control = p ? FFieldControls[i] : nullptr;
        // Each field fills the FilterState member its pointer names, text or lines; a field with
        // neither is skipped.
        if (fields[i].text)
            s.*fields[i].text = FieldControlText(control);
        else if (fields[i].lines)
            s.*fields[i].lines = FieldControlLines(control);
    }
    if (!p)
        return s; // the other panel values are the state's defaults, as on fresh panels

    s.alloy = p->rbAlloyHard->isChecked()    ? FilterState::Alloy::Hard
              : p->rbAlloyHSS->isChecked()   ? FilterState::Alloy::HSS
              : p->rbAlloyCeram->isChecked() ? FilterState::Alloy::Ceram
                                             : FilterState::Alloy::Net;
    s.isoP = p->chkISOP->isChecked();
    s.isoM = p->chkISOM->isChecked();
    s.isoK = p->chkISOK->isChecked();
    s.isoN = p->chkISON->isChecked();
    s.isoS = p->chkISOS->isChecked();
    s.isoH = p->chkISOH->isChecked();

    s.plastinOr = p->chkPlastinAndOr->isChecked();
    s.primenOr = p->chkPrimenAndOr->isChecked();
    s.commentOr = p->chkCommentAndOr->isChecked();
    return s;
}

void TFilterPanel::ClearFilterControls(bool clearArticle, bool resetType)
{
    if (clearArticle)
        ClearControl(ui->cbbArticle, false);
    if (resetType)
        ClearControl(ui->cbbTip, true);
    if (p)
        clearPanelControls();
}

void TFilterPanel::hidePanels()
{
    for (QWidget* panel : FPanels->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^pnl")),
                                                          Qt::FindDirectChildrenOnly))
        panel->hide();
}

void TFilterPanel::clearPanelControls()
{
    for (const ToolField& field : ToolFields())
        for (QWidget* control : fieldControls(field))
            ClearControl(control, false);
    // The picture lists show their empty first entry; the alloy is "none".
    ClearControl(p->cbbPlnF, true);
    ClearControl(p->cbbPlnSL, true);
    ClearControl(p->rbAlloyNet, true);
}

void TFilterPanel::HideFilterPanels(bool clearArticle, bool resetType)
{
    ui->pnlFilter->setFixedHeight(0);
    ui->pnlFilter->hide();
    ClearFilterControls(clearArticle, resetType);
    if (FPanels)
        hidePanels();
}

void TFilterPanel::ShowFilterPanels(const QString& filters)
{
    const QStringList names = ParseFilterList(filters);
    // An empty list leaves the area as it was and does not build the panels.
    if (names.isEmpty())
        return;
    panels();
    // Panels shown earlier are not hidden here; callers such as TipChange hide them first.
    ui->pnlFilter->hide();
    auto* layout = static_cast<QVBoxLayout*>(FPanels->layout());
    int height = 0;
    for (const QString& name : names) {
        QWidget* panel = nullptr;
        // The match ignores letter case, and the last direct child with that name wins; a name
        // with no panel is skipped and adds no height.
        for (QWidget* candidate : FPanels->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (candidate->objectName().compare(QStringLiteral("pnl") + name, Qt::CaseInsensitive) == 0)
                panel = candidate;
        if (!panel)
            continue;
        // Panels stand in list order: move this one below those shown so far.
        layout->removeWidget(panel);
        // Moving each panel to the end leaves the shown ones in list order; hidden panels still
        // earlier in the layout take no space.
        layout->insertWidget(layout->count(), panel);
        panel->show();
        height += PanelHeight(name);
    }
    // The fixed height is the sum of PanelHeight values, e.g. "PlnF,D" gives 93 + 35 = 128 pixels.
    ui->pnlFilter->setFixedHeight(height);
    ui->pnlFilter->show();
}

void TFilterPanel::ShowAllFilters()
{
    QStringList names;
    for (const char* name : kAllFilters)
        names << QLatin1String(name);
    ShowFilterPanels(names.join(QLatin1Char(',')));
}

void TFilterPanel::TipChange()
{
    // The article is cleared only when the ClearArticleTipChange setting, off by default, asks for
    // it; the type itself is kept.
    HideFilterPanels(setting("ClearArticleTipChange", false), false);
    const int index = ui->cbbTip->currentIndex();
    if (index >= 0 && index < FConfig.FiltersByItemIndex.size())
        ShowFilterPanels(FConfig.FiltersByItemIndex[index]);
    emit filterChanged();
}

void TFilterPanel::FastButtonClick(const QObject* buttonOrItem)
{
    // Unlike a type change, a fast button clears the article unless ClearArticleFastBtnPress is
    // turned off.
    if (setting("ClearArticleFastBtnPress", true))
        ClearControl(ui->cbbArticle, false);
    const QSignalBlocker blocker(ui->cbbTip);
    // A missing typeIndex property reads as 0; signals are blocked because TipChange is called
    // directly, exactly once.
    ui->cbbTip->setCurrentIndex(buttonOrItem->property("typeIndex").toInt());
    TipChange();
}

void TFilterPanel::SetArticle(const QString& article)
{
    const QSignalBlocker blocker(ui->cbbArticle);
    // Both the combo and its line edit are silenced, and the index is cleared so the text stands
    // alone rather than selecting a history entry.
    const QSignalBlocker editBlocker(ui->cbbArticle->lineEdit());
    ui->cbbArticle->setCurrentIndex(-1);
    ui->cbbArticle->setEditText(article);
}

void TFilterPanel::LoadTool(const FilterState& s)
{
    SetArticle(s.article);
    panels();
    const std::span<const ToolField> fields = ToolFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // panels() above guarantees FFieldControls is filled; a null control, as Choice fields
        // hold, is left untouched by the show functions.
        if (fields[i].text)
            ShowFieldText(FFieldControls[i], s.*fields[i].text);
        else if (fields[i].lines)
            ShowFieldLines(FFieldControls[i], s.*fields[i].lines);
    }
    // The alloy maps to its radio button, with Net for any other value, and each ISO letter maps
    // to its box; all are set through ClearControl.
    QRadioButton* const alloyButton = s.alloy == FilterState::Alloy::Hard    ? p->rbAlloyHard
                                      : s.alloy == FilterState::Alloy::HSS   ? p->rbAlloyHSS
                                      : s.alloy == FilterState::Alloy::Ceram ? p->rbAlloyCeram
                                                                             : p->rbAlloyNet;
    ClearControl(alloyButton, true);
    const std::pair<QCheckBox*, bool> letters[] = {{p->chkISOP, s.isoP}, {p->chkISOM, s.isoM},
                                                   {p->chkISOK, s.isoK}, {p->chkISON, s.isoN},
                                                   {p->chkISOS, s.isoS}, {p->chkISOH, s.isoH}};
    for (const auto& [box, checked] : letters)
        ClearControl(box, checked);
}

void TFilterPanel::ClearAll()
{
    // The article and the panel values are cleared, but the type and its shown panels stay;
    // toolInfoCleared is sent before filterChanged.
    ClearFilterControls(true, false);
    emit toolInfoCleared();
    emit filterChanged();
}

int TFilterPanel::historySize() const
{
    if (ui->mniArticleHistori20->isChecked())
        return 20;
    if (ui->mniArticleHistori100->isChecked())
        return 100;
    if (ui->mniArticleHistori500->isChecked())
        return 500;
    return 2000;
}

void TFilterPanel::ArticleExit()
{
    if (!ui->mniArticleHistori->isChecked())
        return;
    const QString text = ui->cbbArticle->currentText().trimmed();
    // Texts of four characters or fewer are not remembered, and MatchFixedString finds an existing
    // entry regardless of letter case, so no duplicate is added.
    if (text.size() <= 4 || ui->cbbArticle->findText(text, Qt::MatchFixedString) >= 0)
        return;
    QStringList items = ComboItems(ui->cbbArticle);
    // KeepFirstItems gets the history size before the new text is put at the top.
    KeepFirstItems(&items, historySize());
    items.prepend(text);
    const QSignalBlocker blocker(ui->cbbArticle);
    // Clearing the combo drops its edit text, so the text is kept and put back with no entry
    // selected; the blocker keeps the rebuild from running the filter.
    const QString current = ui->cbbArticle->currentText();
    ui->cbbArticle->clear();
    ui->cbbArticle->addItems(items);
    ui->cbbArticle->setCurrentIndex(-1);
    ui->cbbArticle->setEditText(current);
}

void TFilterPanel::ArticleHistoriClick()
{
    LoadArticleHistory(FConfig.ArticleFileName());
}

void TFilterPanel::LoadArticleHistory(const QString& fileName)
{
    const QSignalBlocker blocker(ui->cbbArticle);
    const QString current = ui->cbbArticle->currentText();
    ui->cbbArticle->clear();
    // With the history off or no file, the list stays empty while the typed text is kept.
    if (ui->mniArticleHistori->isChecked() && QFileInfo::exists(fileName))
        ui->cbbArticle->addItems(LoadListFile(fileName));
    ui->cbbArticle->setCurrentIndex(-1);
    ui->cbbArticle->setEditText(current);
}

void TFilterPanel::SaveArticleHistory(const QString& fileName) const
{
    if (!ui->mniArticleHistori->isChecked())
        return;
    SaveListFile(fileName, ComboItems(ui->cbbArticle));
}

namespace
{

// Both employee lists share this shape: a count statement and a list statement with the same
// integer parameters, plus ids that CountRows (noRowId, countFailId) and LogError (refillFailId)
// report failures with.
struct EmployeeList {
    const char* countSql;
    const char* listSql;
    std::initializer_list<std::pair<const char*, int>> parameters;
    const char* noRowId;
    const char* countFailId;
    const char* refillFailId;
};

void loadEmployeeList(TDbQuery& q, const EmployeeList& list, QComboBox* names, QComboBox* ids)
{
    IntegerParameters parameters;
    for (const auto& [name, value] : list.parameters)
        parameters.emplace_back(QLatin1String(name), value);
    const std::optional<qint64> count =
        CountRows(q, QLatin1String(list.countSql), parameters, QLatin1String(list.noRowId),
                  QLatin1String(list.countFailId));
    if (!count)
        return;
    // The ids list carries one extra blank entry, so with 12 employees it holds 13 entries and
    // nothing is read again.
    if (ids->count() == *count + 1)
        return; // the lists are current
    std::vector<EmployeeName> employees;
    try {
        employees = ReadEmployeeNames(q, QLatin1String(list.listSql), parameters);
    } catch (...) {
        q.close();
        LogError(QLatin1String(list.refillFailId), true);
        return;
    }
    const QSignalBlocker nameBlocker(names);
    names->clear();
    ids->clear();
    // Entry 0 is blank with id "0", and chosenId treats it as no choice.
    names->addItem(QString());
    ids->addItem(QStringLiteral("0"));
    for (const EmployeeName& employee : employees) {
        names->addItem(employee.name);
        ids->addItem(employee.id);
    }
    // After a refill no one is selected, so the filter starts without an operator or storekeeper.
    names->setCurrentIndex(-1);
}

} // namespace

void TFilterPanel::LoadOperatorList()
{
    // Operators, storekeepers and technologists marked as shown, ordered by name; the status
    // values come from UserStatus.
    loadEmployeeList(
        FDm.fdq1,
        {"SELECT COUNT(UserId) AS Cnt FROM sotrudniki WHERE (UStatusId=:pUStatusId1 OR "
         "UStatusId=:pUStatusId2 OR UStatusId=:pUStatusId3) AND UShow=TRUE",
         "SELECT UserId, UFIO FROM sotrudniki WHERE (UStatusId=:pUStatusId1 OR UStatusId=:pUStatusId2 OR "
         "UStatusId=:pUStatusId3) AND UShow=TRUE ORDER BY UFIO",
         {{"pUStatusId1", int(UserStatus::Operator)},
          {"pUStatusId2", int(UserStatus::Storekeeper)},
          {"pUStatusId3", int(UserStatus::Technologist)}},
         "{2D24F3C7-B7F3-46FD-88A2-99E69EB3C092}",
         "{BF7A3E6D-36CB-4896-B1AC-6EC641EDE43B}",
         "{B7DAEB45-CF04-4EA0-86F6-2901C816603F}"},
        ui->cbbOperator, ui->cbbOperatorId);
}

void TFilterPanel::LoadKladovshikList()
{
    loadEmployeeList(
        FDm.fdq1,
        {"SELECT COUNT(UserId) AS Cnt FROM sotrudniki WHERE UStatusId=:pUStatusId AND UShow=TRUE",
         "SELECT UserId, UFIO FROM sotrudniki WHERE UStatusId=:pUStatusId AND UShow=TRUE ORDER BY UFIO",
         {{"pUStatusId", int(UserStatus::Storekeeper)}},
         "{DAA05396-F574-499B-972A-97D7C9609628}",
         "{278E1235-C9A1-4759-9977-58EF5C5A953A}",
         "{D33F5E05-2C65-4DC9-A520-219D8A27145D}"},
        ui->cbbKladovshik, ui->cbbKladovshikId);
}

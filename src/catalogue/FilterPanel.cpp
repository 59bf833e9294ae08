#include "catalogue/FilterPanel.h"

#include "ui_FilterPanels.h"

#include "catalogue/ClearControl.h"
#include "catalogue/ComboItems.h"
#include "catalogue/KeyFilters.h"
#include "catalogue/MyInputValidator.h"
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
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// The panels in the order "Все фильтры" shows them.
const char* const kAllFilters[] = {
    "Alloy",  "CDel",  "Comment", "D",  "RRD", "RRH",     "RRL",  "UVPlane", "RRW",  "Dm",    "FL",   "ISO",
    "L",      "Mesto", "ND",      "P",  "PA",  "Plastin", "PlnF", "PlnL",    "PlnR", "PlnSL", "PlnT", "PlnZU",
    "Primen", "R1",    "Rezba",   "RL", "RLN", "RROtDo",  "SOJ",  "Storona", "Z",    "MehCif"};

QString comboEntry(const QComboBox* combo)
{
    return combo->currentIndex() > 0 ? combo->currentText() : QString();
}

// An id chosen in the movement bar: only an entry picked from the list counts.
QString chosenId(const QComboBox* names, const QComboBox* ids)
{
    const int index = names->currentIndex();
    if (index <= 0 || names->currentText() != names->itemText(index) || index >= ids->count())
        return QString();
    return ids->itemText(index);
}

} // namespace

TFilterPanel::TFilterPanel(const FilterControls& controls, QWidget* panelsParent, QObject* parent)
    : QObject(parent), c(controls), FPanels(new QWidget(panelsParent)),
      ui(std::make_unique<Ui::TFilterPanels>())
{
    ui->setupUi(FPanels);
    FPanels->setObjectName(QStringLiteral("pnlFilterPanels"));
    if (panelsParent->layout())
        panelsParent->layout()->addWidget(FPanels);
    else
        (new QVBoxLayout(panelsParent))->addWidget(FPanels);
    panelsParent->layout()->setContentsMargins(0, 0, 0, 0);
    setupControls();
    connectTriggers();
    HideFilterPanels(false, false);
}

TFilterPanel::~TFilterPanel() = default;

int TFilterPanel::PanelHeight(const QString& name)
{
    static const QHash<QString, int> heights{{"plnf", 93},     {"plnsl", 93},    {"alloy", 60},
                                             {"iso", 60},      {"plastin", 139}, {"primen", 139},
                                             {"comment", 139}, {"mesto", 146}};
    return heights.value(name.toLower(), 35);
}

void TFilterPanel::setupControls()
{
    for (int i = 1; i < ui->cbbPlnF->count(); ++i) {
        const QString letter = ui->cbbPlnF->itemText(i).left(1);
        if (letter != QLatin1String("X"))
            ui->cbbPlnF->setItemIcon(i, QIcon(QStringLiteral(":/inserts/%1.svg").arg(letter)));
    }
    for (int i = 1; i < ui->cbbPlnSL->count(); ++i)
        ui->cbbPlnSL->setItemIcon(
            i, QIcon(QStringLiteral(":/chipbreakers/%1.svg").arg(ui->cbbPlnSL->itemText(i))));
    for (QComboBox* combo : {ui->cbbPlnF, ui->cbbPlnSL})
        InstallNoTypingFilter(combo);

    for (QWidget* decimal : std::initializer_list<QWidget*>{
             ui->edtD,   ui->edtFL,  ui->edtRL,    ui->edtL,    ui->edtR1,      ui->edtND,  ui->edtDm,
             ui->edtPA,  ui->edtP,   ui->edtRROt,  ui->edtRRDo, ui->cbbUVPlane, ui->cbbRRH, ui->cbbRRW,
             ui->cbbRRD, ui->cbbRRL, ui->cbbPlnZU, ui->cbbPlnL, ui->cbbPlnT,    ui->cbbPlnR})
        NumericInputFilter::install(decimal, NumericInputFilter::Shape::Decimal);
    NumericInputFilter::install(ui->edtZ, NumericInputFilter::Shape::Integer);

    for (QWidget* text :
         std::initializer_list<QWidget*>{c.cbbArticle, ui->mmoPlastin, ui->mmoPrimen, ui->mmoComment,
                                         ui->edtMesto1, ui->edtMesto2, ui->edtMesto3})
        InstallTextKeyFilter(text);

    SetupEmptyableDate(c.clndrpckrDateOt, QStringLiteral("От"));
    SetupEmptyableDate(c.clndrpckrDateDo, QStringLiteral("До"));
    c.cbbArticle->installEventFilter(this);
}

void TFilterPanel::connectTriggers()
{
    auto run = [this] { emit filterChanged(); };
    connect(c.cbbArticle->lineEdit(), &QLineEdit::textEdited, this, run);
    connect(c.cbbArticle, &QComboBox::activated, this, run);
    connect(c.cbbTip, &QComboBox::activated, this, &TFilterPanel::TipChange);

    for (QComboBox* combo : {ui->cbbRezba, ui->cbbStorona, ui->cbbRLN, ui->cbbPlnF, ui->cbbPlnSL, ui->cbbSOJ,
                             ui->cbbCDel, ui->cbbMexCif})
        connect(combo, &QComboBox::activated, this, run);
    for (QComboBox* combo : {ui->cbbUVPlane, ui->cbbRRH, ui->cbbRRW, ui->cbbRRD, ui->cbbRRL, ui->cbbPlnZU,
                             ui->cbbPlnL, ui->cbbPlnT, ui->cbbPlnR, c.cbbOperator, c.cbbKladovshik}) {
        connect(combo, &QComboBox::activated, this, run);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, run);
    }
    for (QPlainTextEdit* memo : {ui->mmoPlastin, ui->mmoPrimen, ui->mmoComment})
        connect(memo, &QPlainTextEdit::textChanged, this, run);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             ui->rbAlloyNet, ui->rbAlloyHard, ui->rbAlloyHSS, ui->rbAlloyCeram, ui->chkISOP, ui->chkISOM,
             ui->chkISOK, ui->chkISON, ui->chkISOS, ui->chkISOH, ui->chkPlastinAndOr, ui->chkPrimenAndOr,
             ui->chkCommentAndOr})
        connect(button, &QAbstractButton::clicked, this, run);
    for (QLineEdit* edit :
         {ui->edtD, ui->edtFL, ui->edtRL, ui->edtL, ui->edtR1, ui->edtND, ui->edtDm, ui->edtPA, ui->edtP,
          ui->edtZ, ui->edtRROt, ui->edtRRDo, ui->edtMesto1, ui->edtMesto2, ui->edtMesto3})
        connect(edit, &QLineEdit::editingFinished, this, run); // on Enter and when left after a change
    for (QDateEdit* date : {c.clndrpckrDateOt, c.clndrpckrDateDo})
        connect(date, &QDateEdit::dateChanged, this, run);

    connect(c.chkKolvoBolshe0, &QCheckBox::clicked, this, [this, run] {
        if (c.chkKolvoBolshe0->isChecked())
            ClearControl(c.chkArhiv, false);
        run();
    });
    connect(c.chkArhiv, &QCheckBox::clicked, this, [this, run] {
        if (c.chkArhiv->isChecked())
            ClearControl(c.chkKolvoBolshe0, false);
        run();
    });
    connect(c.mniArticleHistori, &QAction::triggered, this, &TFilterPanel::ArticleHistoriClick);
}

bool TFilterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == c.cbbArticle && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        ArticleExit();
    return QObject::eventFilter(watched, event);
}

bool TFilterPanel::setting(const char* key, bool def) const
{
    return Config ? Config->Ini()->readBool(QStringLiteral("Settings"), QLatin1String(key), def) : def;
}

FilterState TFilterPanel::ReadState() const
{
    FilterState s;
    s.article = c.cbbArticle->currentText();
    s.articleSplit = c.mniArticleSplit3->isChecked() ? 3 : c.mniArticleSplit2->isChecked() ? 2 : 1;
    const int typeIndex = c.cbbTip->currentIndex();
    if (typeIndex > 0 && Config && typeIndex < Config->TipIdByItemIndex.size())
        s.tipId = Config->TipIdByItemIndex[typeIndex].trimmed();
    s.kolvoBolshe0 = c.chkKolvoBolshe0->isChecked();
    s.arhiv = c.chkArhiv->isChecked();
    s.operatorId = chosenId(c.cbbOperator, c.cbbOperatorId);
    s.kladovshikId = chosenId(c.cbbKladovshik, c.cbbKladovshikId);
    if (!DateIsEmpty(c.clndrpckrDateOt))
        s.dateOt = c.clndrpckrDateOt->date();
    if (!DateIsEmpty(c.clndrpckrDateDo))
        s.dateDo = c.clndrpckrDateDo->date();
    s.today = Clock::now().date();
    s.editMode = !c.pnlToolAddEdit->isHidden();

    s.D = ui->edtD->text();
    s.FL = ui->edtFL->text();
    s.RL = ui->edtRL->text();
    s.L = ui->edtL->text();
    s.R1 = ui->edtR1->text();
    s.ND = ui->edtND->text();
    s.Dm = ui->edtDm->text();
    s.PA = ui->edtPA->text();
    s.P = ui->edtP->text();
    s.Z = ui->edtZ->text();
    s.UVPlane = ui->cbbUVPlane->currentText();
    s.RRH = ui->cbbRRH->currentText();
    s.RRW = ui->cbbRRW->currentText();
    s.RRD = ui->cbbRRD->currentText();
    s.RRL = ui->cbbRRL->currentText();
    s.PlnZU = ui->cbbPlnZU->currentText();
    s.PlnL = ui->cbbPlnL->currentText();
    s.PlnT = ui->cbbPlnT->currentText();
    s.PlnR = ui->cbbPlnR->currentText();
    s.RROt = ui->edtRROt->text();
    s.RRDo = ui->edtRRDo->text();
    s.CDel = ui->cbbCDel->currentText();

    s.Rezba = comboEntry(ui->cbbRezba);
    s.Storona = comboEntry(ui->cbbStorona);
    s.RLN = comboEntry(ui->cbbRLN);
    s.PlnF = comboEntry(ui->cbbPlnF);
    s.PlnSL = comboEntry(ui->cbbPlnSL);
    s.SOJ = comboEntry(ui->cbbSOJ);
    s.MexCif = comboEntry(ui->cbbMexCif);

    s.alloy = ui->rbAlloyHard->isChecked()    ? FilterState::Alloy::Hard
              : ui->rbAlloyHSS->isChecked()   ? FilterState::Alloy::HSS
              : ui->rbAlloyCeram->isChecked() ? FilterState::Alloy::Ceram
                                              : FilterState::Alloy::Net;
    s.isoP = ui->chkISOP->isChecked();
    s.isoM = ui->chkISOM->isChecked();
    s.isoK = ui->chkISOK->isChecked();
    s.isoN = ui->chkISON->isChecked();
    s.isoS = ui->chkISOS->isChecked();
    s.isoH = ui->chkISOH->isChecked();

    s.plastin = ui->mmoPlastin->toPlainText().split(QLatin1Char('\n'));
    s.primen = ui->mmoPrimen->toPlainText().split(QLatin1Char('\n'));
    s.comment = ui->mmoComment->toPlainText().split(QLatin1Char('\n'));
    s.plastinOr = ui->chkPlastinAndOr->isChecked();
    s.primenOr = ui->chkPrimenAndOr->isChecked();
    s.commentOr = ui->chkCommentAndOr->isChecked();

    s.mesto1 = ui->edtMesto1->text();
    s.mesto2 = ui->edtMesto2->text();
    s.mesto3 = ui->edtMesto3->text();
    return s;
}

void TFilterPanel::ClearFilterControls(bool clearArticle, bool resetType)
{
    if (clearArticle)
        ClearControl(c.cbbArticle, false);
    if (resetType)
        ClearControl(c.cbbTip, true);
    for (QWidget* edit :
         std::initializer_list<QWidget*>{ui->edtD, ui->edtFL, ui->edtRL, ui->edtL, ui->edtR1, ui->edtND,
                                         ui->edtDm, ui->edtPA, ui->edtP, ui->edtZ, ui->edtRROt, ui->edtRRDo})
        ClearControl(edit, true);
    for (QWidget* combo :
         std::initializer_list<QWidget*>{ui->cbbRezba, ui->cbbStorona, ui->cbbRLN, ui->cbbUVPlane, ui->cbbRRH,
                                         ui->cbbRRW, ui->cbbRRD, ui->cbbRRL, ui->cbbPlnZU, ui->cbbPlnL,
                                         ui->cbbPlnT, ui->cbbPlnR, ui->cbbSOJ, ui->cbbCDel, ui->cbbMexCif})
        ClearControl(combo, false);
    ClearControl(ui->cbbPlnF, true);
    ClearControl(ui->cbbPlnSL, true);
    ClearControl(ui->rbAlloyNet, true);
    for (QWidget* box : std::initializer_list<QWidget*>{ui->chkISOP, ui->chkISOM, ui->chkISOK, ui->chkISON,
                                                        ui->chkISOS, ui->chkISOH})
        ClearControl(box, false);
    for (QWidget* text : std::initializer_list<QWidget*>{ui->mmoPlastin, ui->mmoPrimen, ui->mmoComment,
                                                         ui->edtMesto1, ui->edtMesto2, ui->edtMesto3})
        ClearControl(text, true);
}

void TFilterPanel::HideFilterPanels(bool clearArticle, bool resetType)
{
    c.filterArea->setFixedHeight(0);
    c.filterArea->hide();
    ClearFilterControls(clearArticle, resetType);
    for (QWidget* panel : FPanels->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^pnl")),
                                                          Qt::FindDirectChildrenOnly))
        panel->hide();
}

void TFilterPanel::ShowFilterPanels(const QString& filters)
{
    const QStringList names = ParseFilterList(filters);
    if (names.isEmpty())
        return;
    c.filterArea->hide();
    auto* layout = static_cast<QVBoxLayout*>(FPanels->layout());
    int height = 0;
    for (const QString& name : names) {
        QWidget* panel = nullptr;
        for (QWidget* candidate : FPanels->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (candidate->objectName().compare(QStringLiteral("pnl") + name, Qt::CaseInsensitive) == 0)
                panel = candidate;
        if (!panel)
            continue;
        // Panels stand in list order: move this one below those shown so far.
        layout->removeWidget(panel);
        layout->insertWidget(layout->count(), panel);
        panel->show();
        height += PanelHeight(name);
    }
    c.filterArea->setFixedHeight(height);
    c.filterArea->show();
}

void TFilterPanel::ShowAllFilters()
{
    QStringList names;
    for (const char* name : kAllFilters)
        names << QLatin1String(name);
    ShowFilterPanels(names.join(QLatin1Char(',')));
}

QStringList TFilterPanel::ShownPanels() const
{
    QStringList names;
    auto* layout = FPanels->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* panel = layout->itemAt(i)->widget(); panel && !panel->isHidden())
            names << panel->objectName().mid(3);
    return names;
}

void TFilterPanel::TipChange()
{
    HideFilterPanels(setting("ClearArticleTipChange", false), false);
    const int index = c.cbbTip->currentIndex();
    if (Config && index >= 0 && index < Config->FiltersByItemIndex.size())
        ShowFilterPanels(Config->FiltersByItemIndex[index]);
    emit filterChanged();
}

void TFilterPanel::FastButtonClick(const QObject* buttonOrItem)
{
    if (setting("ClearArticleFastBtnPress", true))
        ClearControl(c.cbbArticle, false);
    const QSignalBlocker blocker(c.cbbTip);
    c.cbbTip->setCurrentIndex(buttonOrItem->property("typeIndex").toInt());
    TipChange();
}

void TFilterPanel::SetArticle(const QString& article)
{
    const QSignalBlocker blocker(c.cbbArticle);
    const QSignalBlocker editBlocker(c.cbbArticle->lineEdit());
    c.cbbArticle->setCurrentIndex(-1);
    c.cbbArticle->setEditText(article);
}

namespace
{

void selectEntry(QComboBox* combo, const QString& text)
{
    const QSignalBlocker blocker(combo);
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            found = i;
    combo->setCurrentIndex(found);
}

} // namespace

void TFilterPanel::LoadTool(const FilterState& s)
{
    SetArticle(s.article);
    const std::pair<QLineEdit*, const QString*> edits[] = {
        {ui->edtD, &s.D},           {ui->edtFL, &s.FL},         {ui->edtRL, &s.RL},
        {ui->edtL, &s.L},           {ui->edtR1, &s.R1},         {ui->edtND, &s.ND},
        {ui->edtDm, &s.Dm},         {ui->edtPA, &s.PA},         {ui->edtP, &s.P},
        {ui->edtZ, &s.Z},           {ui->edtRROt, &s.RROt},     {ui->edtRRDo, &s.RRDo},
        {ui->edtMesto1, &s.mesto1}, {ui->edtMesto2, &s.mesto2}, {ui->edtMesto3, &s.mesto3}};
    for (const auto& [edit, value] : edits)
        edit->setText(*value);
    const std::pair<QComboBox*, const QString*> numberCombos[] = {
        {ui->cbbUVPlane, &s.UVPlane}, {ui->cbbRRH, &s.RRH},   {ui->cbbRRW, &s.RRW},
        {ui->cbbRRD, &s.RRD},         {ui->cbbRRL, &s.RRL},   {ui->cbbPlnZU, &s.PlnZU},
        {ui->cbbPlnL, &s.PlnL},       {ui->cbbPlnT, &s.PlnT}, {ui->cbbPlnR, &s.PlnR}};
    for (const auto& [combo, value] : numberCombos) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
        combo->setEditText(*value);
    }
    const std::pair<QComboBox*, const QString*> listCombos[] = {
        {ui->cbbRezba, &s.Rezba}, {ui->cbbStorona, &s.Storona}, {ui->cbbRLN, &s.RLN},
        {ui->cbbPlnF, &s.PlnF},   {ui->cbbPlnSL, &s.PlnSL},     {ui->cbbSOJ, &s.SOJ},
        {ui->cbbCDel, &s.CDel},   {ui->cbbMexCif, &s.MexCif}};
    for (const auto& [combo, value] : listCombos)
        selectEntry(combo, *value);
    QRadioButton* const alloyButton = s.alloy == FilterState::Alloy::Hard    ? ui->rbAlloyHard
                                      : s.alloy == FilterState::Alloy::HSS   ? ui->rbAlloyHSS
                                      : s.alloy == FilterState::Alloy::Ceram ? ui->rbAlloyCeram
                                                                             : ui->rbAlloyNet;
    ClearControl(alloyButton, true);
    const std::pair<QCheckBox*, bool> letters[] = {{ui->chkISOP, s.isoP}, {ui->chkISOM, s.isoM},
                                                   {ui->chkISOK, s.isoK}, {ui->chkISON, s.isoN},
                                                   {ui->chkISOS, s.isoS}, {ui->chkISOH, s.isoH}};
    for (const auto& [box, checked] : letters)
        ClearControl(box, checked);
    const std::pair<QPlainTextEdit*, const QStringList*> memos[] = {
        {ui->mmoPlastin, &s.plastin}, {ui->mmoPrimen, &s.primen}, {ui->mmoComment, &s.comment}};
    for (const auto& [memo, lines] : memos) {
        const QSignalBlocker blocker(memo);
        memo->setPlainText(lines->join(QLatin1Char('\n')));
    }
}

void TFilterPanel::ClearAll()
{
    ClearFilterControls(true, false);
    emit toolInfoCleared();
    emit filterChanged();
}

int TFilterPanel::historySize() const
{
    if (c.mniArticleHistori20->isChecked())
        return 20;
    if (c.mniArticleHistori100->isChecked())
        return 100;
    if (c.mniArticleHistori500->isChecked())
        return 500;
    return 2000;
}

void TFilterPanel::ArticleExit()
{
    if (!c.mniArticleHistori->isChecked())
        return;
    const QString text = c.cbbArticle->currentText().trimmed();
    if (text.size() <= 4 || c.cbbArticle->findText(text, Qt::MatchFixedString) >= 0)
        return;
    QStringList items = ComboItems(c.cbbArticle);
    KeepFirstItems(&items, historySize());
    items.prepend(text);
    const QSignalBlocker blocker(c.cbbArticle);
    const QString current = c.cbbArticle->currentText();
    c.cbbArticle->clear();
    c.cbbArticle->addItems(items);
    c.cbbArticle->setCurrentIndex(-1);
    c.cbbArticle->setEditText(current);
}

void TFilterPanel::ArticleHistoriClick()
{
    if (Config)
        LoadArticleHistory(Config->ArticleFileName());
}

void TFilterPanel::LoadArticleHistory(const QString& fileName)
{
    const QSignalBlocker blocker(c.cbbArticle);
    const QString current = c.cbbArticle->currentText();
    c.cbbArticle->clear();
    if (c.mniArticleHistori->isChecked() && QFileInfo::exists(fileName))
        c.cbbArticle->addItems(LoadListFile(fileName));
    c.cbbArticle->setCurrentIndex(-1);
    c.cbbArticle->setEditText(current);
}

void TFilterPanel::SaveArticleHistory(const QString& fileName) const
{
    if (!c.mniArticleHistori->isChecked())
        return;
    SaveListFile(fileName, ComboItems(c.cbbArticle));
}

namespace
{

struct EmployeeList {
    const char* countSql;
    const char* listSql;
    std::initializer_list<std::pair<const char*, int>> parameters;
    const char* noRowId;
    const char* countFailId;
    const char* refillFailId;
};

void loadEmployeeList(const EmployeeList& list, QComboBox* names, QComboBox* ids)
{
    TDbQuery& q = dm1->fdq1;
    IntegerParameters parameters;
    for (const auto& [name, value] : list.parameters)
        parameters.emplace_back(QLatin1String(name), value);
    const std::optional<qint64> count =
        CountRows(q, QLatin1String(list.countSql), parameters, QLatin1String(list.noRowId),
                  QLatin1String(list.countFailId));
    if (!count)
        return;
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
    names->addItem(QString());
    ids->addItem(QStringLiteral("0"));
    for (const EmployeeName& employee : employees) {
        names->addItem(employee.name);
        ids->addItem(employee.id);
    }
    names->setCurrentIndex(-1);
}

} // namespace

void TFilterPanel::LoadOperatorList()
{
    loadEmployeeList(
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
        c.cbbOperator, c.cbbOperatorId);
}

void TFilterPanel::LoadKladovshikList()
{
    loadEmployeeList(
        {"SELECT COUNT(UserId) AS Cnt FROM sotrudniki WHERE UStatusId=:pUStatusId AND UShow=TRUE",
         "SELECT UserId, UFIO FROM sotrudniki WHERE UStatusId=:pUStatusId AND UShow=TRUE ORDER BY UFIO",
         {{"pUStatusId", int(UserStatus::Storekeeper)}},
         "{DAA05396-F574-499B-972A-97D7C9609628}",
         "{278E1235-C9A1-4759-9977-58EF5C5A953A}",
         "{D33F5E05-2C65-4DC9-A520-219D8A27145D}"},
        c.cbbKladovshik, c.cbbKladovshikId);
}

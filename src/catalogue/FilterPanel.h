#pragma once

#include "catalogue/FilterState.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;
class QWidget;

namespace Ui
{
class TFilterPanels;
}

// The main window's controls that the filter reads and drives besides its
// own panels.
struct FilterControls {
    QComboBox* cbbArticle = nullptr;
    QComboBox* cbbTip = nullptr;
    QAction* mniArticleSplit1 = nullptr;
    QAction* mniArticleSplit2 = nullptr;
    QAction* mniArticleSplit3 = nullptr;
    QAction* mniArticleHistori = nullptr;
    QAction* mniArticleHistori20 = nullptr;
    QAction* mniArticleHistori100 = nullptr;
    QAction* mniArticleHistori500 = nullptr;
    QCheckBox* chkKolvoBolshe0 = nullptr;
    QCheckBox* chkArhiv = nullptr;
    QComboBox* cbbOperator = nullptr;
    QComboBox* cbbOperatorId = nullptr;
    QComboBox* cbbKladovshik = nullptr;
    QComboBox* cbbKladovshikId = nullptr;
    QDateEdit* clndrpckrDateOt = nullptr;
    QDateEdit* clndrpckrDateDo = nullptr;
    QWidget* pnlToolAddEdit = nullptr;
    QWidget* filterArea = nullptr; // holds the panels; hidden while none is shown
};

// The filter panel of the catalogue: the article box, the type selector, the
// 34 filter panels, the stock-page boxes and the movement bar. A user's
// change ends in filterChanged(); changes made by the program run nothing.
class TFilterPanel : public QObject
{
    Q_OBJECT
public:
    TFilterPanel(const FilterControls& controls, QWidget* panelsParent, QObject* parent = nullptr);
    ~TFilterPanel() override;

    // The controls as a value; the page is the catalogue pages' to set.
    FilterState ReadState() const;

    void ClearFilterControls(bool clearArticle, bool resetType);
    void HideFilterPanels(bool clearArticle, bool resetType);
    void ShowFilterPanels(const QString& filters);
    void ShowAllFilters();
    QStringList ShownPanels() const; // names of the shown panels, top to bottom

    // Shows a tool's values in the article box and the panels (the inverse of
    // ReadState for them) as the program does: nothing runs.
    void LoadTool(const FilterState& tool);
    // Puts an article into the box as the program does: nothing runs.
    void SetArticle(const QString& article);

    // User commands.
    void TipChange();
    void FastButtonClick(const QObject* buttonOrItem);
    void ClearAll();
    void ArticleExit();
    void ArticleHistoriClick();
    // The article list from the history file while the history is on (empty
    // when it is off); the box keeps its text. Saving writes the list back.
    void LoadArticleHistory(const QString& fileName);
    void SaveArticleHistory(const QString& fileName) const;

    void LoadOperatorList();
    void LoadKladovshikList();

    static int PanelHeight(const QString& name);

signals:
    void filterChanged();   // run the catalogue query
    void toolInfoCleared(); // the information panel is to be emptied

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectTriggers();
    void setupControls();
    int historySize() const;
    bool setting(const char* key, bool def) const;

    FilterControls c;
    QWidget* FPanels;
    std::unique_ptr<Ui::TFilterPanels> ui;
};

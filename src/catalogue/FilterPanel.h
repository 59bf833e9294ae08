#pragma once

#include "catalogue/FilterState.h"
#include "catalogue/ToolFields.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class TConfig;
class Tdm1;

namespace Ui
{
class TFilterPanel;
class TFilterPanels;
} // namespace Ui

// The filter panel of the catalogue: the article box, the type selector, the
// 34 filter panels, and the bars the window places on its catalogue page (fast
// buttons, the stock-page boxes, the movement bar). A user's change ends in
// filterChanged(); changes made by the program run nothing.
// The 34 panels are built when first needed: none shows before a type is
// chosen, and building their controls is a good part of the program's start.
// Until then they read as empty.
class TFilterPanel : public QWidget
{
    Q_OBJECT
public:
    TFilterPanel(Tdm1& dm, const TConfig& config, QWidget* parent = nullptr);
    ~TFilterPanel() override;

    // The bars that stand elsewhere on the catalogue page.
    QWidget* FastButtonBar() const;
    QWidget* StockOptionsBar() const;
    QWidget* MovementBar() const;
    // The article items of the filter's pop-up menu: separator choice and history.
    QList<QAction*> ArticleMenuItems() const;
    // The widget holding the 34 parameter panels, built now if not yet.
    QWidget* ParameterPanels();

    // The controls as a value; the page and the edit mode are the window's to set.
    FilterState ReadState() const;
    int TypeIndex() const;

    void ClearFilterControls(bool clearArticle, bool resetType);
    void HideFilterPanels(bool clearArticle, bool resetType);
    void ShowFilterPanels(const QString& filters);
    void ShowAllFilters();

    // Shows a tool's values in the article box and the panels (the inverse of
    // ReadState for them) as the program does: nothing runs.
    void LoadTool(const FilterState& tool);
    // Puts an article into the box as the program does: nothing runs.
    void SetArticle(const QString& article);
    // Chooses a type in the selector as the program does: nothing runs.
    void SetTypeIndex(int index);
    // Lists archived and empty tools too (while a tool is edited).
    void ShowArchivedAndEmpty();
    // Chooses the employee in the movement bar's operator box.
    void SetOperator(int userId);
    void ShowFirstFastButtons();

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
    QList<QWidget*> fieldControls(const ToolField& field) const; // a choice's buttons
    Ui::TFilterPanels& panels();                                 // built on first call
    void buildPanels();
    void setupPanelControls();
    void connectPanelTriggers();
    void clearPanelControls();
    void hidePanels();
    void makeMovementBoxesEditable();
    void connectTriggers();
    void connectFastButtons();
    void setupControls();
    int historySize() const;
    bool setting(const char* key, bool def) const;

    Tdm1& FDm;
    const TConfig& FConfig;
    std::unique_ptr<Ui::TFilterPanel> ui;
    std::unique_ptr<Ui::TFilterPanels> p; // the 34 parameter panels; null until built
    QWidget* FPanels = nullptr;
    std::vector<QWidget*> FFieldControls; // by ToolFields(); none for a choice; empty until built
};

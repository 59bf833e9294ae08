#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class TConfig;
class TDbQuery;

namespace Ui
{
class TToolInfoPanel;
}

// The right panel of the catalogue: place and quantities of the current
// tool and its information as text or as a two-column table. Its controls
// are made when it is first shown or filled: a start shows no catalogue.
class TToolInfoPanel : public QWidget
{
    Q_OBJECT
public:
    // The settings give each tool type's information fields and the language.
    explicit TToolInfoPanel(const TConfig& config, QWidget* parent = nullptr);
    ~TToolInfoPanel() override;

    // Fills the panel from the query's current row (cleared first).
    void ShowToolInfo(const TDbQuery* query);
    void ClearToolInfo();

    // How many quantity rows show: 2 (new), 3 (workshop), 4 (regrinding) or 5 (all).
    void SetQuantityRows(int rows);
    void SetTextView(bool text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Ui::TToolInfoPanel& form(); // made on first call
    void applyQuantityRows();
    void applyTextView();

    const TConfig& FConfig;
    std::unique_ptr<Ui::TToolInfoPanel> ui;
    std::optional<int> FQuantityRows; // as last set, for controls made later
    std::optional<bool> FTextView;
};

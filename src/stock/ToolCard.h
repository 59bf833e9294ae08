#pragma once

#include <QWidget>

#include <memory>

class QMenu;
class TConfig;
class TDbQuery;

namespace Ui
{
class TToolCard;
}

// The tool card of the movement dialogs: the tool's storage place and its
// type's information fields, as text or as a two-column table. Each dialog
// keeps its own choice of view under its own settings section.
class TToolCard : public QWidget
{
    Q_OBJECT
public:
    TToolCard(TConfig& config, const QString& settingsSection, QWidget* parent = nullptr);
    ~TToolCard() override;

    // Applies the stored view (text by default), writing it back as a toggle does.
    void LoadView();
    bool TextView() const;
    void mniToolInfoViewTextClick();
    void mniToolInfoViewTableClick();

    // Fills the card from the query's current row. Throws on a failed field
    // read, so the dialog reports it under its own identifier.
    void ShowToolCard(const TDbQuery* query);
    // The same, a failed read reported under the dialog's identifier.
    void ShowToolCardOrReport(const TDbQuery* query, const QString& errorId);
    void Clear();

private:
    void applyView(bool text);
    void showMenu(const QPoint& position);

    std::unique_ptr<Ui::TToolCard> ui;
    TConfig& FConfig;
    QString FSection;
    QMenu* pmToolInfo;
};

#pragma once

#include "catalogue/FilterState.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;
class TCataloguePages;
class TConfig;
class TFilterPanel;
class Tdm1;

// Adding, copying, changing and deleting tools, with the filter panel as the
// input form while the edit bar is shown.
class TToolEditor : public QObject
{
    Q_OBJECT
public:
    // Finds its bar and the tool id box by name under the window.
    TToolEditor(QWidget& window, TFilterPanel* filter, TCataloguePages* pages, Tdm1& dm,
                const TConfig& config, QObject* parent = nullptr);

    // The edit bar is shown: the catalogue lists archived and empty tools too.
    bool Editing() const;

    void StartAdding();
    void StartChanging();
    void StartCopy();
    void Cancel();
    void Save(bool add);
    void DeleteTool();

    void LoadToolIntoFilter(qint64 toolId);
    // Writes the tool; returns its ToolId, or 0 when nothing was written.
    qint64 SaveTool(bool add);

signals:
    void queryRequested();
    // The delete refusal's offer: show the tool's rows on this page.
    void showOnPage(CatalogPage page);

private:
    void enterEditMode(bool add);

    TFilterPanel* FFilter;
    TCataloguePages* FPages;
    Tdm1& FDm;
    const TConfig& FConfig;
    QWidget* pnlToolAddEdit;
    QAbstractButton* btnToolAdd;
    QAbstractButton* btnToolEdit;
    QAbstractButton* btnToolAddEditCancel;
    QLineEdit* edtToolId;
};

#pragma once

#include "catalogue/FilterState.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class TCataloguePages;
class TFilterPanel;
class Tdm1;

// The main window's controls the editor works with.
struct ToolEditorControls {
    QWidget* pnlToolAddEdit = nullptr;
    QAbstractButton* btnToolAdd = nullptr;
    QAbstractButton* btnToolEdit = nullptr;
    QAbstractButton* btnToolAddEditCancel = nullptr;
    QLineEdit* edtToolId = nullptr;
    QComboBox* cbbArticle = nullptr;
    QComboBox* cbbTip = nullptr;
    QCheckBox* chkKolvoBolshe0 = nullptr;
    QCheckBox* chkArhiv = nullptr;
};

// Adding, copying, changing and deleting tools, with the filter panel as the
// input form while the edit bar is shown.
class TToolEditor : public QObject
{
    Q_OBJECT
public:
    TToolEditor(const ToolEditorControls& controls, TFilterPanel* filter, TCataloguePages* pages, Tdm1* dm,
                QObject* parent = nullptr);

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

    ToolEditorControls c;
    TFilterPanel* FFilter;
    TCataloguePages* FPages;
    Tdm1* FDm;
};

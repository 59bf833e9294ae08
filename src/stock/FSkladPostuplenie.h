#pragma once

#include "core/LazyForm.h"
#include "core/Messages.h"

#include <QDialog>

#include <memory>

class TConfig;
class Tdm1;

namespace Ui
{
class TfrmSkladPostuplenie;
}

// The receipt dialog: adds received tools to the stock page's current tool,
// or overwrites its five quantities (the storekeeper's correction), and
// edits its three stock levels.
class TfrmSkladPostuplenie : public QDialog
{
    Q_OBJECT
public:
    TfrmSkladPostuplenie(Tdm1& dm, TConfig& config, QWidget* parent = nullptr);
    ~TfrmSkladPostuplenie() override;

    int ToolId() const { return FToolId; }

    void chkSetValueClick();
    void btnAddClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool cbbLevelsKeyPress(QKeyEvent* key);
    void SaveLevels();
    void refreshStockPage();

    std::unique_ptr<Ui::TfrmSkladPostuplenie> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    int FToolId = 0;
    TMsg FMsg;
};

extern LazyForm<TfrmSkladPostuplenie> frmSkladPostuplenie; // made when first used

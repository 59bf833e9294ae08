#pragma once

#include "core/LazyForm.h"
#include "core/Messages.h"
#include "stock/StockMovements.h"

#include <QDialog>

#include <memory>

class TConfig;
class TToolCard;
class TUser;
class Tdm1;

namespace Ui
{
class TfrmPeretochkaVozvrat;
}

// The return from regrinding: closes, wholly or in part, the regrinding
// page's current row, returning the tools to the store or to scrap.
class TfrmPeretochkaVozvrat : public QDialog
{
    Q_OBJECT
public:
    TfrmPeretochkaVozvrat(Tdm1& dm, TConfig& config, const TUser& user, QWidget* parent = nullptr);
    ~TfrmPeretochkaVozvrat() override;

    void rbVernutClick();
    void rbSpisatClick();
    void btnVernutClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void applyTarget(RegrindingTarget target);

    std::unique_ptr<Ui::TfrmPeretochkaVozvrat> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    const TUser& FUser;
    TToolCard* FCard;
    int FPeretochkaId = 0;
    int FToolId = 0;
    TMsg FMsg;
};

extern LazyForm<TfrmPeretochkaVozvrat> frmPeretochkaVozvrat; // made when first used

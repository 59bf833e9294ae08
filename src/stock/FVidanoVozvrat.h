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
class TfrmVidanoVozvrat;
}

// The return dialog: closes, wholly or in part, the issued page's current
// issue row, returning the tools to the store, to regrinding or to scrap.
class TfrmVidanoVozvrat : public QDialog
{
    Q_OBJECT
public:
    TfrmVidanoVozvrat(Tdm1& dm, TConfig& config, const TUser& user, QWidget* parent = nullptr);
    ~TfrmVidanoVozvrat() override;

    void rbVernutClick();
    void rbVPeretochkuClick();
    void rbSpisatClick();
    void btnVernutClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void applyTarget(ReturnTarget target);
    ReturnTarget target() const;

    std::unique_ptr<Ui::TfrmVidanoVozvrat> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    const TUser& FUser;
    TToolCard* FCard;
    int FVidanoId = 0;
    int FToolId = 0;
    int FOperatorId = 0;
    TMsg FMsg;
};

extern LazyForm<TfrmVidanoVozvrat> frmVidanoVozvrat; // made when first used

#pragma once

#include "core/LazyForm.h"
#include "core/Messages.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QKeyEvent;
class TConfig;
class TToolCard;
class TUser;
class Tdm1;

namespace Ui
{
class TfrmSkladVidacha;
}

// The issue dialog: hands tools of the stock page's current tool to an
// employee, for a work place and a part; keeps the work places and parts
// typed in their list files.
class TfrmSkladVidacha : public QDialog
{
    Q_OBJECT
public:
    TfrmSkladVidacha(Tdm1& dm, TConfig& config, const TUser& user, QWidget* parent = nullptr);
    ~TfrmSkladVidacha() override;

    int ToolId() const { return FToolId; }

    void btnVidatClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    bool LoadEmployees();
    void clearTool();
    int SelectedEmployee() const;
    void keepTypedEntry(QComboBox* box, const QString& fileName, int limit, int minLength);

    std::unique_ptr<Ui::TfrmSkladVidacha> ui;
    Tdm1& FDm;
    TConfig& FConfig;
    const TUser& FUser;
    TToolCard* FCard;
    int FToolId = 0;
    TMsg FMsg;
};

extern LazyForm<TfrmSkladVidacha> frmSkladVidacha; // made when first used

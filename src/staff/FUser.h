#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class TfrmUser;
}

class TfrmUser : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUser(QWidget* parent = nullptr);
    ~TfrmUser() override;

private:
    std::unique_ptr<Ui::TfrmUser> ui;
};

extern TfrmUser* frmUser;

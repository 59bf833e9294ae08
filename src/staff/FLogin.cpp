/*
 * Runs the login dialog. Each show reads saved login=digest pairs from the config section into
 * FLogPass and the login box. Picking a saved login puts a mask into the password box and keeps
 * its digest in FPasswordMD5. Enter looks up the employee row in the shared query fdq1 with that
 * digest, or with one made from the typed password. On a match it fills the shared TUser, then
 * stores or drops this login's digest according to the checkbox. Every close, by accept or reject,
 * goes through done() and empties the lists and boxes.
 */
#include "staff/FLogin.h"

#include "ui_FLogin.h"

#include "catalogue/KeyFilters.h"
#include "core/Dialogs.h"
#include "core/LogError.h"
#include "core/TConfig.h"
#include "data/TUser.h"
#include "data/Tdm1.h"
#include "staff/EmployeeStatements.h"
#include "staff/TypedText.h"

LazyForm<TfrmLogin> frmLogin;

namespace
{
const QString kLoginPassword = QStringLiteral("LoginPassword");
const QString kMask = QStringLiteral("*****");
} // namespace

TfrmLogin::TfrmLogin(Tdm1& dm, TConfig& config, TUser& currentUser, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmLogin>()), FDm(dm), FConfig(config), FUser(currentUser)
{
    ui->setupUi(this);
    // No title-bar buttons: the dialog ends through its own buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The size is fixed at the layout's hint, grown to at least 249 by 148.
    setFixedSize(sizeHint().expandedTo(QSize(249, 148)));
    // Typing in the password box passes through FilterPasswordText, so a typed comma arrives as a
    // full stop.
    InstallTypedTextFilter(ui->edtPassword, &FilterPasswordText);
    connect(ui->cbbLogin, &QComboBox::editTextChanged, this, &TfrmLogin::cbbLoginChange);
    connect(ui->btnEnter, &QPushButton::clicked, this, &TfrmLogin::btnEnterClick);
    connect(ui->btnOtmena, &QPushButton::clicked, this, &TfrmLogin::btnOtmenaClick);
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmLogin::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmLogin::clearInputs()
{
    ui->cbbLogin->setEditText(QString());
    ui->edtPassword->clear();
    FPasswordMD5.clear();
}

void TfrmLogin::FormShow()
{
    FUser.Clear();
    FLogPass.clear();
    ui->cbbLogin->clear();
    try {
        // Each entry is split at its first '=': for "ivanov=abc" the key is "ivanov" and the
        // digest is "abc". A digest that itself holds '=' is kept whole, because section(…, 1)
        // runs to the end.
        QStringList pairs = FConfig.Ini()->readSectionValues(kLoginPassword);
        pairs.sort(Qt::CaseInsensitive);
        QStringList logins;
        for (const QString& pair : pairs) {
            const QString login = pair.section(QLatin1Char('='), 0, 0);
            FLogPass.setValue(login, pair.section(QLatin1Char('='), 1));
            logins << login.trimmed();
        }
        // The list is sorted again after trimming, so the order follows the trimmed names the user
        // sees.
        logins.sort(Qt::CaseInsensitive);
        ui->cbbLogin->addItems(logins);
    } catch (...) {
        // Any failure while reading is logged, and the dialog still opens with whatever logins
        // were added.
        LogError(QStringLiteral("{19B083AB-54EA-406F-98EF-19C930F880C3}"), true);
    }
    clearInputs();
    ui->chkSaveLogPass->setChecked(
        FConfig.Ini()->readBool(QStringLiteral("FLogin"), QStringLiteral("SaveLoginPassword"), false));
    ui->cbbLogin->setFocus();
}

void TfrmLogin::cbbLoginChange()
{
    const QString digest = FLogPass.value(ui->cbbLogin->currentText().trimmed());
    // A typed name with no saved digest leaves the password box as the user typed it.
    if (digest.isEmpty())
        return;
    ui->edtPassword->setText(kMask);
    FPasswordMD5 = digest.trimmed();
    ui->btnEnter->setFocus();
}

void TfrmLogin::btnEnterClick()
{
    const QString login = ui->cbbLogin->currentText().trimmed();
    const QString password = ui->edtPassword->text().trimmed();
    // Both lengths are counted after trimming. The mask has five characters, so a remembered login
    // always passes this check.
    if (login.size() < 3 || password.size() < 3) {
        ShowMessage(Msg(QStringLiteral("Логин и Пароль минимум 3 символа."),
                        QStringLiteral("Login and Password are at least 3 characters long.")));
        return;
    }
    // The stored digest is reused only while the box still shows exactly the mask. Any edit to the
    // box makes the digest come from PasswordDigest of the typed text.
    const QString digest =
        (password == kMask && !FPasswordMD5.isEmpty()) ? FPasswordMD5 : PasswordDigest(password);
    TDbQuery& q = FDm.fdq1;
    try {
        OpenLoginRow(q, login, digest);
        // The boxes and the kept digest are emptied before the result is known, so a failed
        // attempt leaves both boxes blank.
        clearInputs();
        if (q.isEmpty()) {
            FUser.Clear();
            q.close();
            ShowMessage(Msg(QStringLiteral("Неверный Логин или Пароль."),
                            QStringLiteral("Invalid Username or Password.")));
            return;
        }
        FUser.SetUser(&q);
        IniFile& ini = *FConfig.Ini();
        ini.writeBool(QStringLiteral("FLogin"), QStringLiteral("SaveLoginPassword"),
                      ui->chkSaveLogPass->isChecked());
        // The administrator's digest is never remembered. An unchecked box also removes any digest
        // saved earlier for this login.
        if (ui->chkSaveLogPass->isChecked() && !FUser.IsAdministrator())
            ini.writeString(kLoginPassword, FUser.Login(), digest);
        else
            ini.deleteKey(kLoginPassword, FUser.Login());
        q.close();
        accept();
    } catch (...) {
        q.close();
        LogError(QStringLiteral("{600DA854-E501-48E4-A019-0ACD5653D119}"), true);
    }
}

void TfrmLogin::btnOtmenaClick()
{
    reject();
}

void TfrmLogin::FormClose()
{
    FLogPass.clear();
    ui->cbbLogin->clear();
    clearInputs();
}

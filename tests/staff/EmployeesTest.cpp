/*
 * Drives the employees page and its editor dialog through real widgets over a demo database, and
 * checks both what is shown and the rows stored. The fixture builds the program objects and opens
 * the database. It gives the page two pop-up menus whose actions are found by object name, then
 * logs in as the administrator; tests log in as other users by selecting their sotrudniki row.
 * withEditor runs a command that opens the modal editor, acts inside the dialog's event loop
 * through a zero-delay timer, and cancels the dialog afterwards. Message boxes go through scripted
 * dialogs: answers are queued in advance and texts recorded.
 */
#include "CollectedWarnings.h"
#include "Fixtures.h"
#include "FoundWidgets.h"
#include "QtPrinters.h"

#include "catalogue/DbGridModel.h"
#include "core/DisplayText.h"
#include "core/ListFiles.h"
#include "data/TUser.h"
#include "staff/EmployeesPage.h"
#include "staff/FUser.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <tuple>

namespace
{

const QString kVolkov = QStringLiteral("Волков Николай Андреевич");
const QString kKozlov = QStringLiteral("Козлов Виктор Павлович");
const QString kAdminName = QStringLiteral("Администратор");

// Types text key by key as a keyboard would (QTest::keyClicks knows Latin-1 only).
void typeText(QWidget* target, const QString& text)
{
    // Each character goes as its own press and release carrying only text, so a per-keystroke
    // filter sees the characters one at a time.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The editor's boxes and buttons, found by object name.
struct EditorBoxes {
    // The pointers belong to the editor and are valid only while it exists.
    explicit EditorBoxes(const QObject& editor)
        : edtUFIO(FoundChild<QLineEdit>(editor, "edtUFIO")),
          edtUTabNomer(FoundChild<QLineEdit>(editor, "edtUTabNomer")),
          cbbUPosition(FoundChild<QComboBox>(editor, "cbbUPosition")),
          cbbUWorkPlace(FoundChild<QComboBox>(editor, "cbbUWorkPlace")),
          cbbUStatus(FoundChild<QComboBox>(editor, "cbbUStatus")),
          edtULogin(FoundChild<QLineEdit>(editor, "edtULogin")),
          edtUPassword(FoundChild<QLineEdit>(editor, "edtUPassword")),
          btnAdd(FoundChild<QPushButton>(editor, "btnAdd")),
          btnEdit(FoundChild<QPushButton>(editor, "btnEdit"))
    {
    }
    QLineEdit* edtUFIO;
    QLineEdit* edtUTabNomer;
    QComboBox* cbbUPosition;
    QComboBox* cbbUWorkPlace;
    QComboBox* cbbUStatus;
    QLineEdit* edtULogin;
    QLineEdit* edtUPassword;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
};

// The page's search box, grids and details, found by object name.
struct PageWidgets {
    // Looked up when a page is built; makePage creates a fresh set for each new page.
    explicit PageWidgets(const QObject& page)
        : edtPoisk(FoundChild<QLineEdit>(page, "edtPoisk")),
          dbgrdhUsers(FoundChild<QTableView>(page, "dbgrdhUsers")),
          dbgrdhUserTools(FoundChild<QTableView>(page, "dbgrdhUserTools")),
          mmoUserInfo(FoundChild<QPlainTextEdit>(page, "mmoUserInfo")),
          lstUserInfo(FoundChild<QTreeWidget>(page, "lstUserInfo"))
    {
    }
    QLineEdit* edtPoisk;
    QTableView* dbgrdhUsers;
    QTableView* dbgrdhUserTools;
    QPlainTextEdit* mmoUserInfo;
    QTreeWidget* lstUserInfo;
};

// The employees page over a demo database (the administrator and a dozen
// employees), with the pop-up menus the main window would give it.
class EmployeesTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // Order matters: the database and program objects exist before the file is opened, and the
        // menus hold their actions before the page is built on them. The login comes last.
        ProgramFolderTest::SetUp();
        createDatabase(20);
        createProgramObjects();
        dm1->fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), false);
        // The page receives these menus; object names let action() and the page find each item.
        for (const char* name : {"mniUserAdd", "mniUserEdit", "mniUserDelete"})
            pmUsers.addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        // The two view items are checkable so the checked one can mark which information view is
        // on.
        for (const char* name : {"mniUserInfoViewText", "mniUserInfoViewTable"}) {
            QAction* item = pmUserInfo.addAction(QString::fromLatin1(name));
            item->setObjectName(QString::fromLatin1(name));
            item->setCheckable(true);
        }
        makePage();
        loginAs(QStringLiteral("admin"));
    }
    void TearDown() override
    {
        // The page is built on dm1, Config and CurrentUser, so it is freed before the base
        // teardown runs.
        page.reset();
        ProgramFolderTest::TearDown();
    }

    void makePage()
    {
        // Built after the menus and shown at a fixed size, so the rects of rows and titles are on
        // screen for the mouse clicks.
        page = std::make_unique<TEmployeesPage>(*dm1, *Config, *CurrentUser, &pmUsers, &pmUserInfo);
        widgets = std::make_unique<PageWidgets>(*page);
        page->resize(1500, 700);
        page->show();
    }
    PageWidgets& ui() { return *widgets; }
    // The cast relies on the grid's model being a DbGridModel.
    DbGridModel* users() { return static_cast<DbGridModel*>(ui().dbgrdhUsers->model()); }
    QAction* action(const char* name) { return pmUsers.findChild<QAction*>(QString::fromLatin1(name)); }

    // Makes the first matching row the current user. An empty result fails the test with the
    // condition in the message.
    void loginWhere(const QString& condition)
    {
        TDbQuery q(&dm1->fdCon1);
        q.setSql(QStringLiteral("SELECT * FROM sotrudniki WHERE ") + condition);
        q.open();
        ASSERT_FALSE(q.isEmpty()) << condition.toStdString();
        CurrentUser->SetUser(&q);
    }
    void loginAs(const QString& login) { loginWhere(QStringLiteral("ULogin='%1'").arg(login)); }

    void exec(const QString& sql)
    {
        dm1->fdc1.setSql(sql);
        dm1->fdc1.execSql();
    }
    QVariant scalar(const QString& sql)
    {
        TDbQuery q(&dm1->fdCon1);
        q.setSql(sql);
        q.open();
        // Returns an invalid QVariant when the query has no row; tests use that to check that a
        // row is absent.
        return q.isEmpty() ? QVariant() : q.valueAt(0, 0);
    }
    int userId(const QString& fio)
    {
        // A name not found gives an invalid QVariant and so an id of 0.
        return scalar(QStringLiteral("SELECT UserId FROM sotrudniki WHERE UFIO='%1'").arg(fio)).toInt();
    }

    void search(const QString& text)
    {
        ui().edtPoisk->setText(text);
        // Setting an unchanged text emits no change, so the search is run directly.
        page->SearchUsers(); // also when the text did not change
    }
    QStringList listed()
    {
        QStringList names;
        // Names are read from the model in row order, so they reflect any sorting.
        const int column = users()->columnOf(QStringLiteral("UFIO"));
        for (int row = 0; row < users()->rowCount(); ++row)
            names << users()->index(row, column).data().toString();
        return names;
    }
    QModelIndex cell(const QString& fio)
    {
        // An employee who is not listed gives -1 and so an invalid index.
        const int row = int(listed().indexOf(fio));
        return row < 0 ? QModelIndex() : users()->index(row, users()->columnOf(QStringLiteral("UFIO")));
    }
    void click(const QString& fio)
    {
        const QModelIndex index = cell(fio);
        ASSERT_TRUE(index.isValid()) << fio.toStdString();
        // A real click on the row's centre lets the view select it as a user's click would.
        QTest::mouseClick(ui().dbgrdhUsers->viewport(), Qt::LeftButton, {},
                          ui().dbgrdhUsers->visualRect(index).center());
    }
    // Reads the data module's dataset at its current record, not the view's current index, so
    // tests can check both.
    QString currentName() { return dm1->fdqUsersByFilter.asString(QStringLiteral("UFIO")); }
    static QStringList visibleTitles(QTableView* grid)
    {
        QStringList titles;
        QHeaderView* header = grid->horizontalHeader();
        // Walks visual positions so the titles come in on-screen order, leaving out hidden
        // columns.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!grid->isColumnHidden(logical))
                titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return titles;
    }

    // Opens the editor through a command and runs body while it is shown;
    // a dialog left open is cancelled so the test never waits.
    void withEditor(const std::function<void()>& command,
                    const std::function<void(TfrmUser&, EditorBoxes&)>& body)
    {
        // A timer of this scope: when the command opens no dialog, it never fires.
        QTimer timer;
        timer.setSingleShot(true);
        bool shown = false;
        // Runs once the modal editor's event loop processes events. If frmUser is absent or not
        // visible, body is skipped and shown stays false.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            shown = frmUser && frmUser->isVisible();
            if (shown) {
                EditorBoxes boxes(*frmUser);
                body(*frmUser, boxes);
            }
            // The body may already have closed the dialog by saving. Only a dialog still open is
            // rejected, which lets command return.
            if (frmUser && frmUser->isVisible())
                frmUser->reject();
        });
        timer.start(0);
        // Blocks while the editor is modal, and returns after the timer's handler rejected it or
        // it closed itself.
        command();
        EXPECT_TRUE(shown) << "the editor did not open";
    }
    static void fill(EditorBoxes& f, const QString& fio, const QString& login, const QString& password)
    {
        f.edtUFIO->setText(fio);
        f.edtULogin->setText(login);
        f.edtUPassword->setText(password);
    }

    QMenu pmUsers;
    QMenu pmUserInfo;
    std::unique_ptr<TEmployeesPage> page;
    std::unique_ptr<PageWidgets> widgets;
};

TEST_F(EmployeesTest, EditorChecksKeepTheDialogOpenUntilAllPass)
{
    search(QString());
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM sotrudniki")).toInt();
    struct Case {
        const char* fio;
        const char* login;
        const char* password;
        const char* message;
    };
    // Each case leaves exactly one message box, and the first failing check decides which: a
    // two-letter name is refused before the login is looked at. " MOROZOVA " clashes with an
    // existing login despite the spaces and letter case.
    const Case cases[] = {
        {"Ив", "", "", "Ф.И.О. минимум 3 символа."},
        {"Ивн", "ab", "abc", "Логин и пароль минимум 3 символа."},
        {"Ивн", "abc", "", "Логин и пароль минимум 3 символа."},
        {"Ивн", "", "abc", "Логин и пароль минимум 3 символа."},
        {"Ивн", " MOROZOVA ", "12345", "Такой логин уже существует. Выберите другой логин."},
        // Pasted text skips the typing filter; the whole text is checked on save.
        {"Ивн", "evil\r\n[Settings]\r\nLanguage=1", "abc",
         "Недопустимые символы в поле «Логин». Допустимы буквы, цифры, пробел, «-», «.» и «_»."},
        {"Ивн", "tab\tlogin", "abc",
         "Недопустимые символы в поле «Логин». Допустимы буквы, цифры, пробел, «-», «.» и «_»."},
        {"<b>Ивн</b>", "", "",
         "Недопустимые символы в поле «Ф.И.О». Допустимы буквы, цифры, пробел, «-», «.» и «_»."},
        // Neither login nor password passes the checks and reaches the question.
        {"Ивн", "", "", "Добавить сотрудника?\r\nФ.И.О.: Ивн\r\nТаб. номер: \r\nСтатус: Оператор"},
    };
    withEditor([&] { action("mniUserAdd")->trigger(); },
               [&](TfrmUser& editor, EditorBoxes& f) {
                   for (const Case& c : cases) {
                       SCOPED_TRACE(c.message);
                       // The boxes are cleared and the answer queue refilled on every round, so
                       // each case checks its own single box and a question, if reached, gets No.
                       dialogs.boxes.clear();
                       dialogs.answers = {false}; // No to the question
                       fill(f, QString::fromUtf8(c.fio), QString::fromUtf8(c.login),
                            QString::fromUtf8(c.password));
                       f.btnAdd->click();
                       EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
                       EXPECT_TRUE(editor.isVisible());
                   }
               });
    // No case saved a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sotrudniki")).toInt(), before);
}

TEST_F(EmployeesTest, StorekeeperAddsAnEmployeeWhoIsThenCurrentOnThePage)
{
    // With the clock fixed, the creation time stored for the new row is known in advance.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 15, 0)));
    loginAs(QStringLiteral("morozova"));
    search(QString());
    withEditor([&] { action("mniUserAdd")->trigger(); },
               [&](TfrmUser& editor, EditorBoxes& f) {
                   EXPECT_EQ(editor.windowTitle(), QStringLiteral("Добавить сотрудника"));
                   EXPECT_TRUE(f.btnAdd->isVisible());
                   EXPECT_FALSE(f.btnEdit->isVisible());
                   // The spaces around the name are trimmed both in the question and in the stored
                   // row.
                   fill(f, QStringLiteral(" Орлов Олег "), QStringLiteral("orlov"), QStringLiteral("pass1"));
                   f.edtUTabNomer->setText(QStringLiteral("4001"));
                   f.cbbUPosition->setEditText(QStringLiteral("Сварщик"));
                   f.cbbUWorkPlace->setEditText(QStringLiteral("Участок сварки"));
                   // Index 2 is stored as UStatusId 2 with the status text asserted below.
                   f.cbbUStatus->setCurrentIndex(2);
                   f.btnAdd->click();
                   EXPECT_FALSE(editor.isVisible());
               });
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Добавить сотрудника?\r\nФ.И.О.: Орлов Олег\r\nТаб. номер: 4001\r\n"
                                         "Статус: Технолог")});
    TDbQuery row(&dm1->fdCon1);
    row.setSql(QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin='orlov'"));
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.asString(QStringLiteral("UFIO")), QStringLiteral("Орлов Олег"));
    EXPECT_EQ(row.asString(QStringLiteral("UWorkPlace")), QStringLiteral("Участок сварки"));
    EXPECT_EQ(row.asInteger(QStringLiteral("UStatusId")), 2);
    EXPECT_EQ(row.asString(QStringLiteral("UStatus")), QStringLiteral("Технолог"));
    EXPECT_EQ(row.asString(QStringLiteral("UPasswordMD5")), PasswordDigest(QStringLiteral("pass1")));
    EXPECT_EQ(row.asDateTime(QStringLiteral("UDateCreation")),
              QDateTime(QDate(2026, 3, 10), QTime(9, 15, 0)));
    EXPECT_TRUE(row.asBoolean(QStringLiteral("UShow")));
    // After a successful add, the editor's UserId holds the new row's id and its mode is empty.
    EXPECT_EQ(frmUser->UserId(), row.asInteger(QStringLiteral("UserId")));
    EXPECT_EQ(frmUser->Mode(), QString());

    // The grid shows the new row as current, with its details.
    EXPECT_EQ(currentName(), QStringLiteral("Орлов Олег"));
    // The new row is current both in the dataset and in the view, and its details are shown.
    EXPECT_EQ(ui().dbgrdhUsers->currentIndex().row(), listed().indexOf(QStringLiteral("Орлов Олег")));
    EXPECT_TRUE(ui().mmoUserInfo->toPlainText().startsWith(QStringLiteral("Ф.И.О.: Орлов Олег\n")));
    // The new position is offered from now on.
    EXPECT_TRUE(LoadListFile(Config->PositionFileName()).contains(QStringLiteral("Сварщик")));
}

TEST_F(EmployeesTest, AnEmployeeWithoutPasswordGetsTheDigestTheLoginComputes)
{
    loginAs(QStringLiteral("morozova"));
    search(QString());
    // Yes to the question, so the employee with neither login nor password is saved.
    dialogs.answers = {true};
    withEditor([&] { action("mniUserAdd")->trigger(); },
               [&](TfrmUser&, EditorBoxes& f) {
                   fill(f, QStringLiteral("Без Пароля"), QString(), QString());
                   f.btnAdd->click();
               });
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT UPasswordMD5 FROM sotrudniki WHERE UFIO='Без Пароля'")).toString(),
        PasswordDigest(QString()));
    // The digest of an empty password is pinned to a fixed value, so any change in PasswordDigest
    // shows up here.
    EXPECT_EQ(PasswordDigest(QString()), QStringLiteral("d47674ac2c7e54972b55dccb0338e717"));
}

TEST_F(EmployeesTest, AFailedSaveIsReportedAndKeepsTheDialogOpen)
{
    // The trigger makes every insert into sotrudniki fail with the message 'full'.
    exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON sotrudniki BEGIN SELECT RAISE(ABORT, 'full'); END"));
    search(QString());
    withEditor([&] { action("mniUserAdd")->trigger(); },
               [&](TfrmUser& editor, EditorBoxes& f) {
                   fill(f, QStringLiteral("Орлов Олег"), QString(), QString());
                   f.cbbUPosition->setEditText(QStringLiteral("Сварщик"));
                   f.btnAdd->click();
                   EXPECT_TRUE(editor.isVisible());
               });
    // First the confirmation question, then the error box, which shows only the error identifier.
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("{81025701-4D18-4BE5-A278-5A0DD6868458}"));
    // The box stays as it is; the log line carries the engine's words.
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{81025701-4D18-4BE5-A278-5A0DD6868458} - full")));
    // UserId stays 0, and the typed position is not written when the insert fails.
    EXPECT_EQ(frmUser->UserId(), 0);
    EXPECT_FALSE(QFile::exists(Config->PositionFileName())); // nothing was saved
}

TEST_F(EmployeesTest, OnlyStorekeepersAndTheAdministratorMayAdd)
{
    // A technologist and an operator. The add handler is called directly: the editor still opens,
    // and the refusal comes when Add is pressed.
    const std::pair<QString, const char*> users[] = {
        {QStringLiteral("ULogin='lebedev'"), "technologist"},
        {QStringLiteral("UFIO='%1'").arg(kKozlov), "operator"},
    };
    for (const auto& [condition, who] : users) {
        SCOPED_TRACE(who);
        loginWhere(condition);
        search(QString());
        // The boxes are cleared per user so each round checks only its own refusal.
        dialogs.boxes.clear();
        withEditor([&] { page->mniUserAddClick(); },
                   [&](TfrmUser&, EditorBoxes& f) {
                       fill(f, QStringLiteral("Новый Сотрудник"), QString(), QString());
                       f.btnAdd->click();
                   });
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Только Кладовщик может добавлять сотрудников.")});
        EXPECT_FALSE(
            scalar(QStringLiteral("SELECT UserId FROM sotrudniki WHERE UFIO='Новый Сотрудник'")).isValid());
    }
}

TEST_F(EmployeesTest, EditingKeepsTheOwnLoginAndRefusesAnothers)
{
    search(QString());
    click(kVolkov);
    withEditor([&] { action("mniUserEdit")->trigger(); },
               [&](TfrmUser& editor, EditorBoxes& f) {
                   EXPECT_EQ(editor.windowTitle(), QStringLiteral("Изменить данные"));
                   EXPECT_TRUE(f.btnEdit->isVisible());
                   EXPECT_FALSE(f.btnAdd->isVisible());
                   EXPECT_EQ(f.edtULogin->text(), QStringLiteral("volkov"));
                   EXPECT_EQ(f.cbbUStatus->currentIndex(), 1);
                   // A login differing only in letter case from another employee's is refused, and
                   // the dialog stays open.
                   f.edtULogin->setText(QStringLiteral("Morozova"));
                   f.btnEdit->click();
                   EXPECT_TRUE(editor.isVisible());
                   // Going back to the employee's own login passes the uniqueness check.
                   f.edtULogin->setText(QStringLiteral("volkov"));
                   f.edtUFIO->setText(QStringLiteral("Аристов Николай Андреевич")); // moves up the list
                   f.cbbUPosition->setEditText(QStringLiteral("Старший кладовщик"));
                   f.btnEdit->click();
               });
    // The confirmation lists every field, the password included.
    EXPECT_EQ(
        dialogs.texts(),
        (QStringList{QStringLiteral("Такой логин уже существует. Выберите другой логин."),
                     QStringLiteral("Подтвердите новые данные?\r\nФ.И.О.: Аристов Николай Андреевич\r\n"
                                    "Таб. номер: 2002\r\nДолжность: Старший кладовщик\r\nМесто работы: "
                                    "Инструментальная кладовая\r\nСтатус: Кладовщик\r\nЛогин: volkov\r\n"
                                    "Пароль: sklad")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UPosition FROM sotrudniki WHERE ULogin='volkov'")).toString(),
              QStringLiteral("Старший кладовщик"));
    EXPECT_EQ(currentName(), QStringLiteral("Аристов Николай Андреевич"));
    // The renamed row sorts to a new position and stays current there.
    EXPECT_EQ(ui().dbgrdhUsers->currentIndex().row(),
              listed().indexOf(QStringLiteral("Аристов Николай Андреевич")));
}

TEST_F(EmployeesTest, TheAdministratorsRowChangesOnlyItsPassword)
{
    // Text that matches nobody leaves only the administrator's own row, which the administrator
    // sees whatever the search text.
    search(QStringLiteral("no such employee"));
    ASSERT_EQ(listed(), QStringList{kAdminName});
    withEditor([&] { page->mniUserEditClick(); },
               [&](TfrmUser&, EditorBoxes& f) {
                   // For the administrator's row the name box shows the login. The status box has
                   // no selection and shows the administrator title only as a placeholder.
                   EXPECT_EQ(f.edtUFIO->text(), QStringLiteral("admin"));
                   EXPECT_EQ(f.edtULogin->text(), QStringLiteral("admin"));
                   EXPECT_EQ(f.cbbUStatus->currentIndex(), -1);
                   EXPECT_EQ(f.cbbUStatus->placeholderText(), kAdminName);
                   for (QWidget* box :
                        std::initializer_list<QWidget*>{f.edtUFIO, f.edtUTabNomer, f.cbbUPosition,
                                                        f.cbbUWorkPlace, f.cbbUStatus, f.edtULogin})
                       EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
                   EXPECT_TRUE(f.edtUPassword->isEnabled());
                   f.edtUPassword->setText(QStringLiteral("secret7"));
                   f.btnEdit->click();
               });
    // Only the confirmation box appears.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(
        dialogs.boxes[0].text.contains(QStringLiteral("\r\nСтатус: Администратор\r\nЛогин: admin\r\n")));
    TDbQuery row(&dm1->fdCon1);
    row.setSql(QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin='admin'"));
    row.open();
    // Name, status id and status text stay as stored; only the plain password and its digest
    // change.
    EXPECT_EQ(row.asString(QStringLiteral("UFIO")), kAdminName);
    EXPECT_EQ(row.asInteger(QStringLiteral("UStatusId")), 1);
    EXPECT_EQ(row.asString(QStringLiteral("UStatus")), QStringLiteral("Кладовщик"));
    EXPECT_EQ(row.asString(QStringLiteral("UPassword")), QStringLiteral("secret7"));
    EXPECT_EQ(row.asString(QStringLiteral("UPasswordMD5")), PasswordDigest(QStringLiteral("secret7")));
}

// Anyone may double-click a row, but only those who may change it see its
// password or can save it: otherwise any login could take over another's.
TEST_F(EmployeesTest, WithoutTheRightTheEditorShowsTheRowReadOnly)
{
    // Each case pairs a login with a row that login may not change, and gives the refusal
    // expected.
    const std::tuple<const char*, QString, QString> cases[] = {
        // a technologist on a storekeeper's row
        {"lebedev", kVolkov, QStringLiteral("Только Кладовщик может изменять данные сотрудников.")},
        // a storekeeper on the administrator's row
        {"morozova", kAdminName,
         QStringLiteral("Данные администратора может изменить только Администратор.")},
    };
    for (const auto& [login, row, refusal] : cases) {
        SCOPED_TRACE(login);
        loginAs(QString::fromLatin1(login));
        search(QString());
        const QString before =
            scalar(QStringLiteral("SELECT UPassword FROM sotrudniki WHERE UFIO='%1'").arg(row)).toString();
        dialogs.boxes.clear();
        withEditor(
            [&] {
                const QModelIndex index = cell(row);
                ASSERT_TRUE(index.isValid());
                // A double click as the mouse delivers it: press, release, double click.
                const QPoint centre = ui().dbgrdhUsers->visualRect(index).center();
                QTest::mouseClick(ui().dbgrdhUsers->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseDClick(ui().dbgrdhUsers->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseRelease(ui().dbgrdhUsers->viewport(), Qt::LeftButton, {}, centre);
            },
            [&](TfrmUser&, EditorBoxes& f) {
                // The password box is empty, and both it and the save button are disabled.
                EXPECT_EQ(f.edtUPassword->text(), QString());
                EXPECT_FALSE(f.edtUPassword->isEnabled());
                EXPECT_FALSE(f.btnEdit->isEnabled());
                f.edtUPassword->setText(QStringLiteral("taken1"));
                emit f.btnEdit->clicked(); // even when the save is forced
            });
        // The forced save brings only the refusal, and the stored password is unchanged.
        EXPECT_EQ(dialogs.texts(), QStringList{refusal});
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT UPassword FROM sotrudniki WHERE UFIO='%1'").arg(row)).toString(),
            before);
    }
}

TEST_F(EmployeesTest, WithNoRowListedTheEditorReportsAndCloses)
{
    loginAs(QStringLiteral("morozova"));
    search(QStringLiteral("no such employee"));
    ASSERT_EQ(users()->rowCount(), 0);
    // If the editor stays open despite the empty grid, it is rejected after 2000 ms.
    QTimer::singleShot(2000, page.get(), [] {
        if (frmUser && frmUser->isVisible())
            frmUser->reject(); // fails the test below rather than hanging it
    });
    page->mniUserAddClick();
    // With no row listed, the editor fails to set up. The box shows the error identifier with the
    // set-up message, and the identifier is logged.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "{0E1383BF-E936-43D0-9DB6-E831F9466B1C}\r\nОшибка инициализации формы.")});
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{0E1383BF-E936-43D0-9DB6-E831F9466B1C}")));
    // The editor ends rejected, with no id.
    EXPECT_EQ(frmUser->result(), QDialog::Rejected);
    EXPECT_EQ(frmUser->UserId(), 0);
}

TEST_F(EmployeesTest, AnswerNoKeepsTheDialogAndRemembersTypedPlaces)
{
    QStringList positions;
    // Three-digit numbers make the text order match the numeric order.
    for (int i = 1; i <= 105; ++i)
        positions << QStringLiteral("Должность %1").arg(i, 3, 10, QLatin1Char('0'));
    ASSERT_TRUE(SaveListFile(Config->PositionFileName(), positions));
    search(QString());
    dialogs.answers = {false};
    withEditor([&] { action("mniUserAdd")->trigger(); },
               [&](TfrmUser& editor, EditorBoxes& f) {
                   // All 105 stored positions are offered.
                   EXPECT_EQ(f.cbbUPosition->count(), 105);
                   fill(f, QStringLiteral("Орлов Олег"), QString(), QString());
                   f.cbbUPosition->setEditText(QStringLiteral("Сварщик"));
                   f.cbbUWorkPlace->setEditText(QStringLiteral("Ц1")); // too short to remember
                   f.btnAdd->click();
                   EXPECT_TRUE(editor.isVisible());
                   EXPECT_EQ(f.cbbUPosition->currentText(), QStringLiteral("Сварщик"));
               });
    // Answering No still stores the typed position. With 105 old entries plus the new one the list
    // is cut to 101: the oldest five, 001 to 005, are dropped and the new entry is appended.
    const QStringList saved = LoadListFile(Config->PositionFileName());
    ASSERT_EQ(saved.size(), 101);
    EXPECT_EQ(saved.first(), QStringLiteral("Должность 006"));
    EXPECT_EQ(saved.last(), QStringLiteral("Сварщик"));
    // The two-character workplace is not stored, so no workplace file is created.
    EXPECT_FALSE(QFile::exists(Config->WorkPlaceFileName()));
}

class EmployeeTextFilterTest : public ProgramFolderTest
{
};

TEST_F(EmployeeTextFilterTest, TypedCharactersAreFilteredPerBox)
{
    createProgramObjects();
    // The editor is built directly, outside any page, to test only its key filters.
    TfrmUser editor(*dm1, *Config, *CurrentUser);
    EditorBoxes f(editor);
    typeText(f.edtUFIO, QStringLiteral("Иванов,И! (x)_1-2"));
    // In the name box the comma became a dot, and '!' and the brackets were dropped. Letters,
    // digits, the space, '_' and '-' passed unchanged.
    EXPECT_EQ(f.edtUFIO->text(), QStringLiteral("Иванов.И x_1-2"));
    typeText(f.cbbUPosition, QStringLiteral("Токарь,5р'"));
    // The position box filters the same way: the comma becomes a dot and the apostrophe is
    // dropped.
    EXPECT_EQ(f.cbbUPosition->currentText(), QStringLiteral("Токарь.5р"));
    QTest::keyClick(f.edtUFIO, Qt::Key_Backspace);
    // Backspace still edits and removes the last character.
    EXPECT_EQ(f.edtUFIO->text(), QStringLiteral("Иванов.И x_1-"));
    f.cbbUStatus->setCurrentIndex(0);
    typeText(f.cbbUStatus, QStringLiteral("Т"));
    // Typed text does not change the status selection.
    EXPECT_EQ(f.cbbUStatus->currentIndex(), 0);
}

TEST_F(EmployeesTest, SearchMatchesFourColumnsAndHonoursUShow)
{
    // This hidden employee must not be found by the storekeeper's searches below.
    exec(QStringLiteral("UPDATE sotrudniki SET UShow=FALSE WHERE UFIO='%1'").arg(kKozlov));
    struct Case {
        const char* login;
        const char* text;
        QStringList names;
    };
    // Matching ignores letter case and the spaces around the text. The hidden row is found by
    // nobody, while the administrator's row heads every result the administrator gets, whatever
    // the text.
    const Case cases[] = {
        {"morozova", "1084", {"Новиков Павел Сергеевич"}},
        {"morozova", "ТОКАР", {"Кузнецов Андрей Викторович", "Сидоров Михаил Иванович"}},
        {"morozova", " техбюро ", {"Лебедев Артем Игоревич"}},
        {"morozova", "Haas", {"Петров Алексей Николаевич"}},
        {"morozova", "Козлов", {}},
        {"morozova", "Админ", {kAdminName}},
        {"admin", "Козлов", {kAdminName}},
        {"admin", "1084", {kAdminName, "Новиков Павел Сергеевич"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " / " + c.text);
        loginAs(QString::fromLatin1(c.login));
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(listed(), c.names);
    }

    loginAs(QStringLiteral("morozova"));
    search(QString());
    // Twelve rows, sorted by name.
    EXPECT_EQ(listed().size(), 12); // everyone shown: the administrator and eleven employees
    QStringList sorted = listed();
    sorted.sort();
    EXPECT_EQ(listed(), sorted);
    // Only these five columns are visible, in this order.
    EXPECT_EQ(visibleTitles(ui().dbgrdhUsers),
              (QStringList{"Ф.И.О.", "Таб. номер", "Должность", "Статус", "Место работы"}));

    // Hidden from the list, the administrator still sees their own row; nobody else does.
    exec(QStringLiteral("UPDATE sotrudniki SET UShow=FALSE WHERE ULogin='admin'"));
    search(QString());
    EXPECT_FALSE(listed().contains(kAdminName));
    loginAs(QStringLiteral("admin"));
    search(QString());
    EXPECT_TRUE(listed().contains(kAdminName));

    // Typing in the search box runs the search at every change.
    ui().edtPoisk->clear();
    // keyClicks types one key at a time, and after "108" the list already matches the 1084 tab
    // number.
    QTest::keyClicks(ui().edtPoisk, QStringLiteral("108"));
    EXPECT_EQ(listed(), (QStringList{kAdminName, "Новиков Павел Сергеевич"}));
}

TEST_F(EmployeesTest, ClickedRowShowsItsDetailsAndEveryIssue)
{
    const int kozlov = userId(kKozlov);
    // A known creation time to compare with the formatted value in the details.
    exec(QStringLiteral("UPDATE sotrudniki SET UDateCreation='2025-11-03 08:30:00' WHERE UserId=%1")
             .arg(kozlov));
    // Two issues of tool 1 on different days, each recorded with KladovshikId 10.
    for (const char* date : {"2026-02-01 14:20:00", "2026-02-05 09:00:00"})
        exec(QStringLiteral(
                 "INSERT INTO tools_vidano (ToolId, OperatorId, KladovshikId, KolvoVidano, DateOper) "
                 "VALUES (1, %1, 10, 2, '%2')")
                 .arg(kozlov)
                 .arg(QLatin1String(date)));
    search(QStringLiteral("Козлов"));
    click(kKozlov);

    EXPECT_EQ(ui().mmoUserInfo->toPlainText(),
              QStringLiteral("Ф.И.О.: Козлов Виктор Павлович\nТабельный №: 1090\nДолжность: Шлифовщик\n"
                             "Место работы: Участок заточки\nСтатус: Оператор\nДта создания: ") +
                  DisplayText(QStringLiteral("2025-11-03 08:30:00")));
    // The table view holds six label/value rows; row 3 is the workplace, with the label in column
    // 0 and the value in column 1.
    ASSERT_EQ(ui().lstUserInfo->topLevelItemCount(), 6);
    EXPECT_EQ(ui().lstUserInfo->topLevelItem(3)->text(0), QStringLiteral("Место работы: "));
    EXPECT_EQ(ui().lstUserInfo->topLevelItem(3)->text(1), QStringLiteral("Участок заточки"));

    auto* tools = static_cast<DbGridModel*>(ui().dbgrdhUserTools->model());
    // Model-tester failures are reported as warnings and collected, so the last check can read
    // them.
    const CollectedWarnings warnings;
    QAbstractItemModelTester tester(tools, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(tools->rowCount(), 2); // the same tool issued twice: two rows
    EXPECT_EQ(visibleTitles(ui().dbgrdhUserTools), (QStringList{"Артикул", "Тип", "Дата", "Кол-во"}));
    const int date = tools->columnOf(QStringLiteral("DateOper"));
    // The dates are sorted before comparing because the grid's row order is not asserted; each
    // shows the day only.
    QStringList dates{tools->index(0, date).data().toString(), tools->index(1, date).data().toString()};
    dates.sort();
    EXPECT_EQ(dates, (QStringList{DisplayText(QStringLiteral("2026-02-01")),
                                  DisplayText(QStringLiteral("2026-02-05"))}));
    EXPECT_EQ(tools->index(0, tools->columnOf(QStringLiteral("Article"))).data().toString(),
              QStringLiteral("KV-01-000001"));
    EXPECT_EQ(warnings.list(), QStringList()); // the model tester found nothing
}

TEST_F(EmployeesTest, InformationViewIsRememberedAcrossRestarts)
{
    EXPECT_FALSE(ui().mmoUserInfo->isHidden());
    // Switching to the table view hides the text box, shows the tree and stores the choice under
    // Settings.
    page->SetInfoTextView(false);
    EXPECT_TRUE(ui().mmoUserInfo->isHidden());
    EXPECT_FALSE(ui().lstUserInfo->isHidden());
    EXPECT_FALSE(
        Config->Ini()->readBool(QStringLiteral("Settings"), QStringLiteral("UserInfoViewText"), true));

    page.reset();
    // The table item is unchecked by hand, so the check below proves that the new page sets it
    // from the stored setting.
    pmUserInfo.findChild<QAction*>(QStringLiteral("mniUserInfoViewTable"))->setChecked(false);
    makePage();
    EXPECT_FALSE(ui().lstUserInfo->isHidden());
    EXPECT_TRUE(ui().mmoUserInfo->isHidden());
    EXPECT_TRUE(pmUserInfo.findChild<QAction*>(QStringLiteral("mniUserInfoViewTable"))->isChecked());
}

TEST_F(EmployeesTest, ThirdTitleClickRestoresTheQueryOrder)
{
    search(QString());
    const CollectedWarnings warnings;
    QAbstractItemModelTester tester(users(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const QStringList unsorted = listed();
    click(kVolkov);
    const int column = users()->columnOf(QStringLiteral("UTabNomer"));
    QHeaderView* header = ui().dbgrdhUsers->horizontalHeader();
    // A point 5 px inside the tab-number column's title, halfway down the header.
    const QPoint title(header->sectionViewportPosition(column) + 5, header->height() / 2);
    auto tabNumbers = [&] {
        QStringList numbers;
        for (int row = 0; row < users()->rowCount(); ++row)
            numbers << users()->index(row, column).data().toString();
        return numbers;
    };

    // The first click sorts ascending, and the administrator's empty tab number comes first.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QStringList ascending = tabNumbers();
    EXPECT_EQ(ascending.first(), QString()); // the administrator has none
    EXPECT_EQ(ascending.last(), QStringLiteral("3001"));
    // The current employee stays current wherever the sort puts the row.
    EXPECT_EQ(ui().dbgrdhUsers->currentIndex().row(), listed().indexOf(kVolkov));
    // The second click sorts descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(tabNumbers().first(), QStringLiteral("3001"));
    // The third click drops the sort and brings back the query's order, with the same employee
    // current.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(listed(), unsorted);
    EXPECT_EQ(currentName(), kVolkov);
    EXPECT_EQ(warnings.list(), QStringList()); // the model tester found nothing
}

TEST_F(EmployeesTest, DeleteIsRefusedForTheAdministratorAndWhileToolsAreIssued)
{
    // Records each request to show an employee's issued tools, with the employee id as its
    // argument.
    QSignalSpy jumps(page.get(), &TEmployeesPage::showIssuedTools);
    // With only the administrator's row listed, delete is refused without a question.
    search(QStringLiteral("no such employee"));
    action("mniUserDelete")->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Этого пользователя нельзя удалить.")});

    const int kozlov = userId(kKozlov);
    exec(QStringLiteral("INSERT INTO tools_vidano (ToolId, OperatorId, KolvoVidano, DateOper) "
                        "VALUES (3, %1, 1, '2026-02-01 10:00:00')")
             .arg(kozlov));
    search(QStringLiteral("Козлов"));
    click(kKozlov);
    // Both answers get the same question. Only Yes emits showIssuedTools, as checked below, and
    // neither answer deletes the row.
    for (bool answer : {false, true}) {
        dialogs.boxes.clear();
        dialogs.answers = {answer};
        action("mniUserDelete")->trigger();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Нельзя удалить сотрудника за которым числится инструмент.\r\n"
                                             "Хотите принять решения по инструменту сейчас?")});
        EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Question);
    }
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0][0].toInt(), kozlov);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sotrudniki WHERE UserId=%1").arg(kozlov)).toInt(),
              1);
}

TEST_F(EmployeesTest, DeleteRemovesTheRowAndShowsTheNextOne)
{
    search(QString());
    const QStringList before = listed();
    const int at = int(before.indexOf(kVolkov));
    click(kVolkov);
    // The first delete gets No and the second Yes. Both ask the same question, and the deletion is
    // then reported.
    dialogs.answers = {false, true};
    action("mniUserDelete")->trigger(); // No: nothing happens
    action("mniUserDelete")->trigger();
    EXPECT_EQ(
        dialogs.texts(),
        (QStringList{QStringLiteral("Удалить сотрудника?\r\nФ.И.О.: %1\r\nТаб. номер: 2002").arg(kVolkov),
                     QStringLiteral("Удалить сотрудника?\r\nФ.И.О.: %1\r\nТаб. номер: 2002").arg(kVolkov),
                     QStringLiteral("Сотрудник %1 удален.").arg(kVolkov)}));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT UserId FROM sotrudniki WHERE ULogin='volkov'")).isValid());
    EXPECT_FALSE(listed().contains(kVolkov));
    // The following row moves into the deleted row's index and becomes current with its details:
    // if the deleted row was at index 3, the row that was at 4 is now current at 3.
    EXPECT_EQ(currentName(), before[at + 1]);
    EXPECT_EQ(ui().dbgrdhUsers->currentIndex().row(), at);
    EXPECT_TRUE(ui().mmoUserInfo->toPlainText().startsWith(QStringLiteral("Ф.И.О.: ") + before[at + 1]));
}

} // namespace

/*
 * Checks ShowIssuedToolsOf called from the employees page. It must switch to the issued tab of the
 * tools page, choose that employee in the operator combo and filter the issued query to that
 * employee's rows. The admin is logged in from a sotrudniki row, and the employee is taken from an
 * issued row.
 */
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include "data/ToolTypes.h"
#include "staff/EmployeesPage.h"

namespace
{

class EmployeesJumpTest : public MainWindowTest
{
};

TEST_F(EmployeesJumpTest, RefusedDeleteShowsTheEmployeesIssuedTools)
{
    createDatabase(50);
    makeWindow();
    InitConfig(*Config, *dm1);
    CurrentUser->Clear();
    // SetUser reads the admin from fdq1's current row, so the query is opened first.
    dm1->fdq1.setSql(QStringLiteral("SELECT * FROM sotrudniki WHERE ULogin='admin'"));
    dm1->fdq1.open();
    CurrentUser->SetUser(&dm1->fdq1);
    dm1->fdq1.setSql(QStringLiteral("SELECT OperatorId FROM tools_vidano"));
    dm1->fdq1.open();
    // asInteger reads the row the query stands on, so operatorId belongs to some issued tool and
    // the filtered list cannot be empty.
    const int operatorId = int(dm1->fdq1.asInteger(QStringLiteral("OperatorId")));

    ui().pgcMain->setCurrentWidget(ui().tsUsers); // lists the employees
    window->ShowIssuedToolsOf(operatorId);

    EXPECT_EQ(ui().pgcMain->currentWidget(), ui().tsTools);
    EXPECT_EQ(ui().pgcTools->currentWidget(), ui().tsVidano);
    // Index 0 is the empty entry, so a positive index means an employee was chosen. cbbOperatorId
    // holds the ids at the same indices as the names.
    ASSERT_GT(named<QComboBox>("cbbOperator")->currentIndex(), 0);
    EXPECT_EQ(named<QComboBox>("cbbOperatorId")->itemText(named<QComboBox>("cbbOperator")->currentIndex()),
              QString::number(operatorId));
    ASSERT_GT(dm1->fdqVidanoByFilter.recordCount(), 0);
    // Every filtered row must belong to the chosen employee.
    for (int i = 0; i < dm1->fdqVidanoByFilter.recordCount(); ++i) {
        dm1->fdqVidanoByFilter.moveTo(i);
        EXPECT_EQ(dm1->fdqVidanoByFilter.asInteger(QStringLiteral("OperatorId")), operatorId);
    }
}

} // namespace

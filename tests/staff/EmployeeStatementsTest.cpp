#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "staff/EmployeeStatements.h"

namespace
{

class EmployeeStatementsTest : public OpenDatabaseTest
{
protected:
};

TEST_F(EmployeeStatementsTest, LoginOwnerFindsAnotherEmployeeWithTheLogin)
{
    TDbQuery q(&connection);
    const std::optional<qint64> admin = LoginOwner(q, QStringLiteral("admin"), std::nullopt);
    ASSERT_TRUE(admin.has_value());
    EXPECT_EQ(LoginOwner(q, QStringLiteral("admin"), *admin + 1), admin);
    EXPECT_EQ(LoginOwner(q, QStringLiteral("admin"), *admin), std::nullopt); // the employee itself
    EXPECT_EQ(LoginOwner(q, QStringLiteral("nobody"), std::nullopt), std::nullopt);
    EXPECT_FALSE(q.active());
}

} // namespace

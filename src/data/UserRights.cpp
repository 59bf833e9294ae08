/*
 * Turns a user into flags. The administrator login gets all of them, checked before validity; an
 * invalid user gets none; everyone else gets them by status.
 */
#include "data/UserRights.h"

#include "data/TUser.h"

UserRights RightsFor(const TUser& user)
{
    UserRights r;
    if (user.IsAdministrator()) {
        r.administratorItems = r.addTool = r.movements = r.regrindingAndWrittenOff = r.purchase =
            r.gridMenus = r.employeesMenu = r.manageEmployees = true;
        return r;
    }
    if (!user.Valid())
        return r;
    // Example: a technologist (2) may add tools, regrind and use the grid menus, but not
    // movements, purchase or the employees menu. Status 5 gets all but manageEmployees and
    // administratorItems.
    const bool operatorOnly = user.HasStatus(UserStatus::Operator);
    const bool technologist = user.HasStatus(UserStatus::Technologist);
    r.addTool = !operatorOnly;
    r.movements = !operatorOnly && !technologist;
    r.regrindingAndWrittenOff = !operatorOnly;
    r.purchase = !operatorOnly && !technologist;
    r.gridMenus = !operatorOnly;
    r.employeesMenu = !operatorOnly && !technologist;
    r.manageEmployees = user.HasStatus(UserStatus::Storekeeper);
    return r;
}

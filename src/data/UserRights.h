#pragma once

class TUser;

// What the logged-in employee may see and do; the administrator sees all,
// the others by status (an unknown status counts as a storekeeper's).
struct UserRights {
    bool administratorItems = false; // running SQL files, "all filters"
    bool addTool = false;            // "add a tool" in the filter's menu
    bool movements = false;          // scanning, issue, receipt, codes, returns
    bool regrindingAndWrittenOff = false;
    bool purchase = false;
    bool gridMenus = false;     // the catalogue grid's pop-up menus
    bool employeesMenu = false; // the employees grid's pop-up menu
    // Saving in the employee editor: the administrator and status 1 only,
    // stricter than the menu for statuses the program does not know.
    bool manageEmployees = false;
};

UserRights RightsFor(const TUser& user);

#pragma once

#include <QDateTime>
#include <QString>

class TDbQuery;

// Employee statuses as stored in UStatusId, in the order of the editor's list.
enum class UserStatus { Operator = 0, Storekeeper = 1, Technologist = 2 };

// The administrator's login; it decides whatever status is stored with it.
inline const QString kAdministratorLogin = QStringLiteral("admin");

// One employee as the program holds it; the program entry's CurrentUser is
// the logged-in one.
class TUser
{
public:
    bool Valid() const { return FValid; }
    int Id() const { return FId; }
    QString FIO() const { return FFIO; }
    QString TabNomer() const { return FTabNomer; }
    QString Position() const { return FPosition; }
    QString WorkPlace() const { return FWorkPlace; }
    int StatusId() const { return FStatusId; }
    QString Status() const { return FStatus; }
    QString Login() const { return FLogin; }
    // The login alone makes the administrator, letter case included.
    bool IsAdministrator() const { return FLogin == kAdministratorLogin; }
    bool HasStatus(UserStatus status) const { return FStatusId == int(status); }
    QString Password() const { return FPassword; }
    QString PasswordMD5() const { return FPasswordMD5; }
    QDateTime DateCreation() const { return FDateCreation; }
    bool Show() const { return FShow; }
    bool NotDel() const { return FNotDel; }

    // Empties every field and marks the user not valid.
    void Clear();
    // Loads the current row of an open employees query; a missing, closed or
    // empty query leaves the user cleared.
    void SetUser(const TDbQuery* query);

private:
    bool FValid = false;
    int FId = 0;
    QString FFIO;
    QString FTabNomer;
    QString FPosition;
    QString FWorkPlace;
    int FStatusId = 0;
    QString FStatus;
    QString FLogin;
    QString FPassword;
    QString FPasswordMD5;
    QDateTime FDateCreation;
    bool FShow = false;
    bool FNotDel = true;
};

// Lower-case hexadecimal MD5 of the trimmed password's UTF-8 bytes.
QString PasswordDigest(const QString& password);

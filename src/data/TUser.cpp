/*
 * Holds one employee row. SetUser clears the user, then copies the named columns of the current
 * row of an open query and logs any read that throws. PasswordDigest gives the MD5 hex digest of a
 * trimmed password.
 */
#include "data/TUser.h"

#include "core/LogError.h"
#include "data/DbQuery.h"

#include <QCryptographicHash>

void TUser::Clear()
{
    *this = TUser();
    // Reset from a default TUser, whose FNotDel starts true, so a cleared user ends with NotDel
    // false instead.
    FNotDel = false;
}

void TUser::SetUser(const TDbQuery* query)
{
    // Cleared first, so a query that yields nothing leaves no fields of an earlier user behind.
    Clear();
    if (!query || !query->active() || query->isEmpty())
        return;
    FValid = true;
    try {
        FId = int(query->asInteger(QStringLiteral("UserId")));
        FFIO = query->asString(QStringLiteral("UFIO"));
        FTabNomer = query->asString(QStringLiteral("UTabNomer"));
        FPosition = query->asString(QStringLiteral("UPosition"));
        FWorkPlace = query->asString(QStringLiteral("UWorkPlace"));
        FStatusId = int(query->asInteger(QStringLiteral("UStatusId")));
        FStatus = query->asString(QStringLiteral("UStatus"));
        FLogin = query->asString(QStringLiteral("ULogin"));
        FPassword = query->asString(QStringLiteral("UPassword"));
        FPasswordMD5 = query->asString(QStringLiteral("UPasswordMD5"));
        FDateCreation = query->asDateTime(QStringLiteral("UDateCreation"));
        FShow = query->asBoolean(QStringLiteral("UShow"));
        FNotDel = query->asBoolean(QStringLiteral("UNotDel"));
    } catch (...) {
        LogError(QStringLiteral("{0EB9643B-6F4C-4140-8993-26DF9C0FCF4A}"), true);
    }
}

QString PasswordDigest(const QString& password)
{
    // Surrounding spaces do not count: " abc " and "abc" give the same 32 hex digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(password.trimmed().toUtf8(), QCryptographicHash::Md5).toHex());
}

#pragma once

#include "data/DbConnection.h"
#include "data/DbError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QString>

// Whether a throwaway PostgreSQL server is there for the tests: scripts/test
// runs ctest inside pg_virtualenv, which points libpq at its cluster through
// PGHOST/PGPORT/PGUSER/PGPASSWORD. Tests on the server skip without one (a
// plain ctest run); with one they always run, and a server that does not
// answer fails them.
inline bool PgTestServerAvailable()
{
    return qEnvironmentVariableIsSet("PGHOST") || qEnvironmentVariableIsSet("PGPORT");
}

// A new, empty database of its own on the test server, as createdb makes it
// (UTF8), dropped again when the guard goes. Tests run in parallel, so the
// name is unique to the process and the guard.
class TPgTestDatabase
{
public:
    TPgTestDatabase()
        : m_name(QStringLiteral("kervala_test_%1_%2_%3")
                     .arg(QCoreApplication::applicationPid())
                     .arg(counter().fetchAndAddRelaxed(1))
                     .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0')))
    {
        // template0 with an explicit locale: the cluster's own default may be
        // SQL_ASCII or C, which a shop's server would not use.
        maintenance(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE "
                                   "'C.UTF-8' LC_CTYPE 'C.UTF-8'")
                        .arg(m_name));
    }
    ~TPgTestDatabase()
    {
        try {
            maintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const DbError&) {
            // The cluster goes with the test run anyway.
        }
    }
    TPgTestDatabase(const TPgTestDatabase&) = delete;
    TPgTestDatabase& operator=(const TPgTestDatabase&) = delete;

    QString name() const { return m_name; }
    QString connectionString() const { return QStringLiteral("dbname=") + m_name; }

private:
    static QAtomicInt& counter()
    {
        static QAtomicInt value;
        return value;
    }
    static void maintenance(const QString& sql)
    {
        TDbConnection server;
        server.openServer(QStringLiteral("dbname=postgres"), false);
        server.execDirect(sql);
    }

    QString m_name;
};

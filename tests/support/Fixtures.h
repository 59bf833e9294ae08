#pragma once

#include "ScriptedDialogs.h"

#include "core/Clock.h"
#include "core/ProgramDir.h"
#include "core/TConfig.h"
#include "data/FirstInstall.h"
#include "data/TUser.h"
#include "data/Tdm1.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// A test run in a fresh program folder with its own globals; everything it
// touches is put back when the test ends, also when it fails.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SetProgramDir(folder.path());
    }

    void TearDown() override
    {
        deleteGlobals();
        SetProgramDir(QString());
        Clock::reset();
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QString readFile(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Config, dm1 and CurrentUser as the program entry makes them.
    void createGlobals()
    {
        Config = new TConfig();
        dm1 = new Tdm1();
        CurrentUser = new TUser();
    }
    // Those not made yet: a test may have made its own data module first.
    void createMissingGlobals()
    {
        if (!Config)
            Config = new TConfig();
        if (!dm1)
            dm1 = new Tdm1();
        if (!CurrentUser)
            CurrentUser = new TUser();
    }
    void deleteGlobals()
    {
        delete dm1;
        dm1 = nullptr;
        delete Config;
        Config = nullptr;
        delete CurrentUser;
        CurrentUser = nullptr;
    }

    // A first-install database beside the program.
    void createDatabase(int demoTools = 0)
    {
        ASSERT_EQ(CreateDatabaseFile(path(QStringLiteral("kervala.mdb")), demoTools), QString());
    }

    // A first-install database opened on dm1, as after a login.
    void openDatabaseOnDm1()
    {
        createDatabase();
        createGlobals();
        dm1->fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
};

// A first-install database opened on a connection of the test's own.
class OpenDatabaseTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase();
        connection.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    }
    void TearDown() override
    {
        connection.close();
        ProgramFolderTest::TearDown();
    }

    TDbConnection connection;
};

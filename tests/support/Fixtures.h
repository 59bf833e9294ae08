#pragma once

#include "ScriptedDialogs.h"

#include "core/Clock.h"
#include "core/Messages.h"
#include "core/ProgramDir.h"
#include "core/TConfig.h"
#include "data/FirstInstall.h"
#include "data/TUser.h"
#include "data/Tdm1.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A test run in a fresh program folder with its own program objects; everything it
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
        deleteProgramObjects();
        SetProgramDir(QString());
        SetCurrentLang(0); // the settings of an English test set it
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

    // The settings, data module and user as the program entry makes them,
    // owned by the test.
    void createProgramObjects()
    {
        Config = std::make_unique<TConfig>();
        dm1 = std::make_unique<Tdm1>();
        CurrentUser = std::make_unique<TUser>();
    }
    // Those not made yet: a test may have made its own data module first.
    void createMissingProgramObjects()
    {
        if (!Config)
            Config = std::make_unique<TConfig>();
        if (!dm1)
            dm1 = std::make_unique<Tdm1>();
        if (!CurrentUser)
            CurrentUser = std::make_unique<TUser>();
    }
    void deleteProgramObjects()
    {
        dm1.reset();
        Config.reset();
        CurrentUser.reset();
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
        createProgramObjects();
        dm1->fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), false);
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    // Named as the program entry names them; made by the helpers above.
    std::unique_ptr<TConfig> Config;
    std::unique_ptr<Tdm1> dm1;
    std::unique_ptr<TUser> CurrentUser;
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

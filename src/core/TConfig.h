#pragma once

#include "core/IniFile.h"
#include "core/KeyedList.h"

#include <QStringList>

#include <memory>

// The program's configuration: language, program directory, the open
// config.ini, the list-file names and the per-type lists filled at login.
// Loading it sets the language of messages.
class TConfig
{
public:
    TConfig();

    int Lang() const { return FLang; }
    QString ProgDir() const { return FProgDir; }
    // Never null: without a config directory the settings live in memory.
    IniFile* Ini() const { return FIni.get(); }
    // Whether the settings reach a file on disk.
    bool HasSettingsFile() const { return !FIni->path().isEmpty(); }
    QString ConfigDir() const { return FConfigDir; }
    QString ArticleFileName() const { return FArticleFileName; }
    QString PositionFileName() const { return FPositionFileName; }
    QString WorkPlaceFileName() const { return FWorkPlaceFileName; }
    QString PartFileName() const { return FPartFileName; }
    int DaysMoveToolInArhiv() const { return FDaysMoveToolInArhiv; }
    // [Connect] Engine ("sqlite" when absent) and PgConnection (a libpq
    // connection string or "service=NAME"), read at each call so a hand edit
    // counts at the next connect.
    QString Engine() const;
    QString PgConnection() const;
    void SetDaysMoveToolInArhiv(int days) { FDaysMoveToolInArhiv = days; }

    // Per-type lists (filled from tools_tip at every login).
    QStringList TipByItemIndex;
    KeyedList TipByTipId;
    QStringList TipIdByItemIndex;
    KeyedList ItemIndexByTipId;
    QStringList FiltersByItemIndex;
    KeyedList FieldsInInfoByTipId;
    QStringList SkladInTableByItemIndex;
    QStringList VidanoInTableByItemIndex;
    QStringList PeretochkaInTableByItemIndex;
    QStringList SpisanoInTableByItemIndex;
    QStringList ZakupkaInTableByItemIndex;

    void ClearTypeLists();

private:
    int FLang = 0;
    QString FProgDir;
    QString FConfigDir;
    std::unique_ptr<IniFile> FIni;
    QString FArticleFileName;
    QString FPositionFileName;
    QString FWorkPlaceFileName;
    QString FPartFileName;
    int FDaysMoveToolInArhiv = 365;
};

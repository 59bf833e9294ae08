#include "data/Schema.h"

#include "data/StockOrderIndex.h"

QStringList SchemaStatements()
{
    return {
        QStringLiteral(R"(CREATE TABLE tools_tip (
    TipId INTEGER PRIMARY KEY,
    Tip TEXT COLLATE KERVALA_NOCASE DEFAULT '',
    IndexSort INTEGER NOT NULL DEFAULT 0,
    Filters TEXT COLLATE KERVALA_NOCASE DEFAULT '',
    FieldsInInfo TEXT COLLATE KERVALA_NOCASE DEFAULT '',
    FieldsInTable TEXT COLLATE KERVALA_NOCASE DEFAULT '',
    ImgIndex INTEGER,
    FastBtn TEXT COLLATE KERVALA_NOCASE DEFAULT ''
))"),
        QStringLiteral(R"(CREATE TABLE tools_sklad (
    ToolId INTEGER PRIMARY KEY AUTOINCREMENT,
    Article VARCHAR(100) COLLATE KERVALA_NOCASE DEFAULT '',
    TipId INTEGER NOT NULL DEFAULT 0,
    D DOUBLE, FL DOUBLE, RL DOUBLE, L DOUBLE, R1 DOUBLE, ND DOUBLE, Dm DOUBLE, PA DOUBLE,
    Rezba VARCHAR(50) COLLATE KERVALA_NOCASE DEFAULT '',
    P DOUBLE,
    Z INTEGER,
    Storona VARCHAR(50) COLLATE KERVALA_NOCASE DEFAULT '',
    RLN VARCHAR(10) COLLATE KERVALA_NOCASE DEFAULT '',
    UVPlane DOUBLE, RRH DOUBLE, RRW DOUBLE, RRD DOUBLE, RRL DOUBLE,
    PlnF VARCHAR(50) COLLATE KERVALA_NOCASE DEFAULT '',
    PlnSL VARCHAR(10) COLLATE KERVALA_NOCASE DEFAULT '',
    PlnZU DOUBLE, PlnL DOUBLE, PlnT DOUBLE, PlnR DOUBLE,
    SOJ VARCHAR(10) COLLATE KERVALA_NOCASE DEFAULT '',
    RROt DOUBLE, RRDo DOUBLE, CDel DOUBLE,
    MexCif VARCHAR(10) COLLATE KERVALA_NOCASE DEFAULT '',
    Alloy VARCHAR(10) COLLATE KERVALA_NOCASE DEFAULT '',
    ISO VARCHAR(10) COLLATE KERVALA_NOCASE DEFAULT '',
    Plastin TEXT COLLATE KERVALA_NOCASE DEFAULT '',
    Primen TEXT COLLATE KERVALA_NOCASE DEFAULT '',
    Comment TEXT COLLATE KERVALA_NOCASE DEFAULT '',
    Mesto1 VARCHAR(8) COLLATE KERVALA_NOCASE DEFAULT '',
    Mesto2 VARCHAR(8) COLLATE KERVALA_NOCASE DEFAULT '',
    Mesto3 VARCHAR(8) COLLATE KERVALA_NOCASE DEFAULT '',
    QRCode VARCHAR(255) COLLATE KERVALA_NOCASE,
    Kolvo INTEGER NOT NULL DEFAULT 0,
    KolvoNew INTEGER NOT NULL DEFAULT 0,
    KolvoVCehu INTEGER NOT NULL DEFAULT 0,
    KolvoVPeretochke INTEGER NOT NULL DEFAULT 0,
    KolvoVSpisano INTEGER NOT NULL DEFAULT 0,
    KolvoRed INTEGER NOT NULL DEFAULT 0,
    KolvoYellow INTEGER NOT NULL DEFAULT 0,
    KolvoGreen INTEGER NOT NULL DEFAULT 0,
    DateLastUse DATETIME,
    Arhiv BOOLEAN NOT NULL DEFAULT 0
))"),
        QStringLiteral(R"(CREATE TABLE tools_vidano (
    VidanoId INTEGER PRIMARY KEY AUTOINCREMENT,
    ToolId INTEGER NOT NULL DEFAULT 0,
    OperatorId INTEGER NOT NULL DEFAULT 0,
    KladovshikId INTEGER NOT NULL DEFAULT 0,
    WorkPlace VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    PartName VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    KolvoVidano INTEGER NOT NULL DEFAULT 0,
    DateOper DATETIME
))"),
        QStringLiteral(R"(CREATE TABLE tools_peretochka (
    PeretochkaId INTEGER PRIMARY KEY AUTOINCREMENT,
    ToolId INTEGER NOT NULL DEFAULT 0,
    OperatorId INTEGER NOT NULL DEFAULT 0,
    KladovshikId INTEGER NOT NULL DEFAULT 0,
    KolvoPeretochka INTEGER NOT NULL DEFAULT 0,
    DateOper DATETIME
))"),
        QStringLiteral(R"(CREATE TABLE tools_spisano (
    SpisanoId INTEGER PRIMARY KEY AUTOINCREMENT,
    ToolId INTEGER NOT NULL DEFAULT 0,
    OperatorId INTEGER NOT NULL DEFAULT 0,
    KladovshikId INTEGER NOT NULL DEFAULT 0,
    KolvoSpisano INTEGER NOT NULL DEFAULT 0,
    DateOper DATETIME
))"),
        QStringLiteral(R"(CREATE TABLE tools_zakupka (
    ToolId INTEGER NOT NULL DEFAULT 0,
    FlagRed BOOLEAN NOT NULL DEFAULT 0,
    FlagYellow BOOLEAN NOT NULL DEFAULT 0,
    KolvoKupit INTEGER NOT NULL DEFAULT 0
))"),
        QStringLiteral(R"(CREATE TABLE sotrudniki (
    UserId INTEGER PRIMARY KEY AUTOINCREMENT,
    UFIO VARCHAR(100) COLLATE KERVALA_NOCASE DEFAULT '',
    UTabNomer VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    UPosition VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    UWorkPlace VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    UStatusId INTEGER NOT NULL DEFAULT 0,
    UStatus VARCHAR(16) COLLATE KERVALA_NOCASE DEFAULT '',
    ULogin VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    UPassword VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    UPasswordMD5 VARCHAR(32) COLLATE KERVALA_NOCASE DEFAULT '',
    UDateCreation DATETIME,
    UShow BOOLEAN NOT NULL DEFAULT 1,
    UNotDel BOOLEAN NOT NULL DEFAULT 0
))"),
        QStringLiteral(R"(CREATE TABLE service (
    KeyId VARCHAR(64) COLLATE KERVALA_NOCASE NOT NULL PRIMARY KEY,
    TDateTime DATETIME
))"),
        QStringLiteral("CREATE INDEX idx_tools_sklad_Article ON tools_sklad (Article)"),
        QStringLiteral("CREATE INDEX idx_tools_sklad_QRCode ON tools_sklad (QRCode)"),
        QStringLiteral("CREATE INDEX idx_tools_sklad_TipId ON tools_sklad (TipId)"),
        // The stock page's order: a broad filter then stops after its first 300 rows instead of sorting them
        // all.
        StockOrderIndexStatement(),
        QStringLiteral("CREATE INDEX idx_tools_tip_IndexSort ON tools_tip (IndexSort)"),
        QStringLiteral("CREATE INDEX idx_tools_vidano_ToolId ON tools_vidano (ToolId)"),
        QStringLiteral("CREATE INDEX idx_tools_vidano_OperatorId ON tools_vidano (OperatorId)"),
        QStringLiteral("CREATE INDEX idx_tools_peretochka_ToolId ON tools_peretochka (ToolId)"),
        QStringLiteral("CREATE INDEX idx_tools_peretochka_OperatorId ON tools_peretochka (OperatorId)"),
        QStringLiteral("CREATE INDEX idx_tools_spisano_ToolId ON tools_spisano (ToolId)"),
        QStringLiteral("CREATE INDEX idx_tools_spisano_OperatorId ON tools_spisano (OperatorId)"),
        QStringLiteral("CREATE INDEX idx_tools_zakupka_ToolId ON tools_zakupka (ToolId)"),
        QStringLiteral("CREATE INDEX idx_sotrudniki_ULogin ON sotrudniki (ULogin)"),
        QStringLiteral("INSERT INTO service (KeyId, TDateTime) VALUES ('DateMoveToolsInArhiv', NULL)"),
    };
}

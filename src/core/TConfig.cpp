/*
 * Builds the configuration from ProgramDir. It makes the config folder and opens config.ini there,
 * or uses an in-memory IniFile when the folder cannot be made. It then reads the language, writes
 * it back and fills in the list file paths. Connection settings are trimmed, and any exception
 * while reading them gives the default.
 */
#include "core/TConfig.h"

#include "core/LogError.h"
#include "core/Messages.h"
#include "core/ProgramDir.h"

#include <QDir>

TConfig::TConfig()
{
    FProgDir = ProgramDir();
    FConfigDir = FProgDir + QStringLiteral("config");
    try {
        if (!QDir().mkpath(FConfigDir)) {
            // Settings then live in memory for this run; the report says so once.
            FIni = std::make_unique<IniFile>();
            LogError(QStringLiteral("{152A8331-B8F2-4AEC-A139-F776F1AC7A6E}"), true,
                     QStringLiteral("Ошибка создания папки config."));
        } else {
            FIni = std::make_unique<IniFile>(FConfigDir + QStringLiteral("/config.ini"));
        }
        FLang = FIni->readInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 0);
        if (FLang < 0 || FLang > 1)
            FLang = 0;
        // Writing the value back stores an out-of-range Language as 0; writing the value already
        // there leaves the file alone.
        FIni->writeInteger(QStringLiteral("Settings"), QStringLiteral("Language"), FLang);

        const QString dir = FConfigDir + QLatin1Char('/');
        FArticleFileName = dir + QStringLiteral("article");
        FPositionFileName = dir + QStringLiteral("position");
        FWorkPlaceFileName = dir + QStringLiteral("workplace");
        FPartFileName = dir + QStringLiteral("part");
    } catch (...) {
        // Engine and PgConnection dereference FIni, so if the throw came before it was made, an
        // in-memory file takes its place.
        if (!FIni)
            FIni = std::make_unique<IniFile>();
        LogError(QStringLiteral("{5BB008F1-018E-4DD2-AA58-38332432676F}"), true,
                 QStringLiteral("Ошибки в конструкторе создания объекта TConfig."));
    }
    // This runs outside the try, so Msg follows FLang even after a failure.
    SetCurrentLang(FLang);
}

namespace
{
QString connectSetting(const IniFile& ini, const QString& key, const QString& def)
{
    try {
        return ini.readString(QStringLiteral("Connect"), key, def).trimmed();
    } catch (...) {
        return def;
    }
}
} // namespace

QString TConfig::Engine() const
{
    const QString engine = connectSetting(*FIni, QStringLiteral("Engine"), QString());
    // An empty or whitespace-only Engine setting means sqlite.
    return engine.isEmpty() ? QStringLiteral("sqlite") : engine;
}

QString TConfig::PgConnection() const
{
    return connectSetting(*FIni, QStringLiteral("PgConnection"), QString());
}

void TConfig::ClearTypeLists()
{
    TipByItemIndex.clear();
    TipByTipId.clear();
    TipIdByItemIndex.clear();
    ItemIndexByTipId.clear();
    FiltersByItemIndex.clear();
    FieldsInInfoByTipId.clear();
    SkladInTableByItemIndex.clear();
    VidanoInTableByItemIndex.clear();
    PeretochkaInTableByItemIndex.clear();
    SpisanoInTableByItemIndex.clear();
    ZakupkaInTableByItemIndex.clear();
}

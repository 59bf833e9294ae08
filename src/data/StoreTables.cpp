/*
 * Describes the store's eight tables as column lists made by small helper constructors and kept in
 * one static vector built on first use. Engine code turns each table into CREATE TABLE text by
 * passing its own column writer to CreateTableStatement, then adds the shared index list and the
 * one service row. Each helper fixes a kind's nullability and default: counts and booleans are NOT
 * NULL with a default, while keys, reals and date-times have none. Ordinary text defaults to empty
 * text but stays nullable.
 */
#include "data/StoreTables.h"

#include "data/StockOrderIndex.h"

namespace
{

// Aggregate initialisation follows StoreColumn's field order (name, kind, length, notNull,
// defaultValue), so reordering those fields would silently change every column.
StoreColumn make(const char* name, ColumnKind kind, int length = 0, bool notNull = false,
                 const QString& defaultValue = QString())
{
    return {QString::fromLatin1(name), kind, length, notNull, defaultValue};
}

// NOT NULL with the default 0, so a count left out of an INSERT gets 0 instead of NULL.
StoreColumn integer(const char* name)
{
    return make(name, ColumnKind::Integer, 0, true, QStringLiteral("0"));
}

StoreColumn nullableInteger(const char* name)
{
    return make(name, ColumnKind::Integer);
}

// The same shape as nullableInteger: how the key is numbered comes from the table's KeyKind, not
// from this column.
StoreColumn key(const char* name)
{
    return make(name, ColumnKind::Integer);
}

StoreColumn real(const char* name)
{
    return make(name, ColumnKind::Float);
}

// Text that the program writes as empty text when the user gives none.
StoreColumn text(const char* name, int length = 0)
{
    return make(name, ColumnKind::Text, length, false, QStringLiteral("''"));
}

StoreColumn nullableText(const char* name, int length)
{
    return make(name, ColumnKind::Text, length);
}

// Stored as the integer literal 1 or 0 and always NOT NULL, so a flag is never unknown.
StoreColumn boolean(const char* name, bool defaultValue)
{
    return make(name, ColumnKind::Boolean, 0, true, defaultValue ? QStringLiteral("1") : QStringLiteral("0"));
}

StoreColumn dateTime(const char* name)
{
    return make(name, ColumnKind::DateTime);
}

// Names become columns in the order given, and that order is the table's column order.
std::vector<StoreColumn> floats(std::initializer_list<const char*> names)
{
    std::vector<StoreColumn> columns;
    for (const char* name : names)
        columns.push_back(real(name));
    return columns;
}

// Joins the pieces in order, so ToolId stays the first column, as StoreTable requires of its key.
std::vector<StoreColumn> concat(std::initializer_list<std::vector<StoreColumn>> parts)
{
    std::vector<StoreColumn> columns;
    for (const auto& part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

std::vector<StoreTable> makeTables()
{
    std::vector<StoreTable> tables;
    // KeyKind::Given means the program supplies TipId itself.
    tables.push_back({QStringLiteral("tools_tip"),
                      KeyKind::Given,
                      {key("TipId"), text("Tip"), integer("IndexSort"), text("Filters"), text("FieldsInInfo"),
                       text("FieldsInTable"), nullableInteger("ImgIndex"), text("FastBtn")}});
    // The columns named in StockOrderIndexStatement (D, RL, FL, L, R1, PA, P, Z, PlnR, RROt,
    // ToolId, Arhiv, Kolvo, TipId, Article) must all exist here, or creating that index fails.
    tables.push_back(
        {QStringLiteral("tools_sklad"), KeyKind::Numbered,
         concat({{key("ToolId"), text("Article", 100), integer("TipId")},
                 floats({"D", "FL", "RL", "L", "R1", "ND", "Dm", "PA"}),
                 {text("Rezba", 50), real("P"), nullableInteger("Z"), text("Storona", 50), text("RLN", 10)},
                 floats({"UVPlane", "RRH", "RRW", "RRD", "RRL"}),
                 {text("PlnF", 50), text("PlnSL", 10)},
                 floats({"PlnZU", "PlnL", "PlnT", "PlnR"}),
                 {text("SOJ", 10)},
                 floats({"RROt", "RRDo", "CDel"}),
                 {text("MexCif", 10),       text("Alloy", 10),
                  text("ISO", 10),          text("Plastin"),
                  text("Primen"),           text("Comment"),
                  text("Mesto1", 8),        text("Mesto2", 8),
                  text("Mesto3", 8),        nullableText("QRCode", 255),
                  integer("Kolvo"),         integer("KolvoNew"),
                  integer("KolvoVCehu"),    integer("KolvoVPeretochke"),
                  integer("KolvoVSpisano"), integer("KolvoRed"),
                  integer("KolvoYellow"),   integer("KolvoGreen"),
                  dateTime("DateLastUse"),  boolean("Arhiv", false)}})});
    tables.push_back(
        {QStringLiteral("tools_vidano"),
         KeyKind::Numbered,
         {key("VidanoId"), integer("ToolId"), integer("OperatorId"), integer("KladovshikId"),
          text("WorkPlace", 32), text("PartName", 32), integer("KolvoVidano"), dateTime("DateOper")}});
    tables.push_back({QStringLiteral("tools_peretochka"),
                      KeyKind::Numbered,
                      {key("PeretochkaId"), integer("ToolId"), integer("OperatorId"), integer("KladovshikId"),
                       integer("KolvoPeretochka"), dateTime("DateOper")}});
    tables.push_back({QStringLiteral("tools_spisano"),
                      KeyKind::Numbered,
                      {key("SpisanoId"), integer("ToolId"), integer("OperatorId"), integer("KladovshikId"),
                       integer("KolvoSpisano"), dateTime("DateOper")}});
    // With KeyKind::None there is no key column, so keyColumn() returns an empty string and the
    // list starts with an ordinary ToolId.
    tables.push_back({QStringLiteral("tools_zakupka"),
                      KeyKind::None,
                      {integer("ToolId"), boolean("FlagRed", false), boolean("FlagYellow", false),
                       integer("KolvoKupit")}});
    tables.push_back({QStringLiteral("sotrudniki"),
                      KeyKind::Numbered,
                      {key("UserId"), text("UFIO", 100), text("UTabNomer", 32), text("UPosition", 32),
                       text("UWorkPlace", 32), integer("UStatusId"), text("UStatus", 16), text("ULogin", 32),
                       text("UPassword", 32), text("UPasswordMD5", 32), dateTime("UDateCreation"),
                       boolean("UShow", true), boolean("UNotDel", false)}});
    // KeyId is NOT NULL with no default, so every INSERT into service must give it.
    tables.push_back({QStringLiteral("service"),
                      KeyKind::GivenText,
                      {make("KeyId", ColumnKind::Text, 64, true), dateTime("TDateTime")}});
    return tables;
}

} // namespace

QStringList StoreTable::columnNames() const
{
    QStringList names;
    for (const StoreColumn& c : columns)
        names << c.name;
    return names;
}

// The pointer points into the table's own vector, so it stays valid as long as the table does; for
// StoreTables that is the whole run of the program.
const StoreColumn* StoreTable::column(const QString& name) const
{
    for (const StoreColumn& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const std::vector<StoreTable>& StoreTables()
{
    // A function-local static is built once on the first call, and C++ makes that first build safe
    // when several threads reach it at once.
    static const std::vector<StoreTable> tables = makeTables();
    return tables;
}

QString CreateTableStatement(const StoreTable& table, ColumnDefinition definition)
{
    QStringList columns;
    for (const StoreColumn& column : table.columns)
        columns << definition(table, column);
    // For a table with columns A and B this gives "CREATE TABLE t (", then A's and B's definitions
    // each on their own indented line, joined by commas with none after the last, then ")".
    return QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (\n    ") +
           columns.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)");
}

QStringList StoreIndexStatements()
{
    // Plain CREATE INDEX without IF NOT EXISTS, so this list fits only a store that does not have
    // these indexes yet.
    return {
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
    };
}

QString ServiceRowStatement()
{
    // The row starts with no time in TDateTime.
    return QStringLiteral("INSERT INTO service (KeyId, TDateTime) VALUES ('DateMoveToolsInArhiv', NULL)");
}

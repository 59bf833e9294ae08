#include "data/PgSearchIndex.h"

#include "core/LogError.h"
#include "data/DbError.h"
#include "data/PgBackend.h"
#include "data/SearchIndex.h"

#include <exception>

namespace
{

QString indexName(const QString& column)
{
    return QString(column).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral("_trgm");
}

// The index folds letters by the database's own character type, the search
// by the text collation's. Where they differ (a Turkish dotless i) the index
// would miss rows the search finds, so it is not made there (nor under a "C"
// type, which cannot narrow Cyrillic anyway) and the search reads the
// catalogue as before.
const QString kFoldingAgrees = QStringLiteral(
    "(SELECT lower(p COLLATE \"default\") COLLATE \"C\" = lower(p COLLATE kervala_nocase) COLLATE \"C\" "
    "FROM (VALUES "
    "('ABCDEFGHIJKLMNOPQRSTUVWXYZ İÀÉÖÜÇŞĞ АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ "
    "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ'::text)) "
    "AS probe(p))");

} // namespace

const QStringList& PgTrigramColumns()
{
    // The text pieces users type: the article box and the comment, insert
    // and use lines.
    static const QStringList columns{
        QStringLiteral("tools_sklad.article"), QStringLiteral("tools_sklad.comment"),
        QStringLiteral("tools_sklad.plastin"), QStringLiteral("tools_sklad.primen")};
    return columns;
}

bool IsPgTrigramColumn(QStringView operand)
{
    for (const QString& column : PgTrigramColumns())
        if (operand.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList PgSearchIndexStatements()
{
    QStringList statements{QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")};
    for (const QString& column : PgTrigramColumns()) {
        const qsizetype dot = column.indexOf(QLatin1Char('.'));
        statements << QStringLiteral("DO $$ BEGIN IF %4 THEN CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin "
                                     "((%3::text) gin_trgm_ops); END IF; END $$")
                          .arg(indexName(column), column.left(dot), column.mid(dot + 1), kFoldingAgrees);
    }
    return statements;
}

void EnsurePgSearchIndex(pg_conn* connection)
{
    if (PgReadOnly(connection))
        return;
    QStringList missing;
    for (const QString& column : PgTrigramColumns())
        missing << QStringLiteral("to_regclass('%1') IS NULL").arg(indexName(column));
    try {
        // Only a store: an empty database (a copy about to fill it) is left alone.
        const PgRows state =
            PgRun(connection, QStringLiteral("SELECT to_regclass('tools_sklad') IS NOT NULL AND (%1)")
                                  .arg(missing.join(QStringLiteral(" OR "))));
        if (!state.rows.value(0, 0).toBool() ||
            !PgRun(connection, QStringLiteral("SELECT ") + kFoldingAgrees).rows.value(0, 0).toBool())
            return;
        // The planner weighs the indexes by the statistics of their
        // expressions. About 3 s at 100,000 tools, hence the progress.
        const QStringList statements = PgSearchIndexStatements() << QStringLiteral("ANALYZE tools_sklad");
        for (qsizetype i = 0; i < statements.size(); ++i) {
            ReportSearchIndexProgress(i, statements.size());
            PgRun(connection, statements[i]);
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("{9B1F4C2E-7A35-4E8D-B6F0-3D2A5C8E1F64}"), false, ExceptionText(e));
    }
    // Closes the progress window, whatever became of the build.
    ReportSearchIndexProgress(1, 1);
}

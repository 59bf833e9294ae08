/*
 * Runs a counting statement on a shared query and returns its Cnt field. Every path, failure
 * included, closes the query before returning, so the caller can reuse it straight away.
 */
#include "data/RowCount.h"

#include "core/LogError.h"
#include "data/DbQuery.h"

std::optional<qint64> CountRows(TDbQuery& query, const QString& sql, const IntegerParameters& parameters,
                                const QString& noRowId, const QString& failId)
{
    try {
        query.close();
        query.setSql(sql);
        for (const auto& [name, value] : parameters)
            query.setInteger(name, value);
        query.open();
        if (query.isEmpty()) {
            query.close();
            LogError(noRowId, true);
            return std::nullopt;
        }
        // Only the first row is read, so the statement must name its count Cnt.
        const qint64 count = query.asInteger(QStringLiteral("Cnt"));
        query.close();
        return count;
    } catch (...) {
        query.close();
        LogError(failId, true);
        return std::nullopt;
    }
}

/*
 * Small helpers that each reuse one query in the same steps: close it, set the statement, bind
 * integer parameters by name, open, read and close. CountRows logs and swallows any failure, while
 * ReadEmployeeNames lets exceptions through to its caller.
 */
#include "data/ScratchStatements.h"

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
        // Only the first row's Cnt is read.
        const qint64 count = query.asInteger(QStringLiteral("Cnt"));
        query.close();
        return count;
    } catch (...) {
        query.close();
        LogError(failId, true);
        return std::nullopt;
    }
}

std::vector<EmployeeName> ReadEmployeeNames(TDbQuery& query, const QString& sql,
                                            const IntegerParameters& parameters)
{
    query.close();
    query.setSql(sql);
    for (const auto& [name, value] : parameters)
        query.setInteger(name, value);
    query.open();
    std::vector<EmployeeName> names;
    // Reads every row until eof in the statement's order; an empty result gives an empty vector.
    for (; !query.eof(); query.next())
        names.push_back({query.asString(QStringLiteral("UserId")), query.asString(QStringLiteral("UFIO"))});
    query.close();
    return names;
}

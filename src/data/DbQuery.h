#pragma once

#include "data/AccessDialect.h"
#include "data/PgDialect.h"
#include "data/RowTable.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;
class TDbConnection;

// A statement with typed named parameters (:pName) and, for a SELECT, its
// rows fetched into memory with a current row. Field names are matched
// without regard to case; with duplicate names the first column counts.
// Every failure throws DbError.
class TDbQuery
{
public:
    explicit TDbQuery(TDbConnection* connection);
    ~TDbQuery();
    TDbQuery(const TDbQuery&) = delete;
    TDbQuery& operator=(const TDbQuery&) = delete;

    TDbConnection* connection() const { return m_connection; }

    void close();
    void setSql(const QString& sql);
    QString sql() const { return m_sql; }

    // Parameters keep their values until the text changes or they are set again.
    void setInteger(const QString& name, std::optional<qint64> value);
    void setString(const QString& name, const QString& value);
    void setBoolean(const QString& name, bool value);
    void setFloat(const QString& name, std::optional<double> value);
    void setDate(const QString& name, const QDateTime& value);
    // NULL in a column of any kind (a store copied between engines keeps its NULLs).
    void setNull(const QString& name);

    void open();   // runs a statement that returns rows
    int execSql(); // runs a statement without rows; returns the rows changed
    qint64 lastInsertId() const { return m_lastInsertId; } // the key the last INSERT gave its row
    void refresh(); // runs the same statement again, keeping the row position if it still exists

    bool active() const { return m_active; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return m_rows.rowCount(); }
    int recNo() const { return m_current; } // 0-based, -1 when there is no row
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();
    bool moveTo(int row);

    QStringList fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Values of the current row; a missing field throws.
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    QString asString(const QString& name) const;
    qint64 asInteger(const QString& name) const;
    double asFloat(const QString& name) const;
    bool asBoolean(const QString& name) const;
    QDateTime asDateTime(const QString& name) const;

    // Any row, for models that show the whole result.
    QVariant valueAt(int row, int column) const { return m_rows.value(row, column); }
    // A fetched value that the caller has just written to the database (in-grid editing).
    void setValueAt(int row, int column, const QVariant& value) { m_rows.setValue(row, column, value); }

    // Finalizes the prepared statement (the connection is closing).
    void releaseStatement();

    // Text and conversions shared with models.
    static QString toText(const QVariant& value);
    static QDateTime toDateTime(const QVariant& value);

private:
    QVariant currentValue(const QString& name) const;
    void run(bool expectRows);
    void runOnServer(bool expectRows);
    const QVariant& parameterValue(const QString& name) const;

    TDbConnection* m_connection;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    bool m_active = false;
    QStringList m_fieldNames;
    TRowTable m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_rowsAffected = 0;
    qint64 m_lastInsertId = 0;
    PositionalSql m_translated; // m_sql in SQLite's dialect, parameters by position
    QString m_translatedFrom;
    sqlite3_stmt* m_statement = nullptr;
    QString m_preparedSql;     // the text actually prepared
    int m_preparedFor = -1;    // the connection's open count it was prepared on
    PgStatement m_pgStatement; // m_sql in the server's dialect
    QString m_pgTranslatedFrom;
    QString m_pgInsertTable;
};

// Date-times as stored in the database.
QString DbDateTimeText(const QDateTime& moment);

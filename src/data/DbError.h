#pragma once

#include <QString>

#include <stdexcept>

// A failed statement, connection or field access; caught by the handler of
// the user action, which reports it with its own identifier.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The text of any caught exception, for the detail of a report.
QString ExceptionText(const std::exception& e);

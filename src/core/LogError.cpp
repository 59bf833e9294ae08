#include "core/LogError.h"

#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/DisplayText.h"
#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <exception>

namespace
{

QMutex appendMutex;

void appendLine(const QString& line)
{
    QMutexLocker lock(&appendMutex);
    QFile file(ProgramDir() + QStringLiteral("Err.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the report must never fail because the log cannot be written
    file.write((line + QStringLiteral("\r\n")).toUtf8());
}

void showReport(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        ShowMessage(text);
        return;
    }
    // Boxes belong to the user-interface thread; the caller does not wait.
    QMetaObject::invokeMethod(
        app, [text] { ShowMessage(text); }, Qt::QueuedConnection);
}

// The text of the exception being handled when the report is made from a
// handler: the engine's own words, which the box leaves out.
QString handledExceptionText()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return {};
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

QString withCause(const QString& detail, const QString& cause)
{
    if (cause.isEmpty() || detail.contains(cause))
        return detail;
    return detail.isEmpty() ? cause : detail + QStringLiteral(" - ") + cause;
}

} // namespace

QString LogErrorLine(const QDateTime& moment, const QString& identifier, const QString& detail)
{
    if (detail.isEmpty())
        return QStringLiteral("[%1] - %2").arg(DateTimeToStr(moment), identifier);
    return QStringLiteral("[%1] - %2 - %3").arg(DateTimeToStr(moment), identifier, detail);
}

void LogError(const QString& identifier, bool show, const QString& detail)
{
    appendLine(LogErrorLine(Clock::now(), identifier, withCause(detail, handledExceptionText())));
    if (show)
        showReport(detail.isEmpty() ? identifier : identifier + QStringLiteral("\r\n") + detail);
}

/*
 * Runs the HTTP server for phone scans. The listener is created from the server module on first
 * start and calls HttpServerCommandGet on worker threads. That method answers through
 * HandleScanRequest and forwards accepted texts to the owner's thread as OnScanReceived.
 */
#include "scan/MyMobScanServer.h"

#include "core/LogError.h"
#include "core/Messages.h"
#include "core/ProgramModules.h"
#include "scan/HttpListenerModule.h"
#include "scan/ScanRequestHandler.h"

#include <QMetaMethod>

int MobScanPortInRange(int port)
{
    // 7999 or 9000 give 8081; 8500 stays 8500.
    return port < 8000 || port > 8999 ? 8081 : port;
}

TScanServer::TScanServer(IScanRequestLookup& lookup, QObject* parent) : QObject(parent), FLookup(lookup)
{
}

TScanServer::~TScanServer()
{
    // The listener's handler captures this, so its workers are stopped before the members are
    // destroyed.
    Stop();
}

bool TScanServer::Start(int port)
{
    // Marked inactive first, so any failure below leaves Activ() false. A running listener is
    // stopped and then reused on the new port.
    FActiv = false;
    FPort = port;
    Stop();
    if (!MakeListener() || !FListener->Start(port)) {
        LogError(QStringLiteral("{71B8BA9A-BA8D-4ABE-94E2-86DD7653A0F7}"), false,
                 Msg(QStringLiteral(
                         "Не удалось запустить IdHTTPServer - FHttpServer.Active в TScanServer.Start(APort)"),
                     QStringLiteral(
                         "Failed to start IdHTTPServer - FHttpServer.Active in TScanServer.Start(APort)")));
        return false;
    }
    FActiv = true;
    return true;
}

void TScanServer::Stop()
{
    if (FListener)
        FListener->Stop();
}

// The listener lives in the server module, loaded when the server first starts.
bool TScanServer::MakeListener()
{
    if (FListener)
        return true;
    QString reason;
    const auto create = ProgramModuleFunction<HttpListenerModuleEntry>(kHttpListenerModule,
                                                                       kHttpListenerModuleEntry, &reason);
    if (!create) {
        LogError(QStringLiteral("{0F3E9B6C-72A4-4D1E-8C55-A9D20B7E6F13}"), false,
                 Msg(QStringLiteral("Не удалось загрузить модуль сервера сканирования: ") + reason,
                     QStringLiteral("The scan server module could not be loaded: ") + reason));
        return false;
    }
    FListener.reset(
        create([this](const TScanHttpRequest& request) { return HttpServerCommandGet(request); }));
    return true;
}

TScanHttpReply TScanServer::HttpServerCommandGet(const TScanHttpRequest& request)
{
    TScanHttpReply reply;
    // Any exception becomes status 500 with a fixed body and no scanned text, so the worker always
    // gets a reply.
    try {
        reply = HandleScanRequest(request, FLookup);
    } catch (...) {
        reply.status = 500;
        reply.body = QStringLiteral("Нет_данных");
        reply.scanned.reset();
    }
    // Nothing is queued when no slot is connected to OnScanReceived. The text is copied into the
    // call because the reply itself goes back to the worker.
    if (reply.scanned && isSignalConnected(QMetaMethod::fromSignal(&TScanServer::OnScanReceived))) {
        // Queued with this server as context: a call still waiting when the
        // server is freed is discarded with it.
        QMetaObject::invokeMethod(
            this, [this, text = *reply.scanned] { emit OnScanReceived(text); }, Qt::QueuedConnection);
    }
    return reply;
}

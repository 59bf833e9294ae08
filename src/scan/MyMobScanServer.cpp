#include "scan/MyMobScanServer.h"

#include "core/LogError.h"
#include "core/Messages.h"
#include "scan/ScanRequestHandler.h"

#include <httplib.h>

#include <QMetaMethod>

#include <sys/socket.h>

namespace
{

// Several phones at once, plus room for clients that connect and stall.
constexpr size_t kWorkerThreads = 16;
// A client that has sent nothing (or half a request) for this long is
// dropped, which also bounds how long closing the program can wait for it.
constexpr time_t kIdleSeconds = 2;

// Address reuse after a restart, but never a second listener on a port that
// is in use: the library's default would let two programs share the port.
void reuseAddressOnly(socket_t sock)
{
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

} // namespace

int MobScanPortInRange(int port)
{
    return port < 8000 || port > 8999 ? 8081 : port;
}

TScanServer::TScanServer(IScanRequestLookup& lookup, QObject* parent) : QObject(parent), FLookup(lookup)
{
}

TScanServer::~TScanServer()
{
    Stop();
}

bool TScanServer::Start(int port)
{
    FActiv = false;
    FPort = port;
    try {
        Stop();
        auto server = std::make_unique<httplib::Server>();
        server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
        server->set_socket_options(reuseAddressOnly);
        server->set_keep_alive_max_count(1);
        server->set_keep_alive_timeout(kIdleSeconds);
        server->set_read_timeout(kIdleSeconds, 0);
        server->set_write_timeout(kIdleSeconds, 0);
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            HttpServerCommandGet(&req, &res);
        };
        server->Get(".*", handler);
        server->Post(".*", handler);
        if (!server->bind_to_port("0.0.0.0", port))
            throw std::runtime_error("bind");
        FHttpServer = std::move(server);
        // The port is bound and listening: phones that connect before the loop
        // runs wait in the backlog, so the start does not wait for the loop.
        FListenThread = std::thread([server = FHttpServer.get()] { server->listen_after_bind(); });
        FActiv = true;
        return true;
    } catch (...) {
        LogError(QStringLiteral("{71B8BA9A-BA8D-4ABE-94E2-86DD7653A0F7}"), false,
                 Msg(QStringLiteral(
                         "Не удалось запустить IdHTTPServer - FHttpServer.Active в TScanServer.Start(APort)"),
                     QStringLiteral(
                         "Failed to start IdHTTPServer - FHttpServer.Active in TScanServer.Start(APort)")));
        return false;
    }
}

void TScanServer::Stop()
{
    if (!FHttpServer)
        return;
    // The library's stop() does nothing until the listening loop runs, so a
    // stop right after the start would leave the loop waiting for ever.
    for (int waited = 0; !FHttpServer->is_running() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FHttpServer->stop();
    if (FListenThread.joinable())
        FListenThread.join(); // the library joins its workers before listening returns
    FHttpServer.reset();
}

void TScanServer::HttpServerCommandGet(const void* request, void* response)
{
    const auto& req = *static_cast<const httplib::Request*>(request);
    auto& res = *static_cast<httplib::Response*>(response);
    TScanHttpRequest in;
    in.path = QString::fromStdString(req.path);
    const size_t question = req.target.find('?');
    if (question != std::string::npos)
        in.query = QByteArray::fromStdString(req.target.substr(question + 1));
    in.body = QByteArray::fromStdString(req.body);
    in.contentType = QByteArray::fromStdString(req.get_header_value("Content-Type"));

    TScanHttpReply reply;
    try {
        reply = HandleScanRequest(in, FLookup);
    } catch (...) {
        reply.status = 500;
        reply.body = QStringLiteral("Нет_данных");
        reply.scanned.reset();
    }
    res.status = reply.status;
    res.set_content(reply.body.toStdString(), kScanContentType);
    if (reply.scanned && isSignalConnected(QMetaMethod::fromSignal(&TScanServer::OnScanReceived))) {
        // Queued with this server as context: a call still waiting when the
        // server is freed is discarded with it.
        QMetaObject::invokeMethod(
            this, [this, text = *reply.scanned] { emit OnScanReceived(text); }, Qt::QueuedConnection);
    }
}

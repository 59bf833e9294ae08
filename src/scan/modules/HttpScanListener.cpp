// The phone server's HTTP side through cpp-httplib, in a module of its own
// so that the library is loaded only when the phone scanner is switched on.
#include "scan/HttpListenerModule.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <thread>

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

TScanHttpRequest requestOf(const httplib::Request& req)
{
    TScanHttpRequest in;
    in.path = QString::fromStdString(req.path);
    const size_t question = req.target.find('?');
    if (question != std::string::npos)
        in.query = QByteArray::fromStdString(req.target.substr(question + 1));
    in.body = QByteArray::fromStdString(req.body);
    in.contentType = QByteArray::fromStdString(req.get_header_value("Content-Type"));
    return in;
}

class THttpScanListener : public IHttpScanListener
{
public:
    explicit THttpScanListener(Handler handler) : FHandler(std::move(handler)) {}
    ~THttpScanListener() override { Stop(); }

    bool Start(int port) override
    {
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
                const TScanHttpReply reply = FHandler(requestOf(req));
                res.status = reply.status;
                res.set_content(reply.body.toStdString(), kScanContentType);
            };
            server->Get(".*", handler);
            server->Post(".*", handler);
            if (!server->bind_to_port("0.0.0.0", port))
                return false;
            FHttpServer = std::move(server);
            // The port is bound and listening: phones that connect before the loop
            // runs wait in the backlog, so the start does not wait for the loop.
            FListenThread = std::thread([server = FHttpServer.get()] { server->listen_after_bind(); });
            return true;
        } catch (...) {
            return false;
        }
    }

    void Stop() override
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

private:
    Handler FHandler;
    std::unique_ptr<httplib::Server> FHttpServer;
    std::thread FListenThread;
};

} // namespace

extern "C" Q_DECL_EXPORT IHttpScanListener* KervalaCreateHttpScanListener(IHttpScanListener::Handler handler)
{
    return new THttpScanListener(std::move(handler));
}

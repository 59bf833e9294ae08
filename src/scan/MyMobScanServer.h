#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <thread>

namespace httplib
{
class Server;
}
class IScanRequestLookup;

// The HTTP server that phones send their scans to. Each connection is
// served on a worker thread; accepted texts reach the owner's thread through
// a queued call that is dropped if the server is gone by then.
class TScanServer : public QObject
{
    Q_OBJECT
public:
    explicit TScanServer(IScanRequestLookup& lookup, QObject* parent = nullptr);
    // Stops listening and waits for the workers.
    ~TScanServer() override;

    // Listens on the port on every local IPv4 address; false when the port
    // is taken or the socket cannot be opened (reported, not shown).
    bool Start(int port);
    // Ends listening and every open connection; returns when the workers are done.
    void Stop();

    bool Activ() const { return FActiv; }
    int Port() const { return FPort; }

signals:
    // OnScanReceived: the trimmed text of every accepted scan.
    void OnScanReceived(const QString& qrCode);

private:
    void HttpServerCommandGet(const void* request, void* response);

    IScanRequestLookup& FLookup;
    std::unique_ptr<httplib::Server> FHttpServer;
    std::thread FListenThread;
    bool FActiv = false;
    int FPort = 0;
};

// The configured port when it lies in 8000 to 8999, else 8081.
int MobScanPortInRange(int port);

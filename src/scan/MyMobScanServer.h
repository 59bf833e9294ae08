#pragma once

#include <QObject>
#include <QString>

#include <memory>

class IHttpScanListener;
class IScanRequestLookup;
struct TScanHttpReply;
struct TScanHttpRequest;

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
    // is taken, the socket cannot be opened or the server module cannot be
    // loaded (reported, not shown).
    bool Start(int port);
    // Ends listening and every open connection; returns when the workers are done.
    void Stop();

    bool Activ() const { return FActiv; }
    int Port() const { return FPort; }

signals:
    // OnScanReceived: the trimmed text of every accepted scan.
    void OnScanReceived(const QString& qrCode);

private:
    TScanHttpReply HttpServerCommandGet(const TScanHttpRequest& request);
    bool MakeListener();

    IScanRequestLookup& FLookup;
    std::unique_ptr<IHttpScanListener> FListener;
    bool FActiv = false;
    int FPort = 0;
};

// The configured port when it lies in 8000 to 8999, else 8081.
int MobScanPortInRange(int port);

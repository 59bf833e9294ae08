// Load on the phone scan server: requests per second and latency of /scan on
// a store of 100,000 tools, against a bare server of the same library that
// answers a constant text, and how late a 10 ms timer of the user-interface
// thread fires meanwhile. Loopback only; a fixed number of requests.
//
//     bench_scan_server [kervala.mdb] [requests per client]
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/FirstInstall.h"
#include "scan/MyMobScanServer.h"
#include "scan/ScanLookups.h"
#include "scan/ScanRequestHandler.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{

// Each client thread sends its requests one after another, each on a new connection.
constexpr int kClients = 16;
// Fixed ports. If either is taken, main returns 1.
constexpr int kBenchPort = 18917;
constexpr int kBarePort = 18918;

// Passes tool lookups through to TScanLookups and reports a fixed loopback address and language 0.
class BenchLookup : public IScanRequestLookup
{
public:
    explicit BenchLookup(TScanLookups& lookups) : FLookups(lookups) {}
    QString ToolInfoByCode(const QString& text) override { return FLookups.ToolInfoByCode(text); }
    QString LocalIP() override { return QStringLiteral("127.0.0.1"); }
    int Lang() const override { return 0; }

private:
    TScanLookups& FLookups;
};

// One phone request on a connection of its own; true for a 200 answer.
bool request(int port, const std::string& target)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = false;
    // A failed connect leaves ok false, so it is counted as a failed request.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        // Connection: close makes the server shut the socket after answering, which is what ends
        // the recv loop below.
        const std::string text =
            "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        std::string answer;
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0)
            answer.append(buffer, size_t(n));
        // Only the 12-character status line is compared. The body is still read to the end, so the
        // latency covers the whole answer.
        ok = answer.compare(0, 12, "HTTP/1.1 200") == 0;
    }
    ::close(fd);
    return ok;
}

struct Figures {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    int failed = 0;
    double timerLateP99Ms = 0;
    double timerLateMaxMs = 0;
};

// Sorts its argument in place and returns 0 when empty. The index is floor(p·n) clamped to the
// last element: 1,000 samples at 0.99 give index 990.
double percentile(std::vector<double>& values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Runs the clients while this thread keeps its event loop and a 10 ms timer.
Figures load(int port, const std::vector<std::string>& targets, int perClient)
{
    // Each client writes only its own vector, so these need no lock. The shared counters are
    // atomic.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> failed = 0;
    std::atomic<int> running = kClients;
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < perClient; ++i) {
                // Request i of client c takes target (c·perClient + i) mod size, so clients start
                // at different points of the list.
                const std::string& target = targets[size_t(c * perClient + i) % targets.size()];
                QElapsedTimer t;
                t.start();
                if (!request(port, target))
                    ++failed;
                // The time covers connect, send and reading until the server closes.
                latencies[size_t(c)].push_back(double(t.nsecsElapsed()) / 1e6);
            }
            --running;
        });
    }
    std::vector<double> late;
    QElapsedTimer tick;
    tick.start();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Lateness is the time since the previous tick minus 10 ms, clamped at 0: a tick after
        // 13.4 ms records 3.4.
        late.push_back(std::max(0.0, double(tick.nsecsElapsed()) / 1e6 - 10.0));
        tick.restart();
    });
    timer.start(10);
    // This thread's event loop keeps running during the load, so the timer fires here, and so does
    // anything posted to this thread.
    QEventLoop loop;
    QTimer poll;
    // Checked every 5 ms. Once every client has finished, the loop ends.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (running == 0)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    timer.stop();
    for (std::thread& t : clients)
        t.join();
    // The wall time includes thread start-up and up to one poll interval after the last request.
    const double seconds = double(wall.nsecsElapsed()) / 1e9;

    std::vector<double> all;
    for (const auto& v : latencies)
        all.insert(all.end(), v.begin(), v.end());
    Figures f;
    // Failed requests are counted in the rate too.
    f.perSecond = double(all.size()) / seconds;
    f.p50Ms = percentile(all, 0.50);
    f.p99Ms = percentile(all, 0.99);
    f.failed = failed;
    f.timerLateMaxMs = late.empty() ? 0 : *std::max_element(late.begin(), late.end());
    f.timerLateP99Ms = percentile(late, 0.99);
    return f;
}

void print(const char* name, const Figures& f)
{
    std::printf(
        "%-28s %9.0f req/s   p50 %6.2f ms   p99 %6.2f ms   failed %d   10 ms timer late: p99 %5.2f ms, "
        "max %5.2f ms\n",
        name, f.perSecond, f.p50Ms, f.p99Ms, f.failed, f.timerLateP99Ms, f.timerLateMaxMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir folder;
    QString file = args.value(1);
    // Default 500, clamped to 10..20000. Text that is not a number gives 0 and so 10.
    const int perClient = std::clamp(args.value(2, QStringLiteral("500")).toInt(), 10, 20000);
    // Without an existing store file, a 100,000-tool store is made in a temporary folder that is
    // removed at exit.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        file = folder.filePath(QStringLiteral("kervala.mdb"));
        std::printf("creating a store of 100,000 tools...\n");
        const QString error = CreateDatabaseFile(file, 100000);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    // Existing tool numbers and codes, as phones send them.
    TDbConnection connection;
    connection.open(file, QString(), false);
    TDbQuery q(&connection);
    q.setSql(QStringLiteral("SELECT TipId, FieldsInInfo FROM tools_tip"));
    q.open();
    KeyedList fields;
    for (q.first(); !q.eof(); q.next())
        fields.setValue(q.asString(QStringLiteral("TipId")), q.asString(QStringLiteral("FieldsInInfo")));
    // Every 97th tool, asked for both by number and by QR code, so the requests mix both forms.
    q.setSql(QStringLiteral("SELECT ToolId, QRCode FROM tools_sklad WHERE ToolId % 97 = 0"));
    q.open();
    std::vector<std::string> targets;
    for (q.first(); !q.eof(); q.next()) {
        targets.push_back("/scan?qrcode=" + std::to_string(q.asInteger(QStringLiteral("ToolId"))));
        const QString code = q.asString(QStringLiteral("QRCode"));
        if (!code.isEmpty())
            targets.push_back("/scan?qrcode=" + QUrl::toPercentEncoding(code).toStdString());
    }
    connection.close();
    std::printf("%zu distinct requests, %d clients x %d requests each, no keep-alive\n", targets.size(),
                kClients, perClient);

    // The bare library answering a constant text, with the same connection set-up.
    httplib::Server bare;
    // Sixteen worker threads, one per client. At most one request per connection, matching the
    // clients.
    bare.new_task_queue = [] { return new httplib::ThreadPool(16); };
    bare.set_keep_alive_max_count(1);
    bare.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("OK", "text/plain; charset=utf-8");
    });
    if (!bare.bind_to_port("127.0.0.1", kBarePort))
        return 1;
    // listen_after_bind blocks, so it runs on its own thread. The wait below keeps the first
    // requests from racing the start.
    std::thread bareThread([&] { bare.listen_after_bind(); });
    while (!bare.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    TScanLookups lookups;
    lookups.SetDatabaseFile(file);
    lookups.SetFieldsInInfo(fields);
    BenchLookup lookup(lookups);
    std::atomic<int> handedOver = 0;
    Figures scan;
    {
        TScanServer server(lookup);
        QObject::connect(&server, &TScanServer::OnScanReceived, [&](const QString&) { ++handedOver; });
        if (!server.Start(kBenchPort))
            return 1;
        // Twenty requests per client whose figures are discarded.
        load(kBenchPort, targets, 20); // warm the connections
        scan = load(kBenchPort, targets, perClient);
    }
    const Figures plain = load(kBarePort, {"/scan?qrcode=1"}, perClient);
    bare.stop();
    bareThread.join();

    print("bare cpp-httplib (constant)", plain);
    print("/scan (lookup + hand-over)", scan);
    // A ratio below 1 means /scan serves fewer requests per second than the bare server.
    std::printf("throughput ratio %.2f, scans handed to the event loop: %d\n",
                scan.perSecond / plain.perSecond, handedOver.load());
    return 0;
}

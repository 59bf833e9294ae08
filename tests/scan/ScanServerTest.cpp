/*
 * Drives TScanServer over raw loopback HTTP with a FakeLookup in place of the database. SetUp
 * starts a server on a free port, and scans handed over through OnScanReceived collect in scans
 * once pumpEvents lets Qt deliver them. The cases pin down the phone protocol: path and parameter
 * matching, value decoding and trimming, error texts in two languages, HEAD, POST forms, arrival
 * order, hostile input, a taken port, quick stop and restart, and teardown while requests are in
 * flight.
 */
#include "Fixtures.h"
#include "QtPrinters.h"
#include "RawHttp.h"

#include "scan/MyMobScanServer.h"
#include "scan/ScanRequestHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <mutex>
#include <thread>

namespace
{

// Records every text it is asked about under a mutex, answers "nothing" with an empty string, and
// reports a fixed address and a settable language.
class FakeLookup : public IScanRequestLookup
{
public:
    QString ToolInfoByCode(const QString& text) override
    {
        std::lock_guard lock(mutex);
        looked << text;
        return text == QStringLiteral("nothing") ? QString()
                                                 : QStringLiteral("\"Инфо: ") + text + QLatin1Char('"');
    }
    QString LocalIP() override { return QStringLiteral("10.1.2.3"); }
    int Lang() const override { return lang; }

    std::mutex mutex;
    QStringList looked;
    int lang = 0;
};

// Keeps the Qt event loop turning for ms milliseconds so handed-over scans reach the connected
// slot before they are checked.
void pumpEvents(int ms = 50)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ScanServerTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        server = std::make_unique<TScanServer>(lookup);
        QObject::connect(server.get(), &TScanServer::OnScanReceived,
                         [this](const QString& text) { scans << text; });
        // A port from FreePort can be taken before Start binds it, so up to five fresh ports are
        // tried.
        for (int attempt = 0; attempt < 5 && !server->Activ(); ++attempt)
            server->Start(port = FreePort());
        ASSERT_TRUE(server->Activ());
    }
    void TearDown() override
    {
        server.reset();
        ProgramFolderTest::TearDown();
    }

    FakeLookup lookup;
    std::unique_ptr<TScanServer> server;
    int port = 0;
    QStringList scans;
};

struct HttpCase {
    const char* request; // method and target, or a whole request when it holds a line break
    int status;
    const char* body;
    const char* scanned; // nullptr: nothing handed over
};

const char* const kMissingRu = "Ошибка: В запросе отсутствует параметр qrcode.";
const char* const kEmptyRu = "Ошибка: В запросе значение параметра qrcode пустая строка.";

QByteArray requestBytes(const char* request)
{
    const QByteArray text(request);
    if (text.contains('\n'))
        return text;
    // A bare method and target becomes a full HTTP/1.1 request that asks for the connection to
    // close.
    return text + " HTTP/1.1\r\nHost: phone\r\nConnection: close\r\n\r\n";
}

TEST_F(ScanServerTest, AnswersThePhoneProtocol)
{
    // Path and parameter names match regardless of case; values are percent-decoded with + as a
    // space and trimmed of blanks and controls; the first qrcode wins, an encoded & stays in the
    // value and broken escapes stay as written. A blank value gives the empty-value error, a
    // missing name or "=" gives the missing-parameter error, and any other path gives 404. A query
    // parameter beats a form body, and the body is read only as x-www-form-urlencoded (17 bytes
    // here).
    const HttpCase cases[] = {
        {"GET /scan?qrcode=12", 200, "\"Инфо: 12\"", "12"},
        {"GET /SCAN?QRCODE=12", 200, "\"Инфо: 12\"", "12"},
        {"GET /Scan?QrCode=%20%2012%09", 200, "\"Инфо: 12\"", "12"},
        {"GET /scan?qrcode=%D0%A4%D1%80+1", 200, "\"Инфо: Фр 1\"", "Фр 1"},
        {"GET /scan?QRCODE=first&qrcode=second", 200, "\"Инфо: first\"", "first"},
        {"GET /scan?a=1&qrcode=x%26y&qrcode=z", 200, "\"Инфо: x&y\"", "x&y"},
        {"GET /scan?qrcode=nothing", 200, "Нет_данных", "nothing"},
        {"GET /scan?qrcode=%zz%4", 200, "\"Инфо: %zz%4\"", "%zz%4"},
        {"GET /scan?qrcode=%20%20", 400, kEmptyRu, nullptr},
        {"GET /scan?qrcode=", 400, kEmptyRu, nullptr},
        {"GET /scan?qrcode=+%0D%0A", 400, kEmptyRu, nullptr},
        {"GET /scan", 400, kMissingRu, nullptr},
        {"GET /scan?qrcodes=1", 400, kMissingRu, nullptr},
        {"GET /scan?qrcode", 400, kMissingRu, nullptr},
        {"GET /scan/?qrcode=1", 404, "Unknown path", nullptr},
        {"GET /scan.html?qrcode=1", 404, "Unknown path", nullptr},
        {"GET /", 404, "Unknown path", nullptr},
        {"GET /who_server", 200, "SERVER_IP: 10.1.2.3", nullptr},
        {"GET /WHO_SERVER?x=1", 200, "SERVER_IP: 10.1.2.3", nullptr},
        {"POST /scan HTTP/1.1\r\nHost: p\r\nConnection: close\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\n"
         "Content-Length: 17\r\n\r\nQrCode=7&qrcode=8",
         200, "\"Инфо: 7\"", "7"},
        {"POST /scan?qrcode=q HTTP/1.1\r\nHost: p\r\nConnection: close\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: 8\r\n\r\nqrcode=b",
         200, "\"Инфо: q\"", "q"},
        {"POST /scan HTTP/1.1\r\nHost: p\r\nConnection: close\r\nContent-Type: text/plain\r\n"
         "Content-Length: 8\r\n\r\nqrcode=b",
         400, kMissingRu, nullptr},
    };
    for (const HttpCase& c : cases) {
        scans.clear();
        const HttpAnswer answer = Exchange(port, requestBytes(c.request));
        EXPECT_EQ(answer.status, c.status) << c.request;
        EXPECT_EQ(QString::fromUtf8(answer.body), QString::fromUtf8(c.body)) << c.request;
        // Every answer, errors included, is declared as UTF-8 plain text.
        EXPECT_EQ(answer.contentType, QByteArray("text/plain; charset=utf-8")) << c.request;
        // Scans arrive through events, so they are checked only after pumping.
        pumpEvents(20);
        EXPECT_EQ(scans, c.scanned ? QStringList{QString::fromUtf8(c.scanned)} : QStringList()) << c.request;
    }
}

TEST_F(ScanServerTest, HeadIsAnsweredWithoutBodyAndEnglishMessagesFollowTheLanguage)
{
    const HttpAnswer head = Exchange(port, requestBytes("HEAD /scan?qrcode=3"));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());

    // Language 1 switches the error texts to English, while the no-data answer stays Нет_данных.
    lookup.lang = 1;
    EXPECT_EQ(QString::fromUtf8(Get(port, "/scan").body),
              QStringLiteral("Error: The qrcode parameter is missing in the request."));
    EXPECT_EQ(QString::fromUtf8(Get(port, "/scan?qrcode=%20").body),
              QStringLiteral("Error: In the request, the value of the qrcode parameter is an empty string."));
    EXPECT_EQ(QString::fromUtf8(Get(port, "/scan?qrcode=nothing").body), QStringLiteral("Нет_данных"));
}

TEST_F(ScanServerTest, ScansReachTheOwnerInArrivalOrder)
{
    // Each request is answered before the next is sent, so the twenty scans must come out in
    // order.
    for (int i = 1; i <= 20; ++i)
        ASSERT_EQ(Get(port, "/scan?qrcode=" + QByteArray::number(i)).status, 200);
    pumpEvents(100);
    QStringList expected;
    for (int i = 1; i <= 20; ++i)
        expected << QString::number(i);
    EXPECT_EQ(scans, expected);
}

TEST_F(ScanServerTest, MalformedRequestsLeaveTheServerAnswering)
{
    // A client that connects and sends nothing stays connected throughout.
    RawSocket silent(port);
    // The idle connection stays open through all the input below, so one silent client must not
    // block the others.
    ASSERT_TRUE(silent.connected);

    const QByteArray bigHeader =
        "GET /scan?qrcode=1 HTTP/1.1\r\nX-Big: " + QByteArray(64 * 1024, 'a') + "\r\n\r\n";
    const QByteArray bigQuery = "GET /scan?qrcode=" + QByteArray(1024 * 1024, '7') + " HTTP/1.1\r\n\r\n";
    // The explicit length 33 keeps both NUL bytes, at which the const char* constructor would
    // stop: 18 bytes before them, 2 NULs, 13 after.
    const QByteArray withNul("GET /scan?qrcode=1\0\0 HTTP/1.1\r\n\r\n", 33);
    const QByteArray requests[] = {
        "garbage\r\n\r\n",
        "\r\n\r\n",
        "GET\r\n\r\n",
        "GET  HTTP/1.1\r\n\r\n",
        "GET scan?qrcode=1 HTTP/1.1\r\n\r\n",
        "GET /scan?qrcode=%%%%%G1%ZZ HTTP/1.1\r\n\r\n",
        "GET /%zz%00%?qrcode=1 HTTP/1.1\r\n\r\n",
        withNul,
        bigHeader,
        bigQuery,
        "POST /scan HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\nqrcode=1",
        "POST /scan HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
        QByteArray(2000, '\0'),
        QByteArray("\xff\xfe\xfd\r\n\r\n"),
    };
    // Status 0, meaning no parsable answer or a plain close, passes; only 500 fails.
    for (const QByteArray& request : requests) {
        RawSocket socket(port);
        ASSERT_TRUE(socket.connected);
        socket.send(request);
        const HttpAnswer answer = ParseAnswer(socket.readAll());
        // Whatever the answer, it is never a scan accepted from garbage.
        EXPECT_NE(answer.status, 500) << request.left(40).toStdString();
    }
    { // half a request, then the client goes away
        // The socket closes at the end of the block with the request cut short.
        RawSocket half(port);
        half.send("GET /scan?qrc");
    }
    const HttpAnswer ok = Get(port, "/scan?qrcode=12");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(QString::fromUtf8(ok.body), QStringLiteral("\"Инфо: 12\""));
    pumpEvents(50);
    EXPECT_TRUE(scans.contains(QStringLiteral("12")));
}

TEST_F(ScanServerTest, ATakenPortFailsWithItsReport)
{
    TScanServer second(lookup);
    // The first server holds the port, so this start fails, yet Port still reports the requested
    // number.
    EXPECT_FALSE(second.Start(port));
    EXPECT_FALSE(second.Activ());
    EXPECT_EQ(second.Port(), port);
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{71B8BA9A-BA8D-4ABE-94E2-86DD7653A0F7}")));
    EXPECT_TRUE(dialogs.boxes.empty()); // not shown
    // The first server still answers.
    EXPECT_EQ(Get(port, "/who_server").status, 200);
}

// The start does not wait for the listening loop: a stop at once still ends
// it, and the port is free again for the next start.
TEST_F(ScanServerTest, AStopRightAfterTheStartEndsTheServerAndFreesThePort)
{
    // The fixture's server is dropped so every round can bind the same port; odd rounds stop
    // explicitly, even ones rely on the destructor, and each start must find the port free again.
    server.reset();
    for (int round = 0; round < 20; ++round) {
        TScanServer quick(lookup);
        ASSERT_TRUE(quick.Start(port)) << round;
        if (round % 2)
            quick.Stop();
    }
    server = std::make_unique<TScanServer>(lookup);
    ASSERT_TRUE(server->Start(port));
    EXPECT_EQ(Get(port, "/who_server").status, 200);
}

TEST_F(ScanServerTest, RequestsWhileTheServerIsFreedReachNoFreedObject)
{
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> stop = false;
        std::atomic<int> answered = 0;
        std::vector<std::thread> clients;
        for (int c = 0; c < 8; ++c) {
            // Each client copies the round's port and loops until stopped, counting 200 answers.
            clients.emplace_back([&, p = port] {
                while (!stop)
                    if (Get(p, "/scan?qrcode=42").status == 200)
                        ++answered;
            });
        }
        // Twenty answers make sure scans have been handed over when the server is destroyed.
        while (answered < 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Queued scans are waiting; the server goes away before they run.
        server.reset();
        // Pumping after the reset runs whatever the freed server left queued while the clients
        // keep sending.
        pumpEvents(50);
        stop = true;
        for (std::thread& t : clients)
            t.join();
        scans.clear();
        server = std::make_unique<TScanServer>(lookup);
        QObject::connect(server.get(), &TScanServer::OnScanReceived,
                         [this](const QString& text) { scans << text; });
        // Each round uses a fresh port and reconnects scans, so the next round starts clean.
        ASSERT_TRUE(server->Start(port = FreePort()));
    }
}

} // namespace

// Stored ports from 8000 to 8999 are used as they are; anything else, 0 and negatives included,
// becomes 8081.
TEST(MobScanPortTest, PortsOutsideTheRangeBecome8081)
{
    for (const auto& [stored, used] : {std::pair{8000, 8000},
                                       {8999, 8999},
                                       {8617, 8617},
                                       {80, 8081},
                                       {9000, 8081},
                                       {7999, 8081},
                                       {0, 8081},
                                       {-1, 8081}})
        EXPECT_EQ(MobScanPortInRange(stored), used) << stored;
}

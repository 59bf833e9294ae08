#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the phone server needs to answer: the tool lookup, the address it
// reports and the language of its messages. Called on connection threads.
class IScanRequestLookup
{
public:
    virtual ~IScanRequestLookup() = default;
    virtual QString ToolInfoByCode(const QString& text) = 0;
    virtual QString LocalIP() = 0;
    virtual int Lang() const = 0;
};

// One request as it came in; the method is not looked at.
struct TScanHttpRequest {
    QString path;     // URL-decoded, without the query string
    QByteArray query; // raw query string, percent-encoded
    QByteArray body;  // raw body
    QByteArray contentType;
};

struct TScanHttpReply {
    int status = 404;
    QString body;
    // The trimmed scanned text to hand to the main window, for an accepted /scan.
    std::optional<QString> scanned;
};

inline constexpr const char* kScanContentType = "text/plain; charset=utf-8";

TScanHttpReply HandleScanRequest(const TScanHttpRequest& request, IScanRequestLookup& lookup);

// The first value of the named parameter (name matched without regard to
// case) in a URL-encoded list such as a query string; nothing when absent.
// Percent escapes are UTF-8 bytes; an invalid escape stays as it stands.
std::optional<QString> FindUrlParameter(const QByteArray& encoded, const QString& name);

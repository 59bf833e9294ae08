/*
 * Answers the phone server's HTTP requests: /who_server reports the lookup's local address, and
 * /scan reads the qrcode parameter, trims it and returns the tool lookup's information text. Paths
 * are compared without regard to case, and the request method is never checked. The qrcode value
 * is taken from the query string, or from a form-encoded body when the query lacks it. Error texts
 * are in Russian unless the lookup's language is 1, which selects English.
 */
#include "scan/ScanRequestHandler.h"

#include "scan/ScanText.h"

#include <QList>

namespace
{

// Value of one hexadecimal digit in either case, or -1 so that decodeComponent can leave a
// malformed escape as written.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns + into a space and a % followed by two hex digits into that byte, then reads all bytes as
// UTF-8; for example a%20b+c gives "a b c", while %zz, or a % with fewer than two characters after
// it, stays literally.
QString decodeComponent(QByteArrayView part)
{
    QByteArray bytes;
    bytes.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < part.size() && hexValue(part[i + 1]) >= 0 &&
                   hexValue(part[i + 2]) >= 0) {
            bytes += char(hexValue(part[i + 1]) * 16 + hexValue(part[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    return QString::fromUtf8(bytes);
}

bool isFormBody(const QByteArray& contentType)
{
    return contentType.trimmed().toLower().startsWith("application/x-www-form-urlencoded");
}

QString msg(int lang, const char* ru, const char* en)
{
    return QString::fromUtf8(lang == 1 ? en : ru);
}

} // namespace

std::optional<QString> FindUrlParameter(const QByteArray& encoded, const QString& name)
{
    for (const QByteArray& pair : encoded.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        // A pair without '=' is skipped, the first matching name wins, and "qrcode=" yields an
        // empty string rather than nothing, which later gets the empty-value message.
        if (decodeComponent(QByteArrayView(pair).first(equals)).compare(name, Qt::CaseInsensitive) == 0)
            return decodeComponent(QByteArrayView(pair).sliced(equals + 1));
    }
    return std::nullopt;
}

TScanHttpReply HandleScanRequest(const TScanHttpRequest& request, IScanRequestLookup& lookup)
{
    TScanHttpReply reply;
    const int lang = lookup.Lang();
    if (request.path.compare(QStringLiteral("/who_server"), Qt::CaseInsensitive) == 0) {
        reply.status = 200;
        reply.body = QStringLiteral("SERVER_IP: ") + lookup.LocalIP();
        return reply;
    }
    if (request.path.compare(QStringLiteral("/scan"), Qt::CaseInsensitive) != 0) {
        reply.status = 404;
        reply.body = QStringLiteral("Unknown path");
        return reply;
    }
    std::optional<QString> value = FindUrlParameter(request.query, QStringLiteral("qrcode"));
    // The query string is searched first, so its qrcode wins over one in a form body.
    if (!value && isFormBody(request.contentType))
        value = FindUrlParameter(request.body, QStringLiteral("qrcode"));
    // Both error answers below share status 400.
    reply.status = 400;
    if (!value) {
        reply.body = msg(lang, "Ошибка: В запросе отсутствует параметр qrcode.",
                         "Error: The qrcode parameter is missing in the request.");
        return reply;
    }
    const QString text = TrimBlanksAndControls(*value);
    if (text.isEmpty()) {
        reply.body = msg(lang, "Ошибка: В запросе значение параметра qrcode пустая строка.",
                         "Error: In the request, the value of the qrcode parameter is an empty string.");
        return reply;
    }
    // An empty lookup still answers 200 with a no-data marker; only this path fills scanned.
    const QString info = lookup.ToolInfoByCode(text);
    reply.status = 200;
    reply.body = info.isEmpty() ? QStringLiteral("Нет_данных") : info;
    reply.scanned = text;
    return reply;
}

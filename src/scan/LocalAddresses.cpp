#include "scan/LocalAddresses.h"

#include "core/IniFile.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const QString kConnect = QStringLiteral("Connect");

QStringList usableAddresses()
{
    QStringList kept;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        const QString text = address.toString().trimmed();
        if (text.isEmpty() || text == QStringLiteral("127.0.0.1") || text.contains(QLatin1Char(':')) ||
            kept.contains(text))
            continue;
        kept << text;
    }
    return kept;
}

// The source address the system would use for traffic off this machine; a
// UDP socket that is only connected sends nothing.
QString routedAddress()
{
    const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (sock < 0)
        return QString();
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(53);
    ::inet_pton(AF_INET, "192.0.2.1", &remote.sin_addr); // documentation range, never answered
    QString result;
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
        local.sin_addr.s_addr != 0) {
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)))
            result = QString::fromLatin1(text);
    }
    ::close(sock);
    return result;
}

} // namespace

QString GetLocalIP(IniFile& ini)
{
    ini.writeString(kConnect, QStringLiteral("LocalIP"), QString());
    QString address = routedAddress();
    if (address.isEmpty() || address.startsWith(QStringLiteral("127.")))
        address = usableAddresses().value(0);
    ini.writeString(kConnect, QStringLiteral("LocalIP"), address);
    return address;
}

QString GetLocalIPAddresses(IniFile& ini, int index)
{
    const QStringList kept = usableAddresses();
    ini.writeString(kConnect, QStringLiteral("LocalIPAddresses"), kept.join(QLatin1Char(',')));
    if (index == 0)
        return kept.join(QLatin1Char(','));
    return kept.value(index - 1);
}

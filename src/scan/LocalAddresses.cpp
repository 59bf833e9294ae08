#include "scan/LocalAddresses.h"

#include "core/IniFile.h"

#include <QStringList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const QString kConnect = QStringLiteral("Connect");

// The IPv4 addresses of the interfaces that are up, loopback left out, each
// once. Read from the system directly: a network library loaded for this
// alone would cost every start its loading time.
QStringList usableAddresses()
{
    QStringList kept;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return kept;
    for (const ifaddrs* each = interfaces; each; each = each->ifa_next) {
        if (!each->ifa_addr || each->ifa_addr->sa_family != AF_INET || !(each->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(each->ifa_addr);
        if (!::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)))
            continue;
        const QString found = QString::fromLatin1(text);
        if (found != QStringLiteral("127.0.0.1") && !kept.contains(found))
            kept << found;
    }
    ::freeifaddrs(interfaces);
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

#include "scan/LocalAddresses.h"

#include "core/IniFile.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

// The machine's addresses as Qt's own network library lists them, kept the
// way the connection information shows them: IPv4, no loopback, each once.
TEST(LocalAddressesTest, TheListedAddressesAreTheMachinesIPv4OnesBesideLoopback)
{
    QStringList expected;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() &&
            !expected.contains(address.toString()))
            expected << address.toString();
    QTemporaryDir folder;
    IniFile ini(folder.filePath(QStringLiteral("config.ini")));
    QStringList listed = GetLocalIPAddresses(ini, 0).split(QLatin1Char(','), Qt::SkipEmptyParts);
    EXPECT_EQ(ini.readString(QStringLiteral("Connect"), QStringLiteral("LocalIPAddresses"), QString()),
              listed.join(QLatin1Char(',')));
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    EXPECT_FALSE(listed.contains(QStringLiteral("127.0.0.1")));
}

#pragma once

#include <QString>

class IniFile;

// The machine's address that phones on the network reach (the one the
// default route leaves from, else the first usable one); written to
// Connect/LocalIP, emptied first. Empty when there is none.
QString GetLocalIP(IniFile& ini);

// Index 0: every usable IPv4 address (no loopback, no repeats) joined by
// commas; index n: the n-th of them, or empty. The list goes to
// Connect/LocalIPAddresses.
QString GetLocalIPAddresses(IniFile& ini, int index);

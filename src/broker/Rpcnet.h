// The network address shown for a server in the server choice window.
#pragma once

#include <QString>

// Empty, or made only of ".", "0"-"9", ":" and "A"-"F": already an address, shown as it is.
bool IsAddressText(const QString &name);

// The first IPv4 address of a name in dotted form, or the name itself when it is an address.
// The lookup keeps the window responsive: window messages are processed while it runs. Instead of
// an address: "Call in Progress" while an earlier lookup is still running, "Unknown!" when the
// name does not resolve, "Error in GetHostByName" when the lookup itself fails.
QString AddressDisplayText(const QString &name);

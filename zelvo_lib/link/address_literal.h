#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

// Reads an address given from outside (a registration file, the
// installation file) that must be an address and nothing else: no host
// name, port, path or zone, and no shortened or octal IPv4 forms that
// resolvers read in more than one way.
class AddressLiteral {
public:
    // Four decimal parts from 0 to 255, without leading zeros.
    static std::optional<QHostAddress> ipv4(const QString& text);
    // An IPv4 address as above or an IPv6 literal without brackets.
    static std::optional<QHostAddress> ip(const QString& text);
};

/*
 * Checks the text's form before or alongside Qt's own parser, which alone would accept more; a
 * colon decides between IPv6 and IPv4.
 */
#include "link/address_literal.h"

#include <QRegularExpression>

std::optional<QHostAddress> AddressLiteral::ipv4(const QString& text) {
    static const QRegularExpression dotted(
        QStringLiteral("^(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\."
                       "(0|[1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch match = dotted.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The pattern limits each part to three digits, so 999 gets this far and is refused here.
    for (int part = 1; part <= 4; ++part) {
        if (match.capturedView(part).toInt() > 255) {
            return std::nullopt;
        }
    }
    return QHostAddress(text);
}

std::optional<QHostAddress> AddressLiteral::ip(const QString& text) {
    if (!text.contains(QLatin1Char(':'))) {
        return ipv4(text);
    }
    static const QRegularExpression ipv6Characters(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    QHostAddress address;
    // The character set has no '%', so an address with a zone such as fe80::1%eth0 is refused.
    if (!ipv6Characters.match(text).hasMatch() || !address.setAddress(text) ||
        address.protocol() != QAbstractSocket::IPv6Protocol) {
        return std::nullopt;
    }
    return address;
}

/*
 * Puts the same identity fields into the different JSON shapes that each message needs. The key
 * names are not uniform ("ver" or "version", "macaddr" or "mac_addr"), so a rename in one shape
 * must not be carried over to the others. The cloud flag is derived from relayUrl at each call.
 */
#include "controller_identity.h"

#include <QRegularExpression>

std::optional<quint64> ControllerIdentity::macValue(const QString& macaddr) {
    // Exactly six pairs with colons; dashes or bare digits do not match.
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    if (!pattern.match(macaddr).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // Twelve hex digits fit easily into 64 bits. The default "02:00:00:00:01:02" becomes
    // 0x020000000102, which is 2199023255810.
    const quint64 value = QString(macaddr).remove(QLatin1Char(':')).toULongLong(&ok, 16);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

QString ControllerIdentity::clientKey() const {
    // A macaddr that does not parse gives the key "0".
    return QString::number(macValue(macaddr).value_or(0));
}

Json ControllerIdentity::sysInfo(const QString& commonKeyText) const {
    // The common key's text goes in just as the caller passes it; the identity itself holds no
    // key.
    return Json{{"macaddr", JsonValue::toStd(macaddr)},
                {"model", JsonValue::toStd(model)},
                {"common_key", JsonValue::toStd(commonKeyText)},
                {"ver", JsonValue::toStd(version)},
                {"name", JsonValue::toStd(name)},
                {"nbx", cloud()},
                {"url", JsonValue::toStd(relayUrl)}};
}

Json ControllerIdentity::discoveryAnswer() const {
    return Json{{"model", JsonValue::toStd(model)},
                {"version", JsonValue::toStd(version)},
                {"macaddr", JsonValue::toStd(macaddr)},
                {"name", JsonValue::toStd(name)}};
}

Json ControllerIdentity::controllerInfo() const {
    return Json{{"name", JsonValue::toStd(name)},
                {"location", JsonValue::toStd(location)},
                {"size", JsonValue::toStd(size)},
                {"model", JsonValue::toStd(model)},
                {"ver", JsonValue::toStd(version)},
                {"macaddr", JsonValue::toStd(macaddr)},
                {"nbx", cloud()}};
}

Json ControllerIdentity::registration(const QString& ipaddr) const {
    // The address is a parameter because the identity has none of its own. The relay flag is named
    // "nbx_connect" here, not "nbx".
    return Json{{"model", JsonValue::toStd(model)},      {"version", JsonValue::toStd(version)},
                {"mac_addr", JsonValue::toStd(macaddr)}, {"name", JsonValue::toStd(name)},
                {"ip_addr", JsonValue::toStd(ipaddr)},   {"nbx_connect", cloud()},
                {"nbx_url", JsonValue::toStd(relayUrl)}};
}

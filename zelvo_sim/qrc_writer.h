#pragma once

#include "controller_identity.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

// This controller's registration file: one base64 text of a JSON object with
// "model", "version", "mac_addr", "name", "ip_addr", "nbx_connect", "nbx_url".
namespace QrcWriter {

QByteArray content(const ControllerIdentity& identity, const QString& ipaddr);
// "<MAC without colons>.qrc"
QString fileName(const ControllerIdentity& identity);
// The address a controller listening on this address registers: itself, or
// for any address the first IPv4 address of this PC that is not loopback.
QString address(const QHostAddress& listen);
// "<MAC without colons>.qrc" in the folder (made when missing); the path
// written, or nothing (error says why).
std::optional<QString> write(const QString& folder, const ControllerIdentity& identity,
                             const QString& ipaddr, QString* error = nullptr);

} // namespace QrcWriter

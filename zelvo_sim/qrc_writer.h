#pragma once

#include "controller_identity.h"

#include <QByteArray>
#include <QString>

#include <optional>

// This controller's registration file: one base64 text of a JSON object with
// "model", "version", "mac_addr", "name", "ip_addr", "nbx_connect", "nbx_url".
namespace QrcWriter {

QByteArray content(const ControllerIdentity& identity, const QString& ipaddr);
// "<MAC without colons>.qrc" in the folder (made when missing); the path
// written, or nothing (error says why).
std::optional<QString> write(const QString& folder, const ControllerIdentity& identity,
                             const QString& ipaddr, QString* error = nullptr);

} // namespace QrcWriter

#pragma once

#include <QByteArray>

// The controller's compressed replies: zlib format (RFC 1950), 15-bit window.
namespace ZipDeflate {

QByteArray deflate(const QByteArray& bytes);

// A valid zlib stream of inflatedSize spaces, made in small pieces so that
// the simulator never holds the inflated bytes itself.
QByteArray bomb(qint64 inflatedSize);

} // namespace ZipDeflate

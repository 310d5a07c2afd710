/*
 * Inflates a zlib stream chunk by chunk into one byte array, and hands it over only if the stream
 * ended properly.
 */
#include "crypto/zip_inflate.h"

#include "crypto/inflating_stream_buf.h"

#include <algorithm>
#include <array>

namespace ZipInflate {

std::optional<QByteArray> inflate(const QByteArray& zlibStream, qint64 maxOut) {
    // A negative maxOut becomes 0.
    const qint64 bound = std::clamp<qint64>(maxOut, 0, maxOutput);
    InflatingStreamBuf stream(zlibStream, bound);
    std::array<char, 64 * 1024> chunk{};
    QByteArray out;
    for (;;) {
        const auto length = static_cast<qsizetype>(stream.sgetn(chunk.data(), chunk.size()));
        if (length <= 0) {
            break;
        }
        // Grown by hand so that the capacity never passes the bound.
        const qint64 needed = qint64(out.size()) + length;
        if (needed > out.capacity()) {
            // Doubling keeps reallocations few: a full 10 MiB buffer would grow to 20 MiB, but
            // stops at the 16 MiB bound.
            out.reserve(static_cast<qsizetype>(
                std::min(bound, std::max(needed, 2 * qint64(out.capacity())))));
        }
        out.append(chunk.data(), length);
    }
    // The loop ends on failure as well as at the end; finished() tells them apart, and partial
    // output is dropped.
    if (!stream.finished()) {
        return std::nullopt;
    }
    return out;
}

} // namespace ZipInflate

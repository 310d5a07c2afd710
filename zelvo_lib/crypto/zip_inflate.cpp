#include "crypto/zip_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace {

class Inflater {
public:
    Inflater() { m_ready = inflateInit(&m_stream) == Z_OK; }
    ~Inflater() {
        if (m_ready) {
            inflateEnd(&m_stream);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return m_ready; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

// Grows the output by hand so that its capacity never passes the bound.
bool appendBounded(QByteArray& out, const char* data, qsizetype length, qint64 bound) {
    const qint64 needed = qint64(out.size()) + length;
    if (needed > bound) {
        return false;
    }
    if (needed > out.capacity()) {
        out.reserve(
            static_cast<qsizetype>(std::min(bound, std::max(needed, 2 * qint64(out.capacity())))));
    }
    out.append(data, length);
    return true;
}

} // namespace

namespace ZipInflate {

std::optional<QByteArray> inflate(const QByteArray& zlibStream, qint64 maxOut) {
    const qint64 bound = std::clamp<qint64>(maxOut, 0, maxOutput);
    Inflater inflater;
    if (!inflater.ready()) {
        return std::nullopt;
    }
    z_stream& stream = inflater.stream();
    // zlib counts input in 32-bit units; feed larger inputs piecewise.
    constexpr qsizetype maxChunkIn = std::numeric_limits<uInt>::max();
    qsizetype consumed = 0;
    std::array<unsigned char, 64 * 1024> chunk{};
    QByteArray out;
    for (;;) {
        if (stream.avail_in == 0 && consumed < zlibStream.size()) {
            const qsizetype piece = std::min(maxChunkIn, zlibStream.size() - consumed);
            stream.next_in =
                reinterpret_cast<Bytef*>(const_cast<char*>(zlibStream.constData() + consumed));
            stream.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int status = ::inflate(&stream, Z_NO_FLUSH);
        const auto produced = static_cast<qsizetype>(chunk.size() - stream.avail_out);
        if (produced > 0 &&
            !appendBounded(out, reinterpret_cast<const char*>(chunk.data()), produced, bound)) {
            return std::nullopt;
        }
        if (status == Z_STREAM_END) {
            // Anything after the end of the stream is not ours to ignore.
            if (stream.avail_in != 0 || consumed != zlibStream.size()) {
                return std::nullopt;
            }
            return out;
        }
        // Z_BUF_ERROR with input left to feed just means "give me more".
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && consumed < zlibStream.size()) {
            continue;
        }
        // Truncated input, Z_NEED_DICT, Z_DATA_ERROR, Z_MEM_ERROR.
        if (status != Z_OK) {
            return std::nullopt;
        }
    }
}

} // namespace ZipInflate

/*
 * Compresses bytes into one zlib stream in memory, taken from the caller or generated as spaces.
 * Both functions drive a Deflater alike: check ready(), feed the pieces in order and set finish on
 * the last one only. Even empty input goes through one finishing feed and yields a non-empty
 * stream, so an empty result means that zlib failed.
 */
#include "zip_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

// Owns the zlib state from construction to destruction. Copying is deleted because two copies
// would release the same state.
class Deflater {
public:
    Deflater() { m_ready = deflateInit(&m_stream, Z_BEST_COMPRESSION) == Z_OK; }
    ~Deflater() {
        if (m_ready) {
            deflateEnd(&m_stream);
        }
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool ready() const { return m_ready; }

    // Feeds one piece; finish ends the stream.
    bool feed(const char* data, qsizetype length, bool finish, QByteArray& out) {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        m_stream.avail_in = static_cast<uInt>(length);
        std::array<unsigned char, 16 * 1024> chunk{};
        const int flush = finish ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            m_stream.next_out = chunk.data();
            m_stream.avail_out = static_cast<uInt>(chunk.size());
            const int status = ::deflate(&m_stream, flush);
            if (status == Z_STREAM_ERROR) {
                return false;
            }
            out.append(reinterpret_cast<const char*>(chunk.data()),
                       static_cast<qsizetype>(chunk.size() - m_stream.avail_out));
            // Without finish, consumed input is enough, as zlib may hold output back for a later
            // call. With finish, output can still be pending after the input is used up, so the
            // loop runs until zlib reports the stream's end.
            if (finish ? status == Z_STREAM_END : m_stream.avail_in == 0) {
                return true;
            }
        }
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

// Replies are far below zlib's 32-bit input counter; larger inputs go in pieces.
constexpr qsizetype pieceSize = 1 << 20;

} // namespace

namespace ZipDeflate {

QByteArray deflate(const QByteArray& bytes) {
    Deflater deflater;
    QByteArray out;
    if (!deflater.ready()) {
        return out;
    }
    qsizetype offset = 0;
    // Input of 2.5 MiB goes in as 1, 1 and 0.5 MiB, the last with finish set.
    do {
        const qsizetype length = std::min(pieceSize, bytes.size() - offset);
        const bool last = offset + length == bytes.size();
        if (!deflater.feed(bytes.constData() + offset, length, last, out)) {
            return {};
        }
        offset += length;
    } while (offset < bytes.size());
    return out;
}

QByteArray bomb(qint64 inflatedSize) {
    Deflater deflater;
    QByteArray out;
    if (!deflater.ready()) {
        return out;
    }
    const QByteArray spaces(64 * 1024, ' ');
    qint64 left = std::max<qint64>(inflatedSize, 0);
    do {
        // A size of 100,000 is fed as 65,536 and then 34,464 spaces; a negative size counts as 0.
        const auto length = static_cast<qsizetype>(std::min<qint64>(spaces.size(), left));
        left -= length;
        if (!deflater.feed(spaces.constData(), length, left == 0, out)) {
            return {};
        }
    } while (left > 0);
    return out;
}

} // namespace ZipDeflate

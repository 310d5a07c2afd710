/*
 * Builds a PNG file in memory: the signature, a header chunk, the compressed rows and an end
 * chunk, in the order the format demands. encode asks the painter for each pixel, row by row from
 * the top left, and appendChunk frames each part with its length and checksum.
 */
#include "png_writer.h"

#include "zip_deflate.h"

#include <QtEndian>

#include <zlib.h>

namespace {

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    QByteArray body(type, 4);
    body.append(data);
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    png.append(body);
    // The checksum covers type and data, the length only the data: for the 13-byte header it runs
    // over 17 bytes.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.constData()),
                            uInt(body.size()));
    char crcBytes[4];
    qToBigEndian(quint32(crc), crcBytes);
    png.append(crcBytes, 4);
}

} // namespace

namespace PngWriter {

QByteArray encode(int width, int height, const Painter& paint) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
        return {};
    }
    // The last three bytes stay 0: standard compression, standard filtering, no interlace.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    QByteArray rows;
    rows.reserve(qsizetype(height) * (1 + 4 * qsizetype(width)));
    for (int y = 0; y < height; ++y) {
        rows.append('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            // Alpha moves from first to last: 0x80FF0000 is stored as FF 00 00 80.
            const quint32 argb = paint(x, y);
            rows.append(char((argb >> 16) & 0xff));
            rows.append(char((argb >> 8) & 0xff));
            rows.append(char(argb & 0xff));
            rows.append(char(argb >> 24));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", ZipDeflate::deflate(rows));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace PngWriter

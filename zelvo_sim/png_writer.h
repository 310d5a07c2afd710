#pragma once

#include <QByteArray>

#include <functional>

// Small PNG files for the demo's logo and certificates, drawn pixel by pixel.
namespace PngWriter {

// Colour of one pixel as 0xAARRGGBB.
using Painter = std::function<quint32(int x, int y)>;

// 8-bit RGBA, no interlace; empty for a size outside 1 to 4096.
QByteArray encode(int width, int height, const Painter& paint);

} // namespace PngWriter

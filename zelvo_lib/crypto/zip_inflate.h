#pragma once

#include <QByteArray>

#include <optional>

// Inflates the controller's compressed replies (zlib format) within a hard
// bound on the output size.
namespace ZipInflate {

inline constexpr qint64 maxOutput = 16 * 1024 * 1024;
// A point list is parsed as it inflates and keeps a few of each point's
// attributes, within the packet's memory budget: its text may be longer. A
// campus controller's 120,000 points take about 24 MiB.
inline constexpr qint64 maxPointListOutput = 64 * 1024 * 1024;

// Nothing when the stream is malformed, truncated, needs a preset dictionary,
// has bytes after its end, or inflates to more than maxOut bytes. maxOut can
// only lower the bound, never raise it past maxOutput.
std::optional<QByteArray> inflate(const QByteArray& zlibStream, qint64 maxOut = maxOutput);

} // namespace ZipInflate

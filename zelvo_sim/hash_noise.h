#pragma once

#include <QString>

// Repeatable noise for the simulated readings: numbers that depend only on a
// seed and an index, never on when or how often they are asked for.
namespace HashNoise {

quint64 seedOf(const QString& id);
// A number in [-1, 1).
double unit(quint64 seed, qint64 index);

} // namespace HashNoise

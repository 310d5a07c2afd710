/*
 * Hashes an id's text into a seed, then scrambles seed and index together, so neighbouring indices
 * give unrelated numbers without any stored state.
 */
#include "hash_noise.h"

namespace {

// SplitMix64's finaliser.
quint64 mix(quint64 x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

namespace HashNoise {

quint64 seedOf(const QString& id) {
    quint64 hash = 0xcbf29ce484222325ULL; // FNV-1a
    for (const char byte : id.toUtf8()) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
    }
    return hash;
}

double unit(quint64 seed, qint64 index) {
    const quint64 bits = mix(seed ^ mix(static_cast<quint64>(index)));
    // The top 53 bits divided by 2^52 give [0, 2), exact in a double.
    return double(bits >> 11) / double(1ULL << 52) - 1.0;
}

} // namespace HashNoise

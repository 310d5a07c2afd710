/*
 * Turns a byte string and a 128-bit key into a 64-bit hash. The call operator seeds four words of
 * state from the key, absorbs the text eight bytes at a time, then one last word with the leftover
 * bytes and the length, and mixes again before folding the state into the result. Hashing changes
 * nothing in the object, so threads can share one.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

// Keyed hash of texts (SipHash with the given numbers of rounds). Without the
// key nobody can choose texts that collide, so a hash table fed from outside
// keeps its speed.
template <int compressionRounds, int finalRounds> class SipHash {
public:
    constexpr SipHash(std::uint64_t k0, std::uint64_t k1) : k0_(k0), k1_(k1) {}

    // One key drawn at random for the whole process.
    static const SipHash& processWide() {
        // Runs once, on the first call, even when several threads make it together. The key lasts
        // as long as the process, so a hash means nothing to another run.
        static const SipHash hash = [] {
            std::random_device device;
            const auto word = [&device] {
                return (std::uint64_t(device()) << 32) ^ std::uint64_t(device());
            };
            const std::uint64_t k0 = word();
            return SipHash(k0, word());
        }();
        return hash;
    }

    std::uint64_t operator()(std::string_view bytes) const {
        State state{k0_ ^ 0x736f6d6570736575ull, k1_ ^ 0x646f72616e646f6dull,
                    k0_ ^ 0x6c7967656e657261ull, k1_ ^ 0x7465646279746573ull};
        // For 19 bytes this is 16: two full words, and three bytes left for the last one.
        const std::size_t whole = bytes.size() - bytes.size() % 8;
        for (std::size_t at = 0; at < whole; at += 8) {
            state.absorb(littleEndian(bytes.data() + at, 8), compressionRounds);
        }
        // The length modulo 256 takes the top byte and at most seven leftover bytes lie below it,
        // so the two never overlap. The length also tells apart texts that differ only in trailing
        // zero bytes.
        std::uint64_t last = std::uint64_t(bytes.size() & 0xff) << 56;
        last |= littleEndian(bytes.data() + whole, bytes.size() - whole);
        state.absorb(last, compressionRounds);
        state.v2 ^= 0xff;
        state.rounds(finalRounds);
        return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
    }

private:
    struct State {
        std::uint64_t v0, v1, v2, v3;

        static std::uint64_t rotl(std::uint64_t x, int bits) {
            return (x << bits) | (x >> (64 - bits));
        }
        void rounds(int count) {
            for (int i = 0; i < count; ++i) {
                v0 += v1;
                v1 = rotl(v1, 13);
                v1 ^= v0;
                v0 = rotl(v0, 32);
                v2 += v3;
                v3 = rotl(v3, 16);
                v3 ^= v2;
                v0 += v3;
                v3 = rotl(v3, 21);
                v3 ^= v0;
                v2 += v1;
                v1 = rotl(v1, 17);
                v1 ^= v2;
                v2 = rotl(v2, 32);
            }
        }
        void absorb(std::uint64_t word, int count) {
            v3 ^= word;
            rounds(count);
            v0 ^= word;
        }
    };

    // Takes at most 8 bytes; none give 0. The unsigned cast keeps a byte above 0x7f from spreading
    // its sign over the higher ones.
    static std::uint64_t littleEndian(const char* bytes, std::size_t count) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < count; ++i) {
            word |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
        return word;
    }

    std::uint64_t k0_;
    std::uint64_t k1_;
};

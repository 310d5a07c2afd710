#pragma once

#include <chrono>

#include <cstddef>

// Gives memory that large work freed back to the system. glibc keeps what a
// large packet took in the heap of the thread that decoded it, and the holes
// a slide's pictures leave in the screen thread's heap, so without a trim a
// display's resident size climbs with each flood of large packets and stays
// there. Elsewhere it does nothing.
namespace MemoryTrim {

inline constexpr std::chrono::milliseconds delay{1000};
inline constexpr std::size_t largeBlockBytes = 1024 * 1024;

// Fixes the allocator's thresholds for the process's life; call before any
// thread starts. Blocks of largeBlockBytes or more get pages of their own,
// given back when freed, and a thread's heap gives back what it holds free
// above that. Left to itself, glibc raises both thresholds to the largest
// block freed so far, and a thread heap's free top is never trimmed: each
// thread that once decoded a large packet would keep about twice its size.
void fixThresholds();

// One trim, delay after the first ask; the asks within the delay share it.
// Screen's thread only.
void soon();

} // namespace MemoryTrim

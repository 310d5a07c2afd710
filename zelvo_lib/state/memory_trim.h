#pragma once

#include <chrono>

// Gives memory that large work freed back to the system. glibc keeps what a
// large packet took in the heap of the thread that decoded it, so without a
// trim a display's resident size climbs with each flood of large packets and
// stays there. Elsewhere it does nothing.
namespace MemoryTrim {

inline constexpr std::chrono::milliseconds delay{1000};

// One trim, delay after the first ask; the asks within the delay share it.
// Screen's thread only.
void soon();

} // namespace MemoryTrim

#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

// Numbers from outside turned into integers only where they fit: a cast of
// 1e300 or NaN to an integer is undefined.
namespace CheckedNumber {

// The whole part of value; nothing for NaN, the infinities and values out of
// T's range.
template <std::signed_integral T> std::optional<T> whole(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double part = std::trunc(value);
    // -min is 2^(bits-1), one past max, and exact as a double.
    const double limit = -static_cast<double>(std::numeric_limits<T>::min());
    if (part < -limit || part >= limit) {
        return std::nullopt;
    }
    return static_cast<T>(part);
}

// value as a T when T holds it.
template <std::signed_integral T> std::optional<T> narrowed(long long value) {
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

} // namespace CheckedNumber

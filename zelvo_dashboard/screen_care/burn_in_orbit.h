#pragma once

#include <QPoint>

// Where the whole page stands, one step an hour on a circle round its place
// that it goes round once a day, so that no edge stays on the same pixels for
// days on end.
namespace BurnInOrbit {

inline constexpr int reach = 4;
inline constexpr int stepsPerDay = 24;

// The offset for an hour counted from any fixed start; never farther than
// reach from the centre.
QPoint offset(long long hour);

} // namespace BurnInOrbit

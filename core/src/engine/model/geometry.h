// Distances are measured in double precision from the widened single-precision positions.
#pragma once

#include <cmath>

namespace korvan {

inline double horizontal_distance(double ax, double az, double bx, double bz) { return std::hypot(ax - bx, az - bz); }

}  // namespace korvan

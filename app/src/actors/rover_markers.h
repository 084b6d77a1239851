// Markers on the rover model, by which its systems find the root and the parts that move or switch.
// There is only ever one rover, so they carry no id.
#pragma once

#include <cstdint>

namespace korvan::app {

struct VehicleRoot {};

// One of the six wheels.
struct VehicleWheel {
  float side = 0;      // the wheel's x offset: −0.7 or 0.7
  bool front = false;  // one of the two wheels of the front row
};

// One of the two headlight lens blocks, which glow while the headlights are lit.
struct VehicleLens {};

// One of the two cargo boxes in the bed, shown as the hold fills.
struct VehicleCargoBox {
  std::uint64_t index = 0;  // 0 shows from the first item on, 1 from the 31st
};

// One of the two headlight spot lights.
struct VehicleHeadlight {};

}  // namespace korvan::app

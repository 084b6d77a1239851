// Walks an old save's state and the same state written again by this version side by side, and lists
// every value of the old one that did not come through. Only what the old value holds is compared: keys
// and array elements that only the new value has are later additions, not losses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "save/json_value.h"

namespace korvan::app {

// Numbers agree within 1e-5 of the larger magnitude (absolute 1e-5 below 1). The player's height,
// the clock, the voxel edits and the version change on purpose and are skipped; so are the far
// deposits appended after the old nodes. One Russian line per difference is appended, in walk order:
// object keys ascending, array elements by index, positions named like state.buildings[2].input.coal.
void compare_json_values(const JsonValue& old_value, const JsonValue& new_value, std::string_view path,
                         std::vector<std::string>& differences);

// Exact equality of two value trees: the same kinds throughout (an integer is no float), numbers by
// value, objects by the same keys.
bool json_values_equal(const JsonValue& a, const JsonValue& b);

}  // namespace korvan::app

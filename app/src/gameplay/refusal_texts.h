// The player's words for a refused block edit, shown by the action toasts and by the HUD's hints.
#pragma once

#include <string_view>

#include "voxel/voxel.h"

namespace korvan::app {

// Empty for a code outside the list.
std::string_view block_edit_error_text(BlockEditError e);

}  // namespace korvan::app

// The save envelope around the state: {"format", "version", "savedAt", "state"}.
#pragma once

#include <string>
#include <string_view>

#include "engine/model/state.h"
#include "save/result.h"

namespace korvan {

// Every check of the envelope and the whole load pipeline after the file is read.
SaveResult<GameState> load_envelope(std::string_view text);
// The compact envelope text; "version" is always the current one.
std::string write_envelope(const GameState& s, std::string_view saved_at);

}  // namespace korvan

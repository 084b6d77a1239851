// Replacing a save file so that it holds either its old text or the complete new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "save/result.h"

namespace korvan {

// Writes the text into a new temporary file ".{name}.{pid}.{n}.tmp" beside the target,
// forces it to disk, renames it over the target and syncs the directory. The temporary
// file is created exclusively and never through a link; when the target is a symbolic
// link, its final destination is replaced and the link kept. On failure the temporary
// file is removed and the target is left as it was. `path` is the name used in messages.
MaybeMessage write_file_atomically(const std::filesystem::path& path, std::string_view text);

// Removes the temporary files that saves to `path` (through its links, as above) left behind
// when their process died before renaming them: plain files named exactly as this writer
// names them, whose process id no longer exists. Nothing else is touched. Returns the paths
// removed; what cannot be removed stays.
std::vector<std::filesystem::path> remove_leftover_temporaries(const std::filesystem::path& path);

// The next value of the process-wide counter that numbers temporary files.
std::uint64_t save_counter_value();

}  // namespace korvan

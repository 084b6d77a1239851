// A run-time check that the untouched columns the mesher builds chunks from (the core's `fill_column`)
// agree with the core's voxel by voxel `base_block`: 48 sampled columns, six layers each, compared kind by
// kind. A disagreement is only logged; meshing goes on with the filled columns.
#pragma once

#include "engine/model/ids.h"

namespace korvan::app {

struct BaseCheck {
  u32 matches = 0, comparisons = 0;
};

// Compares the two rules for this seed, logging the first three mismatches at warning level.
BaseCheck check_base_rule(u32 seed);

// True for the first caller in the process only: the check and its grid line run once per process.
bool claim_base_check();
// Lets the next claim succeed again, for tests that look for the grid line.
void rearm_base_check();

// Runs the check for the first caller in the process and logs the grid's dimensions with its counts.
void base_check_once(u32 seed);

}  // namespace korvan::app

// The "savedAt" text of a save: UTC, proleptic Gregorian, "YYYY-MM-DDTHH:MM:SS.mmmZ".
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

// For whole seconds since 1970-01-01T00:00:00Z and a millisecond part (capped at 999).
// A year above 9999 prints all its digits.
std::string format_saved_at(std::int64_t seconds, std::uint32_t milliseconds);
// The current UTC time; a clock set before 1970 gives the 1970 epoch.
std::string saved_at_now();

}  // namespace korvan

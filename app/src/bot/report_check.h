// One check a self-play run records for its report. A header of its own, because BotState's check lists
// hold it as well as the report skeleton (bot/report_skeleton.h).
#pragma once

#include <string>

namespace korvan::app {

// The whole check text (where the text states its outcome, "OK" or "FAIL" is already in its last
// place) and whether it passed.
struct ReportCheck {
  std::string text;
  bool ok = false;
  friend bool operator==(const ReportCheck&, const ReportCheck&) = default;
};

}  // namespace korvan::app

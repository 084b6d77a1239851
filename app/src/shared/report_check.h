// One check a self-play run records for its report. It lives here rather than beside the report
// skeleton (bot/report_skeleton.h) because BotState's check lists hold it.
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

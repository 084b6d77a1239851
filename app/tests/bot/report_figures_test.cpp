// The small figures every self-play report prints, and the one-line console record of writing a report.
#include "bot/report_figures.h"

#include <gtest/gtest.h>

#include <fstream>

#include "bot/automation_report.h"
#include "bot/research_report.h"
#include "bot/transport_report.h"
#include "support/bot_bench.h"

namespace korvan::app {
namespace {

// Moscow is three hours ahead of UTC, so second 0 reads 03:00 and 75600 (21:00 UTC) wraps to
// midnight. The negative case must not give a negative time of day, and 1798761600 is 20819 whole
// days, so it reads like 0.
TEST(ReportFigures, MoscowClockTimeOfTheReport) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "03:00:00"},     {-86400, "03:00:00"},     {75600, "00:00:00"},
      {75599, "23:59:59"}, {1798761600, "03:00:00"}, {1798761600 + 37 * 60 + 4, "03:37:04"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(msk_clock_text(seconds), text) << seconds;
}

// A run without samples gives zeros, not a division by zero or a minimum of an empty list.
TEST(ReportFigures, FrameRateMeanAndMinimum) {
  EXPECT_EQ(fps_figures({}).average, 0.0f);
  EXPECT_EQ(fps_figures({}).minimum, 0.0f);
  const FpsFigures f = fps_figures({60.0f, 30.0f, 90.0f});
  EXPECT_FLOAT_EQ(f.average, 60.0f);
  EXPECT_FLOAT_EQ(f.minimum, 30.0f);
}

// A missing file keeps its line with 0 bytes, so the list still has one line for each name asked
// for.
TEST(ReportFigures, TwoDecimalListsAndShotSizeLines) {
  EXPECT_EQ(format_f32_list({3.36f, 3.4f, 0.0f}), (std::vector<std::string>{"3.36", "3.40", "0.00"}));
  testing::BotBench b;
  testing::write_bytes(b.mode.shot_dir / "a.png", 5001);
  EXPECT_EQ(shot_size_lines(b.mode.shot_dir, {"a.png", "missing.png"}),
            (std::vector<std::string>{"a.png: 5001 байт", "missing.png: 0 байт"}));
}

// Each report names itself on the console; a failed write only says so.
TEST(ReportFigures, EachReportIsWrittenWholeOrItsFailureIsPrinted) {
  struct Case {
    const char* file;
    const char* what;
    // The writers take different arguments; the lambdas hide that, so one loop can drive all
    // three.
    std::function<void(testing::BotBench&)> write;
  };
  const Case cases[] = {
      {"bot-research-report.txt", "research-отчёт",
       [](testing::BotBench& b) { write_research_report(b.bot, b.mode, b.state, {}, {}, {}); }},
      {"bot-automation-report.txt", "automation-отчёт",
       [](testing::BotBench& b) { write_automation_report(b.bot, b.mode, b.state, {}, {}, {}, {}); }},
      {"bot-transport-report.txt", "transport-отчёт",
       [](testing::BotBench& b) { write_transport_report(b.bot, b.mode, b.state, {}, {}, 0.0f, {}); }},
  };
  for (const Case& c : cases) {
    // A new bench for each report, because the second half of the loop destroys the screenshot
    // folder.
    testing::BotBench b;
    ::testing::internal::CaptureStdout();
    c.write(b);
    const std::filesystem::path path = b.mode.shot_dir / c.file;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string("[BOT] ") + c.what + " записан: " + path.string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(path));

    std::filesystem::remove_all(b.mode.shot_dir);
    // A file in place of the folder makes the write fail on the same bench that has just
    // succeeded.
    std::ofstream(b.mode.shot_dir) << "a file where the directory was";
    ::testing::internal::CaptureStdout();
    c.write(b);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // rfind from position 0 can match only at the start, so this is a prefix test; the wording
    // after the colon is left open.
    EXPECT_EQ(out.rfind(std::string("[BOT] не удалось записать ") + c.what + ": ", 0), 0u) << out;
  }
}

}  // namespace
}  // namespace korvan::app

// Reading the run's mode from the environment: every accepted and refused spelling.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utils/Log.h>

#include <cstdio>
#include <map>

#include "main/env.h"

namespace korvan::app {
namespace {

using Raw = std::optional<std::string>;

// Raw keeps an unset variable (nullopt) apart from one set to a blank value, although this flag
// reads both as off.
struct BotCase {
  Raw raw;
  bool on;
};
// Trimming and case folding come before the match, so "\tyes\n" and " TRUE " count. Only outer
// white space goes: "t rue" keeps its inner space and stays off.
TEST(Env, BotFlag) {
  const BotCase cases[] = {
      {" TRUE ", true},  {"1", true},
      {"true", true},    {"Yes", true},
      {"\tyes\n", true}, {"\xE2\x80\x83true\xC2\xA0", true},  // em space and no-break space are Unicode white space
      {"2", false},      {"on", false},
      {"y", false},      {"", false},
      {"   ", false},    {std::nullopt, false},
      {"t rue", false},  {"\xFFtrue", false},  // not UTF-8 reads as unset
  };
  for (const BotCase& c : cases) EXPECT_EQ(read_bot_flag(c.raw), c.on) << (c.raw ? *c.raw : "(unset)");
}

struct ScenarioCase {
  Raw raw;
  BotScenario scenario;
};
// The value must match whole after trimming and case folding. The suffixes v2 to v6 share one
// scenario, while v1, v7 and a bare "migrate_v" match nothing and give Full, the same result as an
// unset variable.
TEST(Env, Scenario) {
  const ScenarioCase cases[] = {
      {"  Migrate_V4", BotScenario::MigrateV2},
      {"migrate_v2", BotScenario::MigrateV2},
      {"MIGRATE_V3", BotScenario::MigrateV2},
      {"migrate_v5", BotScenario::MigrateV2},
      {"migrate_v6 ", BotScenario::MigrateV2},
      {"migrate", BotScenario::Migrate},
      {"ROVER", BotScenario::Transport},
      {"transport", BotScenario::Transport},
      {"research\t", BotScenario::Research},
      {"Automation", BotScenario::Automation},
      {"migrate_v7", BotScenario::Full},
      {"migrate_v1", BotScenario::Full},
      {"migrate_v", BotScenario::Full},
      {"auto", BotScenario::Full},
      {"migrate v2", BotScenario::Full},
      {"migrate _v2", BotScenario::Full},
      {"", BotScenario::Full},
      {std::nullopt, BotScenario::Full},
      {"r\xC3\xA9search", BotScenario::Full},
      {"research\xFF", BotScenario::Full},
  };
  for (const ScenarioCase& c : cases) EXPECT_EQ(read_scenario(c.raw), c.scenario) << (c.raw ? *c.raw : "(unset)");
}

TEST(Env, ScenarioNamesAreTheVariantNames) {
  EXPECT_EQ(scenario_name(BotScenario::Full), "Full");
  EXPECT_EQ(scenario_name(BotScenario::Migrate), "Migrate");
  EXPECT_EQ(scenario_name(BotScenario::MigrateV2), "MigrateV2");
  EXPECT_EQ(scenario_name(BotScenario::Automation), "Automation");
  EXPECT_EQ(scenario_name(BotScenario::Research), "Research");
  EXPECT_EQ(scenario_name(BotScenario::Transport), "Transport");
}

struct WatchCase {
  Raw raw;
  bool on;
};
// The default is the reverse of the bot flag's: only a trimmed "0" switches it off. "00" is not
// taken as the number zero, so it leaves the switch on.
TEST(Env, WatchdogSwitch) {
  const WatchCase cases[] = {
      {" 0 ", false},  {"0", false}, {"\t0\n", false}, {"00", true},         {"no", true},
      {"false", true}, {"", true},   {"1", true},      {std::nullopt, true}, {"0\xFF", true},
  };
  for (const WatchCase& c : cases) EXPECT_EQ(read_watch_flag(c.raw), c.on) << (c.raw ? *c.raw : "(unset)");
}

TEST(Env, TrimStopsAtTheFirstOtherCharacter) {
  EXPECT_EQ(trim_unicode("  a b \t"), "a b");
  EXPECT_EQ(trim_unicode("\xE3\x80\x80x\xE2\x80\xA8"), "x");  // ideographic space, line separator
  EXPECT_EQ(trim_unicode("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // zero-width space is not white space
  EXPECT_EQ(trim_unicode(" \n "), "");
}

TEST(Env, Utf8Validity) {
  EXPECT_TRUE(valid_utf8("Тувелин"));
  EXPECT_TRUE(valid_utf8("\xF0\x9F\x9A\x80"));
  EXPECT_FALSE(valid_utf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(valid_utf8("\xE2\x80"));          // cut short
  EXPECT_FALSE(valid_utf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
}

// The map is moved into the closure, so the returned lookup owns its data and outlives this call.
// A name not in the map gives nullopt, as for an unset variable.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> Raw {
    auto it = vars.find(name);
    return it == vars.end() ? Raw{} : Raw{it->second};
  };
}

TEST(Env, ModeDefaultsUnderTheWorkingDirectory) {
  const Mode m = read_mode(env_of({}), "/home/p/korvan");
  EXPECT_FALSE(m.bot);
  EXPECT_EQ(m.scenario, BotScenario::Full);
  EXPECT_EQ(m.save_path, "/home/p/korvan/savegame.json");
  EXPECT_EQ(m.bot_save_path, "/home/p/korvan/savegame.bot.json");
  EXPECT_EQ(m.shot_dir, "/home/p/korvan/screenshots");
}

// One lookup feeds both kinds of value: the flag and the scenario are trimmed and case folded,
// while the paths keep their blanks and odd bytes, since those can be part of a real file name.
TEST(Env, PathsAreTakenByteForByte) {
  const Mode m = read_mode(env_of({{"KORVAN_SAVE_PATH", "  /tmp/my save.json  "},
                                   {"KORVAN_SHOT_DIR", "/tmp/\xFF\xFEshots"},
                                   {"KORVAN_BOT", " TRUE "},
                                   {"KORVAN_BOT_SCENARIO", "ROVER"}}),
                           ".");
  EXPECT_EQ(m.save_path.native(), "  /tmp/my save.json  ");
  EXPECT_EQ(m.shot_dir.native(), "/tmp/\xFF\xFEshots");  // not UTF-8, yet still the player's path
  EXPECT_EQ(m.bot_save_path, "./savegame.bot.json");     // not moved by KORVAN_SAVE_PATH
  EXPECT_TRUE(m.bot);
  EXPECT_EQ(m.scenario, BotScenario::Transport);
}

// The byte C0 cannot occur in valid UTF-8. A switch holding it would read as unset, but a path
// must not, or the game would save to a file other than the one asked for.
TEST(Env, NonUtf8SavePathIsNotReplacedByTheDefault) {
  const Mode m = read_mode(env_of({{"KORVAN_SAVE_PATH", "/saves/\xC0game.json"}}), "/w");
  EXPECT_EQ(m.save_path.native(), "/saves/\xC0game.json");
}

// Set but blank is not the same as unset: the default /w/screenshots is for an unset variable.
TEST(Env, EmptyShotDirGivesAnEmptyPath) {
  const Mode m = read_mode(env_of({{"KORVAN_SHOT_DIR", ""}}), "/w");
  EXPECT_TRUE(m.shot_dir.empty());
}

TEST(Env, Banner) {
  Mode m = read_mode(env_of({{"KORVAN_BOT_SCENARIO", "research"}}), "/w");
  const std::string b = banner(m, "/w");
  const std::string first = "[korvan] PROJECT KORVAN — Тувелин + M2 «Воксельный мир» (";
  ASSERT_EQ(b.compare(0, first.size(), first), 0) << b;
  EXPECT_NE(b.find(")\n[korvan] рабочий каталог: /w\n"), std::string::npos) << b;
  EXPECT_NE(b.find("\n[korvan] режим: обычный (клавиатура/мышь) · сценарий: Research · сохранение: "
                   "/w/savegame.json · скриншоты: /w/screenshots\n"),
            std::string::npos)
      << b;
  // Only the flag changes, so the new mode text comes from it. b was built before this and still
  // holds the ordinary banner, whose lines are counted below.
  m.bot = true;
  EXPECT_NE(banner(m, "/w").find("режим: KORVAN_BOT (автосценарий) · сценарий: Research"), std::string::npos);
  EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), 3);
}

// What a child process with its standard output in a pipe has sent within `wait_ms`, the child still
// running: the renderer writes its start-up lines with plain stdio and never flushes.
std::string sent_while_running(bool line_buffered, int wait_ms) {
  int fds[2];
  if (::pipe(fds) != 0) return "(no pipe)";
  // The child inherits a copy of the parent's stdio buffer. Text left in it could reach the pipe
  // ahead of the child's own line and break the exact comparison.
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], 1);
    // Runs after the fork, so the child's stdout changes its buffering and the test runner's does
    // not.
    if (line_buffered) line_buffer_stdout();
    utils::slog.i << "FEngine (64 bits) created" << utils::io::endl;
    for (;;) ::pause();  // never reaches the flush at exit
  }
  ::close(fds[1]);
  std::string got;
  pollfd p{fds[0], POLLIN, 0};
  // Stops at the first newline, so wait_ms is an upper bound on each wait for data, not a fixed
  // delay.
  while (got.find('\n') == std::string::npos && ::poll(&p, 1, wait_ms) > 0) {
    char buf[256];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    // Zero means that no write end is open any more, as when the child has died; the parent closed
    // its own copy above so that this can show.
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(fds[0]);
  return got;
}

TEST(Env, TheRenderersStartUpLinesGoOutAsTheyCome) {
  // The 60000 ms are a ceiling for a slow machine, as the loop ends once the line arrives. The 300
  // ms below are spent in full when nothing comes.
  EXPECT_EQ(sent_while_running(true, 60000), "FEngine (64 bits) created\n");
  // Without it they wait in the buffer, which is why the game line-buffers first thing.
  EXPECT_EQ(sent_while_running(false, 300), "");
}

}  // namespace
}  // namespace korvan::app

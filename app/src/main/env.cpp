/*
 * Reads the start-up settings from environment variables and describes them in a banner. read_mode
 * asks an EnvLookup for each variable, so a different lookup can replace process_env. Flags and
 * the scenario go through trimmed, which rests on the UTF-8 decoder here, while paths bypass it.
 * Unusable input is not reported: each reader falls back to its default.
 */
#include "main/env.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace korvan::app {
namespace {

// One code point decoded from the front of s; nullopt for a malformed, overlong or surrogate sequence.
struct Decoded {
  char32_t cp;
  std::size_t len;
};
// Needs at < s.size(), since the first byte is read unchecked. The lead byte gives the length and
// its payload bits, and each further byte adds six: E2 80 94 gives 2, then 0x80, then 0x2014.
std::optional<Decoded> decode(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at);
  if (b0 < 0x80) return Decoded{b0, 1};
  std::size_t len;
  char32_t cp, min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + len > s.size()) return std::nullopt;
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(at + i);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  // min catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach. F4
  // 90 80 80 gives 0x110000, past the last code point.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return Decoded{cp, len};
}

// The Unicode White_Space property.
bool is_white(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Independent of the locale; bytes outside A to Z, including those of multi-byte characters, pass
// unchanged.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// The trimmed text of a variable that is set and valid UTF-8; anything else reads as unset.
std::optional<std::string_view> trimmed(const std::optional<std::string>& raw) {
  if (!raw || !valid_utf8(*raw)) return std::nullopt;
  // The view points into raw, which must outlive it. A value of white space alone gives an empty
  // view, not nullopt.
  return trim_unicode(*raw);
}

}  // namespace

EnvLookup process_env() {
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    // Copied because a later change of the environment may invalidate getenv's pointer. A variable
    // set to nothing gives an empty string, distinct from unset.
    return std::string(v);
  };
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto d = decode(s, i);
    if (!d) return false;
    i += d->len;
  }
  return true;
}

// Works inwards from both ends and stops at the first code point that is malformed or not white,
// so it can be given text that is not valid UTF-8.
std::string_view trim_unicode(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const auto d = decode(s, begin);
    if (!d || !is_white(d->cp)) break;
    begin += d->len;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    const auto d = decode(s, start);
    // The decoded length must reach exactly to end. For the bytes 20 80 the step back lands on the
    // space, whose length 1 falls short of end, so the stray byte stays and trimming stops.
    if (!d || start + d->len != end || !is_white(d->cp)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

bool read_bot_flag(const std::optional<std::string>& raw) {
  const auto v = trimmed(raw);
  if (!v) return false;
  return equals_ignoring_ascii_case(*v, "1") || equals_ignoring_ascii_case(*v, "true") ||
         equals_ignoring_ascii_case(*v, "yes");
}

BotScenario read_scenario(const std::optional<std::string>& raw) {
  const auto v = trimmed(raw);
  if (!v) return BotScenario::Full;
  struct Spelling {
    std::string_view text;
    BotScenario scenario;
  };
  static constexpr Spelling kSpellings[] = {
      {"migrate", BotScenario::Migrate},       {"migrate_v2", BotScenario::MigrateV2},
      {"migrate_v3", BotScenario::MigrateV2},  {"migrate_v4", BotScenario::MigrateV2},
      {"migrate_v5", BotScenario::MigrateV2},  {"migrate_v6", BotScenario::MigrateV2},
      {"automation", BotScenario::Automation}, {"research", BotScenario::Research},
      {"transport", BotScenario::Transport},   {"rover", BotScenario::Transport},
  };
  // Whole words only, in any ASCII case: " Rover " selects Transport, while an unknown word falls
  // through to Full.
  for (const Spelling& s : kSpellings)
    if (equals_ignoring_ascii_case(*v, s.text)) return s.scenario;
  return BotScenario::Full;
}

bool read_watch_flag(const std::optional<std::string>& raw) {
  const auto v = trimmed(raw);
  // On by default: only a trimmed "0" turns it off, so "false" leaves it on.
  return !(v && *v == "0");
}

std::filesystem::path working_directory() {
  // The error_code overload reports failure without throwing, for instance when the directory has
  // been deleted; "." then keeps the default paths relative.
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec || cwd.empty()) return ".";
  return cwd;
}

Mode read_mode(const EnvLookup& env, const std::filesystem::path& cwd) {
  Mode m;
  m.bot = read_bot_flag(env("KORVAN_BOT"));
  m.scenario = read_scenario(env("KORVAN_BOT_SCENARIO"));
  // Paths are OS byte strings here: a name that is not UTF-8 is still the player's path, and
  // replacing it by the default would point the saves at another file.
  const auto shots = env("KORVAN_SHOT_DIR");
  m.shot_dir = shots ? std::filesystem::path(*shots) : cwd / "screenshots";
  const auto save = env("KORVAN_SAVE_PATH");
  m.save_path = save ? std::filesystem::path(*save) : cwd / "savegame.json";
  // Has no variable of its own and so always lies in cwd.
  m.bot_save_path = cwd / "savegame.bot.json";
  return m;
}

std::string banner(const Mode& mode, const std::filesystem::path& cwd) {
  std::string out;
  out += "[korvan] PROJECT KORVAN — Тувелин + M2 «Воксельный мир» (C++20, своё ECS-ядро, Filament 1.9)\n";
  // Joining native() to a string needs paths stored as char, as on POSIX systems.
  out += "[korvan] рабочий каталог: " + cwd.native() + "\n";
  out += "[korvan] режим: ";
  out += mode.bot ? "KORVAN_BOT (автосценарий)" : "обычный (клавиатура/мышь)";
  out += " · сценарий: ";
  out += scenario_name(mode.scenario);
  out += " · сохранение: " + mode.save_path.native() + " · скриншоты: " + mode.shot_dir.native() + "\n";
  return out;
}

// Makes each finished line appear at once even when stdout is a pipe or a file. It has to be
// called before anything is written to stdout, as setvbuf requires.
void line_buffer_stdout() { std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ); }

}  // namespace korvan::app

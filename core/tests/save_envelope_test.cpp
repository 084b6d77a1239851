/*
 * Feeds hand-built save texts to the loader and compares its answers word for word, so the
 * messages and the order of the checks are both fixed here. Most tests put an envelope together
 * from raw JSON parts, pass it to parse_save and look at the error, the kind of fault or the
 * loaded state. Others go the opposite way, from a state through the writer to text and back, or
 * look at the written text itself. Loading also recomputes derived parts, so states that carry
 * such parts are compared after the same repair.
 */
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "engine/demo.h"
#include "engine/new_game.h"
#include "save/envelope.h"
#include "save/finish_load.h"
#include "save/save.h"
#include "save/saved_at.h"
#include "save/state_json.h"
#include "voxel/voxel.h"

namespace korvan {
namespace testing {
GameState varied_state();
GameState loadable_state();
}  // namespace testing
namespace {

// AcceptedForms compares what loads with new_game(42), so the seed here and there must stay the
// same.
std::string state_text() {
  std::string s;
  write_state_json(new_game(42), s);
  return s;
}

// An envelope from its parts; an empty part leaves the key out.
std::string envelope(const std::string& format, const std::string& version, const std::string& saved_at,
                     const std::string& state, const std::string& extra = "") {
  // Parts are pasted in as raw JSON and nothing is quoted for the caller: 7 gives a number, while
  // a text must bring its own quotes. That is what lets a test put any kind of value, or a broken
  // one, under any key. The extra part brings its key as well and comes last.
  std::string out = "{";
  auto add = [&](const std::string& kv) {
    // A size above 1 means that something follows the opening brace, so the first part gets no
    // comma, whichever parts are left out.
    if (out.size() > 1) out += ',';
    out += kv;
  };
  if (!format.empty()) add("\"format\":" + format);
  if (!version.empty()) add("\"version\":" + version);
  if (!saved_at.empty()) add("\"savedAt\":" + saved_at);
  if (!state.empty()) add("\"state\":" + state);
  if (!extra.empty()) add(extra);
  return out + "}";
}

const std::string kFormat = "\"project-korvan-save\"";
const std::string kDate = "\"2026-12-31T00:00:00.000Z\"";

// "<loaded>" equals none of the messages, so a text that loads against expectation shows up as a
// plain mismatch.
std::string load_error(const std::string& text) {
  auto r = parse_save(text);
  return r.ok() ? "<loaded>" : r.error();
}

// The value is shown in its JSON form, so a version given as text appears with its quotes.
std::string bad_version(const std::string& shown) {
  return "Неподдерживаемая версия сохранения (" + shown +
         "). Ожидается версия 7 (поддерживается миграция с версий 1, 2, 3, 4, 5 и 6).";
}

// Many of these texts have several faults at once, and the expected message is that of the check
// that comes first. An envelope with only a format also lacks the date and the state, yet it is
// the version that is reported.
TEST(SaveEnvelope, RefusalsInCheckOrder) {
  const std::string st = state_text();
  const std::string kEmpty = "Файл сохранения пуст.";
  const std::string kJson = "Сохранение повреждено: некорректный JSON.";
  const std::string kFormatMsg = "Сохранение повреждено: неверный формат.";
  const std::string kNoVersion =
      "Неподдерживаемая версия сохранения. Ожидается версия 7 (поддерживается миграция с версий 1, 2, 3, 4, 5 и 6).";
  const std::string kNoDate = "Сохранение повреждено: не указана дата сохранения.";
  struct Case {
    std::string text;
    std::string error;
  };
  // Versions are shown as parsed, not as typed: 7e0 appears as 7.0. The long version text is cut
  // to 40 characters, the opening quote and 39 letters, before the ellipsis. Strings with a NUL
  // byte are built with an explicit length or count, since a plain literal would end at the NUL
  // and the case would test nothing.
  const Case cases[] = {
      {"", kEmpty},
      {"\xEF\xBB\xBF", kEmpty},
      {" \r\n\t", kEmpty},
      {"\xE3\x80\x80\xC2\xA0\n", kEmpty},  // ideographic and no-break spaces
      {"{", kJson},
      {envelope(kFormat, "7", kDate, st) + "x", kJson},
      {envelope(kFormat, "7", kDate, st) + ",", kJson},
      // One leading mark is dropped, a second one is no JSON.
      {"\xEF\xBB\xBF\xEF\xBB\xBF" + envelope(kFormat, "7", kDate, st), kJson},
      // A NUL byte ends nothing: what follows it is still after the value.
      {envelope(kFormat, "7", kDate, st) + std::string("\0garbage", 8), kJson},
      {envelope(kFormat, "7", kDate, st) + std::string(1, '\0') + envelope(kFormat, "7", kDate, st), kJson},
      {envelope(kFormat, "7", kDate, st) + std::string(1, '\0'), kJson},
      {"{\"format\":\"\\ud800\"}", kJson},
      {"{\"format\":\"project-korvan-save\",}", kJson},
      {"null", kFormatMsg},
      {"[]", kFormatMsg},
      {"5", kFormatMsg},
      {"{}", kFormatMsg},
      {envelope("\"project-korvan-sav\"", "7", kDate, st), kFormatMsg},
      {envelope("7", "7", kDate, st), kFormatMsg},
      {envelope("", "7", kDate, st), kFormatMsg},
      // The key check runs before the format check; the first key by bytes is named.
      {envelope("\"wrong\"", "7", kDate, st, "\"extra\":1"),
       "Сохранение повреждено: неизвестное поле конверта «extra»."},
      {envelope(kFormat, "7", kDate, st, "\"b\":1,\"Z\":2"), "Сохранение повреждено: неизвестное поле конверта «Z»."},
      {envelope(kFormat, "", "", ""), kNoVersion},
      {envelope(kFormat, "0", kDate, st), bad_version("0")},
      {envelope(kFormat, "8", kDate, st), bad_version("8")},
      {envelope(kFormat, "7.0", kDate, st), bad_version("7.0")},
      {envelope(kFormat, "7e0", kDate, st), bad_version("7.0")},
      {envelope(kFormat, "\"7\"", kDate, st), bad_version("\"7\"")},
      {envelope(kFormat, "-1", kDate, st), bad_version("-1")},
      {envelope(kFormat, "-0", kDate, st), bad_version("-0")},
      {envelope(kFormat, "null", kDate, st), bad_version("null")},
      {envelope(kFormat, "\"" + std::string(100, 'v') + "\"", kDate, st),
       bad_version("\"" + std::string(39, 'v') + "…")},
      {envelope(kFormat, "7", "", st), kNoDate},
      {envelope(kFormat, "7", "\"\"", st), kNoDate},
      {envelope(kFormat, "7", "5", st), kNoDate},
      {envelope(kFormat, "7", kDate, ""), "Данные сохранения повреждены: состояние мира отсутствует."},
      {envelope(kFormat, "6", kDate, st),
       "Данные сохранения повреждены: версия состояния мира не совпадает с версией конверта."},
      {envelope(kFormat, "7", kDate, "{\"version\":7,\"seed\":3.0}"),
       "Данные сохранения повреждены: время или генератор мира."},
      {"\xFF", "Сохранение повреждено: файл не является корректным UTF-8 текстом."},
  };
  for (const Case& c : cases) EXPECT_EQ(load_error(c.text), c.error) << c.text.substr(0, 200);
}

// Only an integer version past the current one marks a save of a newer game; every other
// refusal, of the version or of anything else, is a refusal like any other.
TEST(SaveEnvelope, ANewerVersionIsToldApartFromDamage) {
  const std::string st = state_text();
  struct Case {
    std::string text;
    Fault fault;
  };
  // The largest 64-bit unsigned number still counts as a newer version. The float 8.0, the text
  // "8" and -8 do not, nor does an 8 that stands only in the state while the envelope says 7.
  const Case cases[] = {
      {envelope(kFormat, "8", kDate, st), Fault::newer_version},
      {envelope(kFormat, "18446744073709551615", kDate, st), Fault::newer_version},
      {envelope(kFormat, "0", kDate, st), Fault::refused},
      {envelope(kFormat, "8.0", kDate, st), Fault::refused},
      {envelope(kFormat, "\"8\"", kDate, st), Fault::refused},
      {envelope(kFormat, "-8", kDate, st), Fault::refused},
      {envelope(kFormat, "7", kDate, "{\"version\":8}"), Fault::refused},
      {"{", Fault::refused},
  };
  for (const Case& c : cases) {
    const SaveResult<GameState> r = parse_save(c.text);
    // The assertion ends the test here, so the kind of fault is read only from a refusal.
    ASSERT_FALSE(r.ok()) << c.text.substr(0, 80);
    EXPECT_EQ(r.fault(), c.fault) << c.text.substr(0, 80);
  }
}

TEST(SaveEnvelope, NestingLimitCountsTheEnvelopeItself) {
  const std::string st = state_text();
  // The envelope object is level 1, so 126 arrays inside make 127 levels: parsed, then
  // refused for the date. One more level is no JSON at all.
  auto deep = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  EXPECT_EQ(load_error(envelope(kFormat, "7", deep(126), st)), "Сохранение повреждено: не указана дата сохранения.");
  EXPECT_EQ(load_error(envelope(kFormat, "7", deep(127), st)), "Сохранение повреждено: некорректный JSON.");
  // A parser that went one call deeper for every bracket without a limit could run out of stack on
  // this text; it has to give up early with the ordinary message.
  EXPECT_EQ(load_error(std::string(100000, '[')), "Сохранение повреждено: некорректный JSON.");
}

TEST(SaveEnvelope, HostileKeysAreCutAndMadeVisible) {
  const std::string st = state_text();
  // The message must stay short whatever the key's length: 40 characters of the ten million, then
  // an ellipsis.
  const std::string huge(10'000'000, 'k');
  const std::string msg = load_error(envelope(kFormat, "7", kDate, st, "\"" + huge + "\":1"));
  EXPECT_EQ(msg, "Сохранение повреждено: неизвестное поле конверта «" + std::string(40, 'k') + "…».");
  // The file holds the JSON escape for a line break, so the parsed key contains a real one. The
  // message shows it as a backslash and an n again, which keeps the key from starting a line of
  // its own in a log.
  EXPECT_EQ(load_error(envelope(kFormat, "7", kDate, st, "\"a\\nERROR forged\":1")),
            "Сохранение повреждено: неизвестное поле конверта «a\\nERROR forged».");
}

TEST(SaveEnvelope, AcceptedForms) {
  const GameState s = new_game(42);
  const std::string st = state_text();
  const std::string plain = envelope(kFormat, "7", kDate, st);
  // A failed ASSERT leaves only this lambda, so the forms after a refused one are still tried.
  auto expect_loads = [&](const std::string& text) {
    auto r = parse_save(text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value(), s);
  };
  expect_loads(plain);
  expect_loads("\xEF\xBB\xBF" + plain);
  expect_loads(" \n\t" + plain + "\r\n ");
  // Keys in any order; any date text that is not empty.
  expect_loads("{\"state\":" + st + ",\"savedAt\":\"nonsense\",\"version\":7,\"format\":" + kFormat + "}");
}

TEST(SaveEnvelope, RoundTripThroughTheSaveText) {
  for (const GameState& s :
       {new_game(20261221), testing::loadable_state(), new_game(0), create_automation_demo(20261221),
        create_research_demo(20261221), create_transport_demo(20261221)}) {
    const std::string text = serialize_state(s);
    auto back = parse_save(text);
    ASSERT_TRUE(back.ok()) << back.error();
    // Loading repairs the derived parts (research points, grid connections) of what it read.
    GameState expected = s;
    // The same repair is applied to the copy, so the comparison allows for derived parts that
    // differ and for nothing else.
    finish_loaded_state(expected);
    EXPECT_EQ(back.value(), expected);
    // The state as it was before the repair must pass as well, because that is what gets saved.
    EXPECT_FALSE(validate_game_state(s).has_value());
  }
}

TEST(SaveEnvelope, WrittenFrame) {
  GameState s = new_game(1);
  std::string st;
  write_state_json(s, st);
  // Fixes the order of the keys, the absence of spaces, and that the state's own text goes in
  // unchanged.
  EXPECT_EQ(write_envelope(s, "1970-01-01T00:00:00.000Z"),
            "{\"format\":\"project-korvan-save\",\"version\":7,\"savedAt\":\"1970-01-01T00:00:00.000Z\",\"state\":" +
                st + "}");
  // Two texts of one state differ at most in the date.
  const std::string a = serialize_state(s), b = serialize_state(s);
  // The pattern stops at the quote that closes the date, so any other difference between the two
  // texts survives the replacement.
  const std::regex date("\"savedAt\":\"[^\"]*\"");
  EXPECT_EQ(std::regex_replace(a, date, ""), std::regex_replace(b, date, ""));
  // The envelope always says 7, whatever the state holds.
  s.version = 6;
  EXPECT_TRUE(write_envelope(s, "x").starts_with("{\"format\":\"project-korvan-save\",\"version\":7,"));
  // The state check is what keeps a state of version 6 from being written under an envelope that
  // says 7.
  EXPECT_EQ(validate_game_state(s), "Неподдерживаемая версия состояния мира.");
}

TEST(SaveEnvelope, LoadingRecomputesGridConnections) {
  // The smelter stands 2 units from the generator, the lab about 57 away. The lab is saved as
  // connected, and loading must clear that flag: the stored value is not taken over, the grid is
  // worked out from the positions.
  GameState s = new_game(3);
  BuildingState gen{.id = "b1", .kind = BuildingType::generator, .x = 10.0f, .z = 10.0f};
  BuildingState near{.id = "b2", .kind = BuildingType::smelter, .x = 12.0f, .z = 10.0f};
  BuildingState far{.id = "b3", .kind = BuildingType::lab, .x = -30.0f, .z = -30.0f, .connected = true};
  s.buildings = {gen, near, far};
  s.next_building_id = 4;
  auto back = parse_save(serialize_state(s));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_TRUE(back.value().buildings[0].connected);
  EXPECT_TRUE(back.value().buildings[1].connected);
  EXPECT_FALSE(back.value().buildings[2].connected);
}

TEST(SaveEnvelope, StateThatNoFileCouldHoldIsRefusedBeforeSaving) {
  GameState s = new_game(1);
  // 0xC3 opens a two-byte UTF-8 character and nothing follows it, so no JSON text can carry this
  // id.
  s.nodes[0].id = "bad\xC3";
  EXPECT_EQ(validate_game_state(s), "Не удалось проверить состояние: text is not valid UTF-8");
  // The message is about the state and not about the missing folder, so the state is checked
  // before anything is done with the path.
  EXPECT_EQ(save_game("/nonexistent-dir-never-created/x.json", s),
            "Не удалось сохранить: некорректное состояние: Не удалось проверить состояние: text is not valid UTF-8");
}

TEST(SaveEnvelope, SavedAtText) {
  struct Case {
    std::int64_t seconds;
    std::uint32_t ms;
    const char* text;
  };
  // Milliseconds above 999 are held at 999 and do not carry into the seconds, as 5000 shows. The
  // year 2000 is a leap year, so 951782400 is 29 February and one day later, 951868800, is 1
  // March. A negative time counts back into the day before, and years past 9999 simply take more
  // digits, up to the largest 64-bit second.
  const Case cases[] = {
      {0, 0, "1970-01-01T00:00:00.000Z"},
      {86399, 999, "1970-01-01T23:59:59.999Z"},
      {86399, 5000, "1970-01-01T23:59:59.999Z"},
      {951782400, 0, "2000-02-29T00:00:00.000Z"},
      {951868800, 7, "2000-03-01T00:00:00.007Z"},
      {4107542400, 0, "2100-03-01T00:00:00.000Z"},  // 2100 is no leap year
      {1798675200, 42, "2026-12-31T00:00:00.042Z"},
      {253402300799, 999, "9999-12-31T23:59:59.999Z"},
      {253402300800, 0, "10000-01-01T00:00:00.000Z"},
      {-1, 0, "1969-12-31T23:59:59.000Z"},
      {std::numeric_limits<std::int64_t>::max(), 0, "292277026596-12-04T15:30:07.000Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_saved_at(c.seconds, c.ms), c.text) << c.seconds;
  // The current time cannot be known here, so only the shape is checked.
  EXPECT_TRUE(std::regex_match(saved_at_now(), std::regex(R"(\d{4,}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

// "-0" is a signed integer of value 0: it stands wherever an integer is asked for, a tile or
// a voxel coordinate, and is no count, because a count is an unsigned literal.
TEST(SaveEnvelope, MinusZeroIsASignedIntegerOfValueZero) {
  GameState s = new_game(42);
  // Column x = 0 is chosen so that the edit's x is written as 0 and can be replaced by -0.
  const i32 top = static_cast<i32>(surface_level(s.seed, 0, 5)) - 1;
  set_voxel(s, 0, top, 5, BlockKind::air);
  s.conveyors.push_back(ConveyorState{.id = "c1", .tx = 0, .tz = 3, .dir = Dir::east});
  s.next_conveyor_id = 2;
  ASSERT_EQ(validate_game_state(s), std::nullopt);
  const std::string text = serialize_state(s);
  struct Case {
    std::string from, to, error;  // empty error: loads as the state itself
  };
  // Must match the writer's text for the edit exactly, key order included, or the search below
  // finds nothing.
  const std::string edit = "{\"x\":0,\"y\":" + std::to_string(top) + ",\"z\":5,\"block\":\"air\"}";
  const Case cases[] = {
      {edit, "{\"x\":-0,\"y\":" + std::to_string(top) + ",\"z\":5,\"block\":\"air\"}", ""},
      {"\"tx\":0,", "\"tx\":-0,", ""},
      {"\"coal_loaded\":0,", "\"coal_loaded\":-0,", "Данные сохранения повреждены: статистика."},
      {"\"next_conveyor_id\":2", "\"next_conveyor_id\":-0", "Данные сохранения повреждены: конвейеры."},
  };
  for (const Case& c : cases) {
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    // A second match would mean that the replacement might hit another field than the one meant.
    ASSERT_EQ(text.find(c.from, at + 1), std::string::npos) << c.from;
    std::string changed = text;
    changed.replace(at, c.from.size(), c.to);
    const SaveResult<GameState> r = parse_save(changed);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.to << ": " << r.error();
      // Compared with the untouched state: -0 must be stored as a plain 0.
      EXPECT_EQ(r.value(), s) << c.to;
    } else {
      EXPECT_EQ(r.ok() ? "<loaded>" : r.error(), c.error) << c.to;
    }
  }
}

}  // namespace
}  // namespace korvan

// Damaged saves: valid save texts, mutated by a seeded mutator thousands of times. Each
// case is either refused with one of the loader's messages, or loads into a state that
// passes the save check and survives writing and reading again unchanged.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/demo.h"
#include "engine/new_game.h"
#include "save/migrate.h"
#include "save/save.h"
#include "save/state_json.h"
#include "save/validate.h"
#include "save/value_checks.h"
#include "save_fixtures.h"
#include "voxel/voxel.h"

namespace korvan {
namespace testing {
GameState loadable_state();
}
namespace {

using nlohmann::json;

// Every message a load may end with. Texts ending in an opening guillemet or bracket are
// templates: the offending value follows. The typed read's own refusal is left out on
// purpose: whatever passes the state check must also read.
const std::vector<std::string> kFixedMessages = {
    "Файл сохранения пуст.",
    "Сохранение повреждено: файл не является корректным UTF-8 текстом.",
    "Сохранение повреждено: некорректный JSON.",
    "Сохранение повреждено: неверный формат.",
    "Неподдерживаемая версия сохранения. Ожидается версия 7 (поддерживается миграция с версий 1, 2, 3, 4, 5 и 6).",
    "Сохранение повреждено: не указана дата сохранения.",
    "Данные сохранения повреждены: состояние мира отсутствует.",
    "Данные сохранения повреждены: версия состояния мира не совпадает с версией конверта.",
    "Данные сохранения повреждены: правки вокселей.",
    "Данные сохранения повреждены: описание правки вокселей.",
    "Данные сохранения повреждены: в правках вокселей недопустимый блок.",
    "Данные сохранения повреждены: правка вокселей вне границ мира.",
    "Данные сохранения повреждены: правки вокселей должны быть строго отсортированы без дублей.",
    "Данные сохранения повреждены: правка вокселей совпадает с базовым блоком.",
    "Не удалось мигрировать сохранение: отсутствуют seed или nodes для передовых залежей.",
    "Неподдерживаемая версия состояния мира.",
    "Данные сохранения повреждены: время или генератор мира.",
    "Данные сохранения повреждены: инвентарь.",
    "Данные сохранения повреждены: служебные поля.",
    "Данные сохранения повреждены: конвейеры.",
    "Данные сохранения повреждены: исследования.",
    "Данные сохранения повреждены: персонаж.",
    "Данные сохранения повреждены: камера.",
    "Данные сохранения повреждены: месторождения.",
    "Данные сохранения повреждены: описание месторождения.",
    "Данные сохранения повреждены: повторяющийся идентификатор месторождения.",
    "Данные сохранения повреждены: передовые залежи.",
    "Данные сохранения повреждены: постройки.",
    "Данные сохранения повреждены: описание постройки.",
    "Данные сохранения повреждены: повторяющийся идентификатор постройки.",
    "Данные сохранения повреждены: статистика.",
    "Данные сохранения повреждены: ровер.",
    "Данные сохранения повреждены: игрок и ровер.",
    "Данные сохранения повреждены: ровер столкнулся с препятствием.",
    "Данные сохранения повреждены: цели.",
};
const std::vector<std::string> kTemplates = {
    "Сохранение повреждено: неизвестное поле конверта «",
    "Неподдерживаемая версия сохранения (",
    "Данные сохранения повреждены: неизвестное поле состояния «",
    "Не удалось мигрировать сохранение: обновлённый мир содержал бы больше правок вокселей, чем хранит игра (",
};

// Fixed messages must match as a whole, templates only at their start, so whatever follows the
// opening mark of a template is not compared. "Неподдерживаемая версия сохранения" has an entry in
// both lists: followed by a full stop it is fixed, followed by a bracket it carries the value.
bool listed(const std::string& m) {
  if (std::find(kFixedMessages.begin(), kFixedMessages.end(), m) != kFixedMessages.end()) return true;
  for (const std::string& t : kTemplates)
    if (m.starts_with(t)) return true;
  return false;
}

// The envelope version and the version inside the state are set apart from each other, so the
// caller must pass a pair that agrees; the default 7 suits only a state of version 7. A json
// object keeps its keys sorted, so the text has format, savedAt, state, version in that order.
std::string envelope_of(const json& state, const json& version = 7) {
  return json{{"format", "project-korvan-save"},
              {"version", version},
              {"savedAt", "2026-12-31T00:00:00.000Z"},
              {"state", state}}
      .dump();
}

// The valid saves the campaign starts from.
std::vector<std::string> seed_saves() {
  // The order matters to the campaign, which picks its starting save by index. There are nine
  // texts, and the last one, index 8, is the version 1 save.
  std::vector<std::string> out;
  for (u32 seed : {20261221u, 0u, 777u}) out.push_back(serialize_state(new_game(seed)));
  for (GameState demo :
       {create_automation_demo(20261221), create_research_demo(20261221), create_transport_demo(20261221)})
    out.push_back(serialize_state(demo));
  out.push_back(serialize_state(testing::loadable_state()));
  out.push_back(envelope_of(fixtures::rich_state()));
  // An old save among the starting texts keeps the upgrade path under test even when the mutation
  // leaves both versions alone.
  out.push_back(envelope_of(fixtures::version1_state(), 1));
  return out;
}

// Damages a save text in ways drawn from one random generator, so the seed alone decides the whole
// chain of changes for a given text and list of other saves. Most changes go through the parsed
// tree and come out as well-formed JSON with odd content; the rest damage the text itself. Some
// draws change nothing, which is accepted: the result is then just a sound save.
class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : rng_(seed) {}

  std::string mutate(const std::string& text, const std::vector<std::string>& others) {
    // One to three rounds, each working on the result of the one before, so faults pile up. A text
    // cut short in round one usually no longer parses, and a tree mutation in round two then falls
    // back to flipping bytes.
    const int rounds = 1 + pick(3);
    std::string out = text;
    for (int r = 0; r < rounds; ++r) out = once(out, others);
    return out;
  }

 private:
  std::mt19937_64 rng_;

  // A number from 0 to n - 1; the distribution includes both ends. For n of 0 the subtraction
  // would wrap to the largest size_t, so 0 is returned without drawing. Callers that index with
  // the result must still make sure there is something to index.
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  std::string once(const std::string& text, const std::vector<std::string>& others) {
    // Three draws in ten go to byte flips, cutting and doubled keys, one each; the other seven go
    // to the tree, because damage to the raw text seldom gets past the parser.
    switch (pick(10)) {
      case 0: return flip_bytes(text);
      // The + 1 lets the cut fall anywhere from 0 to the full size, so both the empty text and the
      // whole text can come out.
      case 1: return text.substr(0, pick(text.size() + 1));
      case 2: return with_duplicate_key(text);
      default: return tree_mutation(text, others);
    }
  }

  std::string flip_bytes(std::string text) {
    // Without this return, pick(0) would give index 0 and the flip would write over the string's
    // terminator.
    if (text.empty()) return text;
    const std::size_t n = 1 + pick(4);
    // Each flip inverts one bit of one byte. Two flips may hit the same bit and undo each other.
    for (std::size_t i = 0; i < n; ++i) text[pick(text.size())] ^= static_cast<char>(1u << pick(8));
    return text;
  }

  // The false argument turns parse exceptions off: bad text gives a discarded value, which becomes
  // nullopt here, so each caller can choose what to do with text that is no longer JSON.
  static std::optional<json> parse(const std::string& text) {
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded()) return std::nullopt;
    return v;
  }

  // Every node of the tree, parents before children.
  static void collect(json& v, std::vector<json*>& out) {
    // The pointers lead into the tree itself and hold only while its shape stays the same. Callers
    // therefore collect afresh for each mutation and change one place only.
    out.push_back(&v);
    if (v.is_object() || v.is_array())
      for (auto& child : v) collect(child, out);
  }

  // The text again, with one object holding one of its keys twice (the parser keeps the
  // later value).
  std::string with_duplicate_key(const std::string& text) {
    // A json object cannot hold a key twice, so the doubling is done in the text: a placeholder
    // member is added, the tree is written out, and the placeholder is replaced by the chosen key
    // with a changed value. Text that does not parse, or that has no object with a member, comes
    // back as it was.
    auto v = parse(text);
    if (!v) return text;
    std::vector<json*> nodes;
    collect(*v, nodes);
    std::vector<json*> objects;
    for (json* n : nodes)
      if (n->is_object() && !n->empty()) objects.push_back(n);
    if (objects.empty()) return text;
    json* target = objects[pick(objects.size())];
    auto it = target->begin();
    std::advance(it, static_cast<long>(pick(target->size())));
    const std::string key = it.key();
    // A copy, so that the member in the tree keeps its value and the two entries of the key
    // differ.
    json later = *it;
    change_number_kind(later);
    const std::string marker = "\"__dup__\"";
    (*target)["__dup__"] = nullptr;
    std::string out = v->dump();
    // dump() without an indent puts no space after the colon, so the member is found as the marker
    // followed by ":null".
    const std::size_t at = out.find(marker + ":null");
    if (at == std::string::npos) return text;
    // The marker is 9 characters with its quotes and ":null" is 5, so 14 characters give way. The
    // key goes through json again to get its quotes and escapes back.
    out.replace(at, marker.size() + 5, json(key).dump() + ":" + later.dump());
    return out;
  }

  // Replaces a value by one of another kind or out of its usual range. The order of the tests
  // counts: is_number_integer() is also true for unsigned values, so these are taken first and the
  // later integer branch sees only signed ones, such as -3 or a parsed -0.
  void change_number_kind(json& v) {
    if (v.is_number_unsigned()) {
      const auto n = v.get<std::uint64_t>();
      switch (pick(4)) {
        case 0: v = static_cast<double>(n); break;
        // The remainder keeps the result between -1000000 and -1 and the cast in range: 7 becomes
        // -8 and 0 becomes -1.
        case 1: v = -static_cast<std::int64_t>(n % 1000000) - 1; break;
        case 2: v = std::to_string(n); break;
        // Adds 2 to the power 32, so the low 32 bits stay the same: 7 becomes 4294967303, which a
        // reader that merely cut the number to 32 bits would take for 7.
        default: v = n + 4294967296ull; break;
      }
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      switch (pick(5)) {
        // The bound of 1e9 comes before the cast, since converting a double too large for the
        // integer type is undefined. 2.5 becomes -3.
        case 0: v = -static_cast<std::int64_t>(std::min(std::abs(d), 1e9)) - 1; break;
        case 1: v = std::to_string(d); break;
        // Pushes common values past the f32 range while they stay finite as doubles: 2.5 becomes
        // 2.5e39, and the largest f32 is about 3.4e38.
        case 2: v = d * 1e39; break;
        // Above zero as a double, but zero once narrowed to f32.
        case 3: v = 1e-50; break;
        default: v = static_cast<std::uint64_t>(std::min(std::abs(d), 1e9)); break;
      }
    } else if (v.is_number_integer()) {
      v = std::to_string(v.get<std::int64_t>());
    } else if (v.is_string()) {
      v = 7;
    } else {
      // Null, booleans, arrays and objects all end here, so a whole subtree may give way to a
      // single number.
      v = 7.0;
    }
  }

  // Changes one node chosen evenly from the whole tree, so values in long arrays are hit more
  // often than the few top-level members. A kind of change that does not fit the chosen node does
  // nothing.
  std::string tree_mutation(const std::string& text, const std::vector<std::string>& others) {
    auto v = parse(text);
    if (!v) return flip_bytes(text);
    std::vector<json*> nodes;
    collect(*v, nodes);
    json& n = *nodes[pick(nodes.size())];
    switch (pick(10)) {
      case 0:
      case 1: change_number_kind(n); break;
      case 2: {  // drop a member or an element
        if (n.is_object() && !n.empty()) {
          auto it = n.begin();
          std::advance(it, static_cast<long>(pick(n.size())));
          n.erase(it);
        } else if (n.is_array() && !n.empty()) {
          n.erase(pick(n.size()));
        }
        break;
      }
      case 3: {  // swap the values of two keys, or two elements
        // The two positions are drawn independently and may be the same one, which leaves the node
        // unchanged.
        if ((n.is_object() || n.is_array()) && n.size() >= 2) {
          auto a = n.begin(), b = n.begin();
          std::advance(a, static_cast<long>(pick(n.size())));
          std::advance(b, static_cast<long>(pick(n.size())));
          std::swap(*a, *b);
        }
        break;
      }
      case 4: {  // repeat an element (duplicate ids, tiles, edits)
        if (n.is_array() && !n.empty()) n.push_back(n[pick(n.size())]);
        break;
      }
      case 5: {  // nest deeply
        // One to 140 arrays around the node fall on both sides of the parser's nesting limit. A
        // value directly in the envelope still parses inside 126 arrays and no longer does inside
        // 127.
        const std::size_t depth = 1 + pick(140);
        for (std::size_t i = 0; i < depth; ++i) n = json::array({std::move(n)});
        break;
      }
      case 6: {  // a value of another type
        const json replacements[] = {nullptr, true, json::object(), json::array(), "", -0.0, 0, 4294967295u};
        n = replacements[pick(std::size(replacements))];
        break;
      }
      case 7: {  // an unknown key
        if (n.is_object()) n["x" + std::to_string(pick(3))] = 1;
        break;
      }
      case 8: {  // an old version, so the upgrade steps run on current data
        // Both versions are set together, because a state version that differs from the envelope's
        // is refused before any upgrade step could run. Drawing 7 leaves a current save as it was.
        if (v->is_object() && v->contains("state") && (*v)["state"].is_object()) {
          const std::uint64_t version = 1 + pick(7);
          (*v)["version"] = version;
          (*v)["state"]["version"] = version;
        }
        break;
      }
      default: {  // splice a section of another save in
        // The donor is an undamaged starting save, possibly the very one this text came from. The
        // section taken over is well formed by itself, so a fault can lie only in how it fits the
        // rest of the state.
        auto other = parse(others[pick(others.size())]);
        if (other && other->is_object() && v->is_object() && other->contains("state") && v->contains("state") &&
            (*other)["state"].is_object() && (*v)["state"].is_object()) {
          json& mine = (*v)["state"];
          const json& theirs = (*other)["state"];
          if (!theirs.empty()) {
            auto it = theirs.begin();
            std::advance(it, static_cast<long>(pick(theirs.size())));
            mine[it.key()] = it.value();
          }
        }
        break;
      }
    }
    // The tree is written back with sorted keys and no spaces. A number that has become infinite
    // is written as null.
    return v->dump();
  }
};

// The campaign rests on this: a starting save that was refused untouched would make its mutations
// say little about the faults they add.
TEST(SaveCampaign, SeedSavesLoad) {
  for (const std::string& text : seed_saves()) {
    auto r = parse_save(text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_FALSE(validate_game_state(r.value()).has_value());
  }
}

// A value is judged as the f32 it will be stored as, on loading and on saving alike.
TEST(SaveCampaign, NumbersAreJudgedAsStored) {
  GameState s = new_game(20261221);
  s.time = std::numeric_limits<float>::max();
  s.nodes[0].phase = -std::numeric_limits<float>::max();
  const std::string text = serialize_state(s);
  // The shortest text for the largest f32 is, read as a double, slightly above that f32. A range
  // check on the double would refuse it; narrowed first, it rounds back to the largest f32 and
  // passes.
  ASSERT_NE(text.find("3.4028235e+38"), std::string::npos);
  auto back = parse_save(text);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value().time, std::numeric_limits<float>::max());
  EXPECT_FALSE(validate_game_state(back.value()).has_value());

  // A radius that narrows to 0 is refused when the file is read, not later when it is saved.
  json tree = json::parse(serialize_state(new_game(20261221)));
  tree["state"]["nodes"][0]["radius"] = 1e-50;
  EXPECT_EQ(parse_save(tree.dump()).error(), "Данные сохранения повреждены: описание месторождения.");
}

// What could not be loaded back is never written.
TEST(SaveCampaign, SavingRefusesWhatWouldNotLoad) {
  GameState s = new_game(20261221);
  BuildingState g;
  g.id = "b1";
  g.kind = BuildingType::generator;
  g.x = 1.5f;
  g.z = 2.5f;
  g.fuel = 11;  // one more coal than a generator takes
  s.buildings.push_back(g);
  s.next_building_id = 2;
  EXPECT_EQ(validate_game_state(s).value_or(""), "Данные сохранения повреждены: описание постройки.");
  // The process id in the name keeps test runs going on at the same time from seeing each other's
  // file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korvan-refused-" + std::to_string(::getpid()) + ".json");
  EXPECT_EQ(save_game(path, s).value_or(""),
            "Не удалось сохранить: некорректное состояние: Данные сохранения повреждены: описание постройки.");
  EXPECT_FALSE(std::filesystem::exists(path));
  // With 10 the same state passes, which shows that the fuel was its only fault.
  s.buildings[0].fuel = 10;
  EXPECT_FALSE(validate_game_state(s).has_value());
}

// Before saving, a live state's edits are judged as records, not as a tree of edit objects;
// the verdict must be the one the whole tree gets, also where an edit fault meets another.
TEST(SaveCampaign, EditRecordsAreJudgedAsTheirTreeWouldBe) {
  GameState good = create_automation_demo(20261221);
  const i32 top = static_cast<i32>(surface_level(good.seed, 10, 10)) - 1;
  set_voxel(good, 10, top, 10, BlockKind::air);
  set_voxel(good, 10, top + 3, 11, BlockKind::stone);
  // An edit exists only where a block differs from the generated one. Two edits here confirm that
  // both calls changed something; the cases below index them as 0 and 1.
  ASSERT_EQ(good.voxel_edits.size(), 2u);
  ASSERT_EQ(validate_game_state(good), std::nullopt);
  struct Case {
    const char* what;
    void (*breaks)(GameState&, i32 top);
  };
  // Each case breaks a fresh copy of the good state. The lambdas capture nothing, so that they
  // convert to plain function pointers, and the one that needs the height gets it as an argument.
  // The cases with two faults pin down which one is reported, by putting an edit fault next to a
  // fault elsewhere in the state.
  const Case cases[] = {
      {"grass", [](GameState& s, i32) { s.voxel_edits[1].block = BlockKind::grass; }},
      {"the bottom row", [](GameState& s, i32) { s.voxel_edits[0].y = 0; }},
      {"past the edge", [](GameState& s, i32) { s.voxel_edits[1].x = 384; }},
      {"repeated", [](GameState& s, i32) { s.voxel_edits[1] = s.voxel_edits[0]; }},
      {"unsorted", [](GameState& s, i32) { std::swap(s.voxel_edits[0], s.voxel_edits[1]); }},
      {"the untouched block",
       [](GameState& s, i32 top) {
         s.voxel_edits[1] = {10, top + 3, 11, BlockKind::air};
       }},
      {"a block with no name", [](GameState& s, i32) { s.voxel_edits[1].block = static_cast<BlockKind>(9); }},
      {"no name and a later fault",
       [](GameState& s, i32) {
         s.voxel_edits[0].block = static_cast<BlockKind>(9);
         s.research.current = static_cast<TechId>(12);
       }},
      {"no name and an earlier one",
       [](GameState& s, i32) {
         s.voxel_edits[0].block = static_cast<BlockKind>(9);
         s.buildings[0].kind = static_cast<BuildingType>(9);
       }},
      {"an earlier fault first",
       [](GameState& s, i32) {
         s.voxel_edits[1].block = BlockKind::grass;
         s.interact_cooldown = -1.0f;
       }},
      {"the edits before the player",
       [](GameState& s, i32) {
         s.voxel_edits[1].block = BlockKind::grass;
         s.player.x = std::numeric_limits<float>::infinity();
       }},
  };
  for (const Case& c : cases) {
    GameState s = good;
    c.breaks(s, top);
    // The expected message is computed rather than written down: a state that cannot be turned
    // into a tree gives the conversion error behind a prefix, any other state the verdict on its
    // tree.
    const SaveResult<JsonValue> tree = state_to_json_value(s);
    const std::string expected = !tree.ok() ? "Не удалось проверить состояние: " + tree.error()
                                            : validate_state_value(tree.value()).value_or("(passes)");
    // If a case broke nothing, both ways would pass and agree, and the comparison below would
    // prove nothing.
    EXPECT_NE(expected, "(passes)") << c.what;
    EXPECT_EQ(validate_game_state(s).value_or("(passes)"), expected) << c.what;
  }
}

TEST(SaveCampaign, DamagedSavesAreRefusedOrLoadSoundly) {
  const std::vector<std::string> seeds = seed_saves();
  constexpr std::uint64_t kCases = 3000;
  // Counts the cases that load; more than 150 of the 3000 must, by the check at the end.
  int loaded = 0;
  for (std::uint64_t c = 0; c < kCases; ++c) {
    // One seed per case, so a failure can be repeated alone. The printed seed less 0x5EED0000
    // gives c, and c modulo the number of starting saves gives the text: case 17 of nine saves
    // starts from index 8.
    const std::uint64_t seed = 0x5EED0000 + c;
    Mutator m(seed);
    const std::string& start = seeds[c % seeds.size()];
    const std::string text = m.mutate(start, seeds);
    auto r = parse_save(text);
    if (!r.ok()) {
      ASSERT_TRUE(listed(r.error())) << "seed " << seed << ": unlisted message: " << r.error();
      continue;
    }
    ++loaded;
    const GameState& s = r.value();
    ASSERT_LE(s.voxel_edits.size(), kMaxMigratedEdits) << "seed " << seed;
    const auto check = validate_game_state(s);
    ASSERT_FALSE(check.has_value()) << "seed " << seed << ": loaded but does not pass: " << *check;
    // Loading has already settled the derived parts of the state, so a second pass through text
    // must give back exactly the same state, with no repair allowed for.
    auto again = parse_save(serialize_state(s));
    ASSERT_TRUE(again.ok()) << "seed " << seed << ": " << again.error();
    ASSERT_EQ(again.value(), s) << "seed " << seed;
  }
  // The mutator must leave enough saves loadable for the second half of the rule to bite.
  EXPECT_GT(loaded, static_cast<int>(kCases / 20));
}

}  // namespace
}  // namespace korvan

/*
 * Writes game states as JSON text and as a JSON value tree, reads both back, and compares the
 * results with the original state and with each other. The sample states go through both writers,
 * while hand-written texts go through the strict parser and then the state reader to pin down
 * accepted forms, defaults and the exact refusal messages. The text builders below give a small
 * valid state, and tests splice one altered part into it. A refusal message therefore comes from
 * that part alone, which is why the base texts must stay valid.
 */
#include <gtest/gtest.h>

#include <bit>

#include "engine/demo.h"
#include "engine/new_game.h"
#include "save/json_value.h"
#include "save/state_json.h"

namespace korvan {
namespace testing {
// Declared here and defined in another test source, so its namespace and signature must match that
// definition for the program to link.
GameState varied_state();
}
namespace {

// write_state_json fills a string the caller owns, and this wrapper starts from an empty one so
// that the result holds a single state.
std::string state_text(const GameState& s) {
  std::string out;
  write_state_json(s, out);
  return out;
}

// The set runs from a default-constructed state with empty lists to one with unusual values in its
// fields. The name is printed on failure to tell the samples apart.
std::vector<std::pair<const char*, GameState>> sample_states() {
  return {{"new game", new_game(20261221)},
          {"varied", testing::varied_state()},
          {"empty", GameState{}},
          {"automation demo", create_automation_demo(20261221)},
          {"research demo", create_research_demo(20261221)},
          {"transport demo", create_transport_demo(20261221)}};
}

TEST(SaveStateJson, WrittenTextReadsBackToTheSameState) {
  for (const auto& [name, s] : sample_states()) {
    auto tree = parse_json_strict(state_text(s));
    // ASSERT rather than EXPECT, because the next line dereferences the tree.
    ASSERT_TRUE(tree) << name;
    auto back = read_state_json(*tree);
    ASSERT_TRUE(back.ok()) << name << ": " << back.error();
    EXPECT_EQ(back.value(), s) << name;
  }
}

// Same shape, same number classes, same numbers bit for bit.
bool same_tree(const JsonValue& a, const JsonValue& b) {
  // Kinds are compared first, so 1 and 1.0 count as different even though their values are equal.
  // The branches below may then assume that both sides have the same kind.
  if (json_kind(a) != json_kind(b)) return false;
  switch (json_kind(a)) {
    case JsonKind::array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_tree(a[i], b[i])) return false;
      return true;
    case JsonKind::object: {
      if (a.size() != b.size()) return false;
      // Both iterators advance together and members are paired by position, so the two trees must
      // keep their keys in the same order. The size test above keeps ib from running past its end.
      auto ib = b.begin();
      for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
        if (ia.key() != ib.key() || !same_tree(ia.value(), ib.value())) return false;
      return true;
    }
    case JsonKind::floating:
      // Comparing the bits tells 0.0 from -0.0, which == would treat as equal.
      return std::bit_cast<std::uint64_t>(json_number(a)) == std::bit_cast<std::uint64_t>(json_number(b));
    case JsonKind::unsigned_int:
    case JsonKind::negative_int: return json_number(a) == json_number(b);
    // What remains, such as strings, booleans and null, has no number class to tell apart, so
    // plain equality is enough.
    default: return a == b;
  }
}

// The two writers are separate routes to the same content. Parsing the text drops its key order,
// so the result can be compared with the tree as a dump and then value by value.
TEST(SaveStateJson, TextAndTreeHoldTheSameContent) {
  for (const auto& [name, s] : sample_states()) {
    const std::string text = state_text(s);
    auto tree = state_to_json_value(s);
    ASSERT_TRUE(tree.ok()) << name;
    auto parsed = parse_json_strict(text);
    ASSERT_TRUE(parsed) << name;
    // They differ only in key order: the text in table order, the tree in byte order.
    EXPECT_EQ(dump_json(*parsed), dump_json(tree.value())) << name;
    EXPECT_TRUE(same_tree(*parsed, tree.value())) << name;
    // The raw text must differ from the sorted dump. This confirms that the writer keeps its own
    // key order and that the equality above isn't trivial.
    EXPECT_NE(text, dump_json(tree.value())) << name;
    // And the tree reads back as the state too.
    auto back = read_state_json(tree.value());
    ASSERT_TRUE(back.ok()) << name;
    EXPECT_EQ(back.value(), s) << name;
  }
}

// Converting a single node must give the same subtree as converting the whole state, so code that
// handles one node can't drift from the saved form.
TEST(SaveStateJson, NodeValueIsTheNodeOfTheStateTree) {
  const GameState s = testing::varied_state();
  for (std::size_t i = 0; i < s.nodes.size(); ++i) {
    auto node = node_to_json_value(s.nodes[i]);
    ASSERT_TRUE(node.ok());
    EXPECT_TRUE(same_tree(node.value(), state_to_json_value(s).value()["nodes"][i]));
    // Nine is the number of fields in a node, so adding a field to it has to be reflected here.
    EXPECT_EQ(node.value().size(), 9u);
  }
}

// Pins the literal layout of the text: key order, floats with a fraction part (0.0), integers
// without one (7), and no padding.
TEST(SaveStateJson, NewGameLayout) {
  const std::string text = state_text(new_game(7));
  EXPECT_TRUE(text.starts_with("{\"version\":7,\"seed\":7,\"time\":0.0,\"player\":{\"x\":")) << text.substr(0, 80);
  EXPECT_NE(text.find("\"buildings\":[]"), std::string::npos);
  // A new game lists every technology with 0.0 points, so the progress map is full from the start
  // and not empty.
  EXPECT_NE(text.find("\"research\":{\"completed\":[],\"current\":null,\"progress\":{\"thermal_processing\":0.0,"
                      "\"deep_drilling\":0.0,\"assembly_robotics\":0.0,\"power_storage\":0.0,"
                      "\"printed_circuits\":0.0,\"telemetry\":0.0,\"cosmonautics\":0.0}}"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with(",\"vehicle\":null}"));
  // Works as a test for compact output because no string in a new game contains a space either.
  EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST(SaveStateJson, RecordsAreWrittenWithEveryKeyInOrder) {
  GameState s;
  s.buildings.push_back(BuildingState{.id = "q\"\n\x01й", .kind = BuildingType::lab, .x = 0.1f});
  s.voxel_edits.push_back({-3, 4, 5, BlockKind::dirt});
  s.conveyors.push_back({"c1", -1, 2, Dir::east, {{ResourceId::coal, 0.5f}}, 1.0f});
  const std::string text = state_text(s);
  // Counts of zero are written too, so an empty inventory still names its resources.
  EXPECT_NE(text.find("\"buildings\":[{\"id\":\"q\\\"\\n\\u0001й\",\"kind\":\"lab\",\"x\":0.1,\"z\":0.0,\"yaw\":0.0,"
                      "\"created_at\":0.0,\"fuel\":0,\"burn_kj\":0.0,\"battery_kj\":0.0,\"input\":{\"iron_ore\":0,"
                      "\"copper_ore\":0,\"coal\":0,\"stone\":0,\"iron_ingot\":0,\"copper_ingot\":0,\"soil\":0,"
                      "\"iron_plate\":0,\"copper_wire\":0,\"gear\":0,\"circuit\":0},"),
            std::string::npos)
      << text;
  // Optional recipes that hold nothing are written as null rather than left out.
  EXPECT_NE(text.find("\"progress\":0.0,\"active_recipe\":null,\"assembly_recipe\":null,\"launch_started\":false,"
                      "\"connected\":false,\"power_fraction\":0.0,\"output_kw\":0.0,\"battery_kw\":0.0}]"),
            std::string::npos);
  EXPECT_NE(text.find("\"voxel_edits\":[{\"x\":-3,\"y\":4,\"z\":5,\"block\":\"dirt\"}]"), std::string::npos);
  // The belt's items are written as objects here. The reader also accepts the shorter array form,
  // but the writer does not produce it.
  EXPECT_NE(text.find("\"conveyors\":[{\"id\":\"c1\",\"tx\":-1,\"tz\":2,\"dir\":\"east\",\"items\":[{\"resource\":"
                      "\"coal\",\"progress\":0.5}],\"created_at\":1.0}]"),
            std::string::npos);
}

TEST(SaveStateJson, NonFiniteFloatsAreWrittenAsNullAndRefusedOnReading) {
  GameState s;
  // JSON has no spelling for NaN, so the writer puts null in its place. The reader doesn't turn
  // that null into a default: a state with a NaN can be written but not loaded.
  s.time = std::nanf("");
  const std::string text = state_text(s);
  EXPECT_NE(text.find("\"time\":null"), std::string::npos);
  auto back = read_state_json(*parse_json_strict(text));
  ASSERT_FALSE(back.ok());
  EXPECT_EQ(back.error(), "invalid type: null, expected f32");
}

TEST(SaveStateJson, TreeRefusesWhatNoFileCouldHold) {
  GameState s;
  // The byte FF can't occur in UTF-8. The tree conversion reports an error for it, whereas the
  // text writer further down replaces it with the replacement character U+FFFD, bytes EF BF BD.
  s.completed_objectives = {"ok", "bad\xFF"};
  auto t = state_to_json_value(s);
  ASSERT_FALSE(t.ok());
  EXPECT_EQ(t.error(), "text is not valid UTF-8");
  GameState e;
  // A block kind without a name has no JSON form, so the conversion fails here as well.
  e.voxel_edits.push_back({0, 1, 0, static_cast<BlockKind>(9)});
  ASSERT_FALSE(state_to_json_value(e).ok());
  // The text writer still produces valid UTF-8.
  std::string text;
  write_state_json(s, text);
  EXPECT_NE(text.find("\"bad\xEF\xBF\xBD\""), std::string::npos);
}

// A minimal state text with one place swapped for the given JSON.
std::string with_player(const std::string& player) {
  // Leaves out voxel_edits, conveyors, next_conveyor_id, research and vehicle, the five keys that
  // have defaults. The text ends with the closing brace of the state, and callers add a key by
  // inserting ",\"key\":..." at size() - 1, just before that brace.
  return "{\"version\":7,\"seed\":1,\"time\":0,\"player\":" + player +
         ",\"camera\":{\"yaw\":0,\"pitch\":0,\"distance\":0},\"inventory\":{},\"nodes\":[],\"buildings\":[],"
         "\"next_building_id\":1,\"stats\":{\"gathered\":{},\"produced\":{},\"coal_loaded\":0,"
         "\"buildings_placed\":{\"generator\":0,\"smelter\":0}},\"completed_objectives\":[],"
         "\"interact_cooldown\":0}";
}

// Reduces the outcome to one string. The two markers in angle brackets keep a parse failure and an
// accepted text from being mistaken for a refusal by the reader.
std::string read_error(const std::string& text) {
  auto tree = parse_json_strict(text);
  if (!tree) return "<not json>";
  auto r = read_state_json(*tree);
  return r.ok() ? "<ok>" : r.error();
}

const char* const kPlayer = "{\"x\":0,\"y\":0,\"z\":0,\"facing\":0,\"vy\":0,\"grounded\":true}";

// The argument is pasted between the brackets as it is, so it may be a building in object form or
// in array form. Camera and stats are given as arrays here, which makes these tests depend on the
// positional form too. The stats array stops after four elements, and the later counters take
// their defaults.
std::string with_building(const std::string& extra_or_replace) {
  return "{\"version\":7,\"seed\":1,\"time\":0,\"player\":" + std::string(kPlayer) +
         ",\"camera\":[0,0,0],\"inventory\":{},\"nodes\":[],\"buildings\":[" + extra_or_replace +
         "],\"next_building_id\":1,\"stats\":[{},{},0,{\"generator\":0,\"smelter\":0}],"
         "\"completed_objectives\":[],\"interact_cooldown\":0}";
}

// Both arguments are raw JSON, so a case can put a value of the wrong type in their place. The
// keys assembly_recipe and launch_started are left out on purpose, since the reader fills them in.
std::string building(const std::string& fuel, const std::string& recipe) {
  std::string b = "{\"id\":\"b1\",\"kind\":\"smelter\",\"x\":0,\"z\":0,\"yaw\":0,\"created_at\":0,\"fuel\":" + fuel +
                  ",\"burn_kj\":0,\"battery_kj\":0,\"input\":{},\"output\":{},\"progress\":0,";
  // An empty recipe drops the key altogether, which is a different input from an explicit null.
  if (!recipe.empty()) b += "\"active_recipe\":" + recipe + ",";
  return b + "\"connected\":true,\"power_fraction\":0,\"output_kw\":0,\"battery_kw\":0}";
}

TEST(SaveStateJson, ReaderRefusalTexts) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The fuel cases separate two refusals: a wrong type (3.0, a string, a list) and a right type
  // out of range (-1, or 4294967296, one past the largest u32). Arrays differ as well: five
  // elements for a player name the full length of 6, while seven are refused as too many. The long
  // key shows that names from the file are escaped and shortened before they enter a message,
  // leaving 36 of its 60 letters.
  const Case cases[] = {
      {with_building(building("3.0", "")), "invalid type: floating point `3.0`, expected u32"},
      {with_building(building("-1", "")), "invalid value: integer `-1`, expected u32"},
      {with_building(building("4294967296", "")), "invalid value: integer `4294967296`, expected u32"},
      {with_building(building("\"3\"", "")), "invalid type: string \"3\", expected u32"},
      {with_building(building("true", "")), "invalid type: boolean `true`, expected u32"},
      {with_building(building("[]", "")), "invalid type: sequence, expected u32"},
      {with_building(building("1e-7", "")), "invalid type: floating point `0.0000001`, expected u32"},
      {with_building(building("0", "\"Iron\"")), "unknown variant `Iron`, expected `iron` or `copper`"},
      {with_building(building("0", "{}")), "invalid value: map, expected map with a single key"},
      {with_building(building("0", "{\"iron\":1}")), "invalid type: integer `1`, expected unit"},
      {with_building(building("0", "5")), "invalid type: integer `5`, expected string or map"},
      {with_player("{\"x\":0,\"y\":0,\"z\":0,\"facing\":0,\"vy\":0,\"grounded\":true,\"w\":1}"),
       "unknown field `w`, expected one of `x`, `y`, `z`, `facing`, `vy`, `grounded`"},
      {with_player("{\"x\":0,\"y\":0,\"z\":0,\"facing\":0,\"vy\":0}"), "missing field `grounded`"},
      // The member that sorts first is judged first; a missing key only when no member fails.
      {with_player("{\"x\":\"a\",\"y\":null,\"z\":0,\"facing\":0,\"vy\":0}"),
       "invalid type: string \"a\", expected f32"},
      {with_player("{\"y\":null,\"vy\":0}"), "invalid type: null, expected f32"},
      {with_player("5"), "invalid type: integer `5`, expected struct PlayerState"},
      {with_player("[0,0,0,0,0]"), "invalid length 5, expected struct PlayerState with 6 elements"},
      {with_player("[0,0,0,0,0,true,1]"), "invalid length 7, expected fewer elements in array"},
      {with_player("[0,0,0,0,0,1]"), "invalid type: integer `1`, expected a boolean"},
      {with_player("{\"x\":0,\"y\":0,\"z\":0,\"facing\":0,\"vy\":0,\"grounded\":true,\"w\xC3\xA9\\n" +
                   std::string(60, 'k') + "\":1}"),
       "unknown field `wé\\n" + std::string(36, 'k') + "…`, expected one of `x`, `y`, `z`, `facing`, `vy`, `grounded`"},
      {"[]", "invalid length 0, expected struct GameState with 17 elements"},
      {"\"x\"", "invalid type: string \"x\", expected struct GameState"},
  };
  // The texts are compared whole, so a change of wording in the reader has to be made here as
  // well.
  for (const Case& c : cases) EXPECT_EQ(read_error(c.text), c.error) << c.text;
}

// Reads a state without the optional keys, then checks both the defaults of the whole state and
// those inside a building and the statistics.
TEST(SaveStateJson, MissingKeysTakeTheirDefaults) {
  auto tree = parse_json_strict(with_building(building("0", "")));
  ASSERT_TRUE(tree);
  auto r = read_state_json(*tree);
  ASSERT_TRUE(r.ok()) << r.error();
  const GameState& s = r.value();
  EXPECT_TRUE(s.voxel_edits.empty());
  EXPECT_TRUE(s.conveyors.empty());
  EXPECT_EQ(s.next_conveyor_id, 1u);
  // With the research key missing altogether, the reader supplies the full default state. A
  // research object that merely lacks progress, as below, gets an empty map instead.
  EXPECT_EQ(s.research, default_research_state());
  EXPECT_FALSE(s.vehicle.has_value());
  EXPECT_FALSE(s.buildings[0].active_recipe.has_value());
  EXPECT_FALSE(s.buildings[0].assembly_recipe.has_value());
  EXPECT_FALSE(s.buildings[0].launch_started);
  EXPECT_EQ(s.stats.buildings_placed, BuildingPlacedCounts{});
  EXPECT_EQ(s.stats.conveyors_placed, 0u);

  // A research section without progress holds an empty map (loading fills it later).
  std::string text = with_player(kPlayer);
  // The current technology is given as a one-key object holding null, which reads the same as the
  // plain name.
  text.insert(text.size() - 1, ",\"research\":{\"current\":{\"deep_drilling\":null}}");
  auto rs = read_state_json(*parse_json_strict(text));
  ASSERT_TRUE(rs.ok()) << rs.error();
  EXPECT_TRUE(rs.value().research.progress.empty());
  EXPECT_TRUE(rs.value().research.completed.empty());
  EXPECT_EQ(rs.value().research.current, TechId::deep_drilling);
}

TEST(SaveStateJson, RecipeForms) {
  struct Case {
    std::string recipe;  // empty: key left out
    std::optional<RecipeId> read;
  };
  // Null and a missing key both give no recipe, and the one-key object and the plain string both
  // name one.
  const Case cases[] = {{"null", std::nullopt},
                        {"", std::nullopt},
                        {"{\"iron\":null}", RecipeId::iron},
                        {"\"copper\"", RecipeId::copper}};
  for (const Case& c : cases) {
    auto r = read_state_json(*parse_json_strict(with_building(building("0", c.recipe))));
    ASSERT_TRUE(r.ok()) << c.recipe << ": " << r.error();
    EXPECT_EQ(r.value().buildings.at(0).active_recipe, c.read) << c.recipe;
  }
}

TEST(SaveStateJson, ArrayFormsAndEnumObjects) {
  // A GameState of 12 elements: the five trailing keys take their defaults.
  auto tree = parse_json_strict(
      "[7,5,1.5,[0,0,0,0,0,true],[0,0,0],[1,2],[],[],1,[{},{},0,{\"generator\":0,\"smelter\":0}],[\"gather\"],0]");
  ASSERT_TRUE(tree);
  auto r = read_state_json(*tree);
  ASSERT_TRUE(r.ok()) << r.error();
  // Elements are matched by position: 7 is the version, 5 the seed and 1.5 the time.
  EXPECT_EQ(r.value().seed, 5u);
  // The inventory array holds two numbers, 1 and 2. The second belongs to copper ore, and the
  // resources after it may be left out.
  EXPECT_EQ(r.value().inventory[ResourceId::copper_ore], 2u);
  EXPECT_EQ(r.value().research, default_research_state());
  EXPECT_EQ(r.value().completed_objectives, std::vector<std::string>{"gather"});

  // BeltItem: the array form reads like the object form.
  auto conveyor = [](const std::string& items) {
    // The base text is built twice, once to insert into and once to find its length. The belt's
    // direction uses the one-key object form, which the check on Dir::west below relies on.
    return with_player(kPlayer).insert(with_player(kPlayer).size() - 1,
                                       ",\"conveyors\":[{\"id\":\"c1\",\"tx\":0,\"tz\":0,\"dir\":{\"west\":null},"
                                       "\"items\":" +
                                           items + ",\"created_at\":0}]");
  };
  auto ok = read_state_json(*parse_json_strict(conveyor("[[\"coal\",0.5]]")));
  ASSERT_TRUE(ok.ok()) << ok.error();
  EXPECT_EQ(ok.value().conveyors[0].items[0], (BeltItem{ResourceId::coal, 0.5f}));
  EXPECT_EQ(ok.value().conveyors[0].dir, Dir::west);
  // An item in array form needs both of its elements. Neither is optional, and a third is refused.
  EXPECT_EQ(read_error(conveyor("[[\"coal\"]]")), "invalid length 1, expected struct BeltItem with 2 elements");
  EXPECT_EQ(read_error(conveyor("[[\"coal\",0.5,1]]")), "invalid length 3, expected fewer elements in array");
  EXPECT_EQ(read_error(conveyor("[{\"resource\":\"coal\",\"x\":1}]")),
            "unknown field `x`, expected `resource` or `progress`");

  // A building array needs all 19 elements; with 12 it fails at active_recipe.
  EXPECT_EQ(read_error(with_building("[\"b1\",\"lab\",0,0,0,0,0,0,0,{},{},0]")),
            "invalid length 12, expected struct BuildingState with 19 elements");
  // buildings_placed needs generator and smelter.
  std::string no_smelter = with_player(kPlayer);
  // 25 is the length of the searched piece, so the whole of it is replaced and the smelter entry
  // disappears. If the base text changes its spacing or order, find fails and replace throws.
  no_smelter.replace(no_smelter.find("\"generator\":0,\"smelter\":0"), 25, "\"generator\":0");
  EXPECT_EQ(read_error(no_smelter), "missing field `smelter`");
  // Research progress: keys are technologies, values f32.
  std::string bad_tech = with_player(kPlayer);
  // The map's keys are parsed as technology names, so an unknown one is refused with the list of
  // valid names rather than being skipped.
  bad_tech.insert(bad_tech.size() - 1, ",\"research\":{\"progress\":{\"alchemy\":1}}");
  EXPECT_EQ(read_error(bad_tech),
            "unknown variant `alchemy`, expected one of `thermal_processing`, `deep_drilling`, "
            "`assembly_robotics`, `power_storage`, `printed_circuits`, `telemetry`, `cosmonautics`");
}

TEST(SaveStateJson, IntegersInFloatPlacesAndI32Bounds) {
  std::string text = with_player("{\"x\":3,\"y\":-2,\"z\":0.5,\"facing\":0,\"vy\":0,\"grounded\":false}");
  // Uses both ends of the i32 range. The reader takes them although such an edit lies far outside
  // the world, because bounds are the business of the save check, not of reading.
  text.insert(text.size() - 1, ",\"voxel_edits\":[{\"x\":-2147483648,\"y\":2147483647,\"z\":0,\"block\":\"air\"}]");
  auto r = read_state_json(*parse_json_strict(text));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value().player.x, 3.0f);
  EXPECT_EQ(r.value().player.y, -2.0f);
  // Written as -2147483647 - 1 because 2147483648 doesn't fit an int, so the direct literal would
  // have a wider type and narrow inside the braces.
  EXPECT_EQ(r.value().voxel_edits[0], (VoxelEdit{-2147483647 - 1, 2147483647, 0, BlockKind::air}));
  std::string big = with_player(kPlayer);
  // One past the largest i32: refused rather than wrapped to a negative number.
  big.insert(big.size() - 1, ",\"voxel_edits\":[{\"x\":2147483648,\"y\":1,\"z\":0,\"block\":\"air\"}]");
  EXPECT_EQ(read_error(big), "invalid value: integer `2147483648`, expected i32");
  std::string frac = with_player(kPlayer);
  frac.insert(frac.size() - 1, ",\"voxel_edits\":[{\"x\":1.0,\"y\":1,\"z\":0,\"block\":\"air\"}]");
  EXPECT_EQ(read_error(frac), "invalid type: floating point `1.0`, expected i32");
}

}  // namespace
}  // namespace korvan

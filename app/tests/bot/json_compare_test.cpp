/*
 * Checks the two ways of comparing JSON trees that the save migration relies on. The tolerant walk
 * goes through the old state and appends a line with a path for each value that was lost or
 * changed, while the exact comparison only answers yes or no and also keeps integers and floats
 * apart. Each test parses short texts, compares them and expects the literal messages in walk
 * order, so a change of wording or order fails here too.
 */
#include "bot/json_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvan::app {
namespace {

JsonValue parse(const std::string& text) {
  auto v = parse_json_strict(text);
  EXPECT_TRUE(v.has_value()) << text;
  // Bad test input is reported with its text, and the default value lets the test go on without
  // reading an empty result.
  return v.value_or(JsonValue());
}

// n node objects {"id":"n0"}, {"id":"n1"}, ...; `changed_from` and later ones carry another id.
std::string nodes(int n, int changed_from = 1 << 30) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    if (i) out += ",";
    out += i >= changed_from ? "{\"id\":\"wild\"}" : "{\"id\":\"n" + std::to_string(i) + "\"}";
  }
  return out + "]";
}

struct Pair {
  const char* name;
  std::string old_state, new_state;
  std::vector<std::string> differences;
};

TEST(JsonCompare, ReportsEveryLostValueOfTheOldStateInWalkOrder) {
  // The walk follows the old keys only, so added ones pass. Numbers may differ by 1e-5 times their
  // size, taken as at least 1: 2.5000001 against 2.5 is off by 1e-7 with about 2.5e-5 allowed, and
  // 0.000001 against 0 passes only through that minimum. An array of another length gives one line
  // and its elements are not compared. Only state.nodes may grow, and then its old elements are
  // still checked. A changed kind is printed whole, without going deeper.
  const std::vector<Pair> pairs = {
      {"equal trees", R"({"a":[1,2,{"b":"x"}],"c":null,"d":true})", R"({"a":[1,2,{"b":"x"}],"c":null,"d":true})", {}},
      {"1 against 1.0", R"({"x":1})", R"({"x":1.0})", {}},
      {"-0.0 against 0.0", R"({"x":-0.0})", R"({"x":0.0})", {}},
      {"-0 against 0", R"({"x":-0})", R"({"x":0})", {}},
      {"key order of the text plays no part", R"({"b":1,"a":2})", R"({"a":2,"b":1})", {}},
      {"differences in ascending key order",
       R"({"b":1,"a":1})",
       R"({"a":2,"b":2})",
       {"state.a: 1 → 2", "state.b: 1 → 2"}},
      {"a nested difference names its path",
       R"({"buildings":[{},{},{"input":{"iron_ore":3,"coal":1}}]})",
       R"({"buildings":[{},{},{"input":{"iron_ore":4,"coal":1}}]})",
       {"state.buildings[2].input.iron_ore: 3 → 4"}},
      {"relative tolerance", R"({"x":2.5000001})", R"({"x":2.5})", {}},
      {"integer against the same double", R"({"x":5})", R"({"x":5.0})", {}},
      {"a number turned into a string", R"({"x":5})", R"({"x":"5"})", {"state.x: 5 → \"5\""}},
      {"absolute tolerance below 1", R"({"x":0.000001})", R"({"x":0})", {}},
      // 1e-5 of 100001 is a little more than 1, so a step of 1 is still within it; a step of 2 is not.
      {"at the edge of the relative tolerance", R"({"x":100000})", R"({"x":100001})", {}},
      {"beyond the tolerance", R"({"x":100000})", R"({"x":100002})", {"state.x: 100000 → 100002"}},
      {"doubles in their shortest form", R"({"x":0.25})", R"({"x":-1.5e-7})", {"state.x: 0.25 → -1.5e-7"}},
      {"keys added later",
       R"({"inventory":{"coal":1}})",
       R"({"inventory":{"coal":1,"soil":0},"research":{"completed":[]},"vehicle":null})",
       {}},
      {"the far deposits appended to the nodes",
       "{\"nodes\":" + nodes(36) + "}",
       "{\"nodes\":" + nodes(40, 36) + "}",
       {}},
      {"an old node changed",
       "{\"nodes\":" + nodes(36) + "}",
       "{\"nodes\":" + nodes(40, 35) + "}",
       {"state.nodes[35].id: \"n35\" → \"wild\""}},
      {"nodes lost",
       "{\"nodes\":" + nodes(36) + "}",
       "{\"nodes\":" + nodes(35, 0) + "}",
       {"state.nodes: длина массива 36 → 35"}},
      {"any other array that grew",
       R"({"completed_objectives":["gather"]})",
       R"({"completed_objectives":["generator","fuel"]})",
       {"state.completed_objectives: длина массива 1 → 2"}},
      {"the player's height and the re-gridded fields are skipped",
       R"({"player":{"x":1.0,"y":2.0},"time":5.0,"voxel_edits":[1],"version":2})",
       R"({"player":{"x":1.5,"y":9.0},"time":6.0,"voxel_edits":[],"version":7})",
       {"state.player.x: 1.0 → 1.5"}},
      {"only at their own paths",
       R"({"camera":{"y":2.0},"stats":{"time":1}})",
       R"({"camera":{"y":3.0},"stats":{"time":2}})",
       {"state.camera.y: 2.0 → 3.0", "state.stats.time: 1 → 2"}},
      {"a key missing in the new object",
       R"({"inventory":{"coal":1,"soil":2}})",
       R"({"inventory":{"coal":1}})",
       {"state.inventory.soil: ключ пропал в v3"}},
      {"empty objects and arrays", R"({"a":{},"b":[]})", R"({"a":{},"b":[]})", {}},
      {"a kind changed shows both values whole",
       R"({"a":[1,{"b":2}],"c":true})",
       R"({"a":{"b":[1]},"c":null})",
       {"state.a: [1,{\"b\":2}] → {\"b\":[1]}", "state.c: true → null"}},
      {"strings compare exactly", R"({"id":"b1"})", R"({"id":"B1"})", {"state.id: \"b1\" → \"B1\""}},
  };
  for (const Pair& p : pairs) {
    std::vector<std::string> differences;
    // The root name matters: the skipped fields and the growing nodes are recognised by their full
    // path, which begins with "state".
    compare_json_values(parse(p.old_state), parse(p.new_state), "state", differences);
    EXPECT_EQ(differences, p.differences) << p.name;
  }
}

TEST(JsonCompare, AppendsWithoutTouchingWhatTheListHolds) {
  // The walk appends and never clears, so one list can collect several comparisons. The given path
  // is simply put in front: "state.x" for an array, "s" for an object.
  std::vector<std::string> differences = {"earlier"};
  compare_json_values(parse("[1,2]"), parse("[1]"), "state.x", differences);
  compare_json_values(parse(R"({"k":1})"), parse("{}"), "s", differences);
  EXPECT_EQ(differences,
            (std::vector<std::string>{"earlier", "state.x: длина массива 2 → 1", "s.k: ключ пропал в v3"}));
}

TEST(JsonCompare, ExactEqualityTellsTheNumberClassesApart) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // 0 and 0.0 differ although the tolerant walk takes them as equal, and this holds inside arrays
  // too. -0 equals itself but not 0, while -0.0 and 0.0 are equal as floats. Key order does not
  // count, but the sets of keys must match.
  const Case cases[] = {
      {"0", "0", true},
      {"0", "0.0", false},
      {"-0.0", "0.0", true},
      {"-3", "-3", true},
      {"-3", "-3.0", false},
      {"-0", "-0", true},
      {"-0", "0", false},
      {"1.5", "1.5", true},
      {"\"a\"", "\"a\"", true},
      {"null", "null", true},
      {"true", "false", false},
      {"[0.0]", "[0]", false},
      {R"({"completed":[],"current":null,"progress":{"telemetry":0.0}})",
       R"({"progress":{"telemetry":0.0},"current":null,"completed":[]})", true},
      {R"({"a":1})", R"({"a":1,"b":2})", false},
      {R"({"a":1})", R"({"b":1})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_values_equal(parse(c.a), parse(c.b)), c.equal) << c.a << " / " << c.b;
    // Asked both ways round, because a comparison that looked only at the left keys would accept
    // {"a":1} against {"a":1,"b":2} in one direction.
    EXPECT_EQ(json_values_equal(parse(c.b), parse(c.a)), c.equal) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace korvan::app

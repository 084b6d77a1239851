/*
 * Checks that numbers written as save text come back as the same bits. Floats go through
 * append_f32 into text, parse_json_strict turns that text into doubles, and a narrowing to float
 * must restore the starting value. Fixed examples pin the spelling, a seeded sweep covers the
 * round trip in bulk, and hand-written numbers go through the state reader to pin rounding at the
 * edges of the float range.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "save/json_text.h"
#include "save/json_value.h"
#include "save/state_json.h"

namespace korvan {
namespace {

std::string f32_text(float f) {
  std::string s;
  append_f32(s, f);
  return s;
}

float from_bits(std::uint32_t b) { return std::bit_cast<float>(b); }

TEST(SaveNumberText, F32TextsOfTheExamples) {
  struct Case {
    float value;
    const char* text;
  };
  // The digits are the fewest that still name the same float: 1234.5678f is stored as about
  // 1234.56775, so 1234.5677 is enough. Plain notation holds from 0.000001 up to 1e12; 1e-7 and
  // 1e13 take an exponent. JSON has no NaN or infinity, so those become null.
  const Case cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f, "1.0"},
      {-1.0f, "-1.0"},
      {1500.0f, "1500.0"},
      {12.5f, "12.5"},
      {0.37f, "0.37"},
      {0.1f, "0.1"},
      {10.4f, "10.4"},
      {1234.5678f, "1234.5677"},
      {0.000001f, "0.000001"},
      {1e-7f, "1e-7"},
      {2.5e-8f, "2.5e-8"},
      {1e12f, "1000000000000.0"},
      {1e13f, "1e+13"},
      {-1.5e13f, "-1.5e+13"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(f32_text(c.value), c.text) << c.text;
}

// Reads an f32 back the way a load does: the text parsed into the tree, then the state
// reader narrows it. A conveyor's created_at is a plain f32 place.
float read_back(const std::string& text) {
  // The text goes in unquoted, so it must be a valid JSON number by itself.
  const std::string doc =
      "{\"id\":\"c1\",\"tx\":0,\"tz\":0,\"dir\":\"north\",\"items\":[],\"created_at\":" + text + "}";
  auto tree = parse_json_strict(
      "{\"version\":7,\"seed\":0,\"time\":0,\"player\":[0,0,0,0,0,true],"
      "\"camera\":[0,0,0],\"inventory\":{},\"nodes\":[],\"buildings\":[],"
      "\"next_building_id\":1,\"stats\":[{},{},0,{\"generator\":0,\"smelter\":0}],"
      "\"completed_objectives\":[],\"interact_cooldown\":0,\"conveyors\":[" +
      doc + "]}");
  EXPECT_TRUE(tree);
  auto s = read_state_json(*tree);
  EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
  // NaN equals nothing, so a refused load also fails the caller's EXPECT_EQ.
  return s.ok() ? s.value().conveyors.at(0).created_at : std::nanf("");
}

TEST(SaveNumberText, MillionRandomBitPatternsReadBackBitIdentical) {
  // The fixed seed gives the same patterns on each run, so a failure can be repeated.
  std::mt19937 rng(20261221);
  const std::string prefix = "[";
  int checked = 0;
  // Batches through one tree keep the sweep quick.
  for (int batch = 0; batch < 100; ++batch) {
    std::string text = "[";
    std::vector<std::uint32_t> bits;
    while (bits.size() < 10000) {
      const std::uint32_t b = rng();
      // Non-finite patterns would be written as null and could not be read as numbers; they are
      // redrawn, so each batch still holds 10,000.
      if (!std::isfinite(from_bits(b))) continue;
      if (!bits.empty()) text += ',';
      append_f32(text, from_bits(b));
      bits.push_back(b);
    }
    text += ']';
    auto tree = parse_json_strict(text);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->size(), bits.size());
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const double d = (*tree)[i].get<double>();
      // Same narrowing as the reader (every value here is within range).
      const float f = static_cast<float>(d);
      // Compared as bits because -0.0f == 0.0f would hide a lost sign.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(f), bits[i]) << f32_text(from_bits(bits[i]));
      // The tree built from a live state holds exactly what the text reads back as.
      ASSERT_EQ(json_f32(from_bits(bits[i])).get<double>(), d);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 1000000);
}

TEST(SaveNumberText, ReaderNarrowsLikeIeee) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(read_back("0.1")), std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_EQ(read_back("3"), 3.0f);
  EXPECT_EQ(read_back("-7"), -7.0f);
  EXPECT_TRUE(std::signbit(read_back("-0.0")));
  EXPECT_EQ(read_back("3.4028235e38"), std::numeric_limits<float>::max());
  EXPECT_EQ(read_back("3.40282356e38"), std::numeric_limits<float>::max());  // below halfway
  EXPECT_EQ(read_back("3.5e38"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(read_back("-1e39"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(read_back("1e-50"), 0.0f);
  // 2^64 - 1 has no exact float; the nearest is 2^64.
  EXPECT_EQ(read_back("18446744073709551615"), 18446744073709551616.0f);
}

// 1e300 and 123456789012.5 don't fit a float exactly, so a detour through f32 would show.
TEST(SaveNumberText, F64UsesTheSameLayout) {
  std::string s;
  append_f64(s, 0.1);
  s += ' ';
  append_f64(s, 1e300);
  s += ' ';
  append_f64(s, 123456789012.5);
  EXPECT_EQ(s, "0.1 1e+300 123456789012.5");
}

}  // namespace
}  // namespace korvan

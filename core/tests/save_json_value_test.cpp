#include <gtest/gtest.h>

#include <string>

#include "save/json_value.h"
#include "save/message_text.h"

namespace korvan {
namespace {

std::string nest(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(SaveJsonValue, StrictParsingRefusesWhatRfc8259Refuses) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {"{\"a\":[1,2,{\"b\":null}]}", true},
      {" \t\r\n{} \t\r\n", true},
      {"[1,]", false},  // trailing comma
      {"{\"a\":1,}", false},
      {"/*c*/{}", false},  // comments
      {"{} // c", false},
      {"{}x", false},  // trailing garbage
      {"{} {}", false},
      {"{}\f", false},        // form feed is no JSON white space
      {"\xC2\xA0{}", false},  // nor is a no-break space
      {"01", false},
      {"1.", false},
      {"NaN", false},
      {"'a'", false},
      {"\"\xFF\"", false},           // invalid UTF-8 inside a string
      {"\"\xC0\xAF\"", false},       // overlong form
      {"\"\\ud800\"", false},        // lone high surrogate
      {"\"\\udc00\"", false},        // lone low surrogate
      {"\"\\ud83d\\ude00\"", true},  // a proper pair
      {"\"a\tb\"", false},           // raw control character in a string
      {"", false},
      {"\xEF\xBB\xBF\xEF\xBB\xBF{}", false},    // the caller drops one mark, never two
      {"\xEF\xBB\xBF{}", false},                // nor does the parser: a mark is no JSON
      {std::string("{}\0", 3), false},          // a NUL is no white space
      {std::string("{}\0garbage", 10), false},  // and does not end the text
      {std::string("{}\0{}", 5), false},
      {std::string("\0{}", 3), false},
      {std::string("[1,\0 2]", 7), false},
      {std::string("\"a\0b\"", 5), false},  // raw, even inside a string
      {"\"a\\u0000b\"", true},              // escaped it is a character like any other
  };
  for (const Case& c : cases) EXPECT_EQ(parse_json_strict(c.text).has_value(), c.ok) << c.text;
}

TEST(SaveJsonValue, NestingStopsAtTheLimit) {
  EXPECT_TRUE(parse_json_strict(nest(127)).has_value());
  EXPECT_FALSE(parse_json_strict(nest(128)).has_value());
  std::string objects;
  for (int i = 0; i < 127; ++i) objects += "{\"k\":";
  EXPECT_TRUE(parse_json_strict(objects + "0" + std::string(127, '}')).has_value());
  EXPECT_FALSE(parse_json_strict("[" + objects + "0" + std::string(127, '}') + "]").has_value());
  // Hostile depth is refused early instead of overflowing the stack.
  EXPECT_FALSE(parse_json_strict(std::string(100000, '[')).has_value());
  EXPECT_FALSE(parse_json_strict(nest(100000)).has_value());
}

TEST(SaveJsonValue, NumbersKeepTheirThreeClasses) {
  struct Case {
    const char* text;
    JsonKind kind;
  };
  const Case cases[] = {
      {"0", JsonKind::unsigned_int},
      {"7", JsonKind::unsigned_int},
      {"18446744073709551615", JsonKind::unsigned_int},
      {"18446744073709551616", JsonKind::floating},  // beyond 64 bits
      {"-1", JsonKind::negative_int},
      {"-9223372036854775808", JsonKind::negative_int},
      {"-9223372036854775809", JsonKind::floating},
      {"-0", JsonKind::negative_int},  // a negative literal, although its value is 0
      {"-0.0", JsonKind::floating},
      {"-0e0", JsonKind::floating},
      {"7.0", JsonKind::floating},
      {"7e0", JsonKind::floating},
      {"1E2", JsonKind::floating},
  };
  for (const Case& c : cases) {
    auto v = parse_json_strict(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(json_kind(*v), c.kind) << c.text;
  }
  EXPECT_TRUE(std::signbit(parse_json_strict("-0.0")->get<double>()));
  // "-0" is an integer of value 0 that is not an unsigned one.
  const JsonValue minus_zero = *parse_json_strict("-0");
  EXPECT_EQ(json_signed(minus_zero), 0);
  EXPECT_EQ(json_unsigned(minus_zero), std::nullopt);
  EXPECT_EQ(json_number(minus_zero), 0.0);
  EXPECT_EQ(minus_zero, json_minus_zero());
  EXPECT_EQ(json_unsigned(*parse_json_strict("0")), 0u);
  EXPECT_EQ(json_signed(*parse_json_strict("0")), std::nullopt);
  // Built in code, a signed but non-negative integer classifies as unsigned.
  EXPECT_EQ(json_kind(JsonValue(static_cast<std::int64_t>(5))), JsonKind::unsigned_int);
  EXPECT_EQ(json_kind(json_int(-5)), JsonKind::negative_int);
  EXPECT_TRUE(json_int(5).is_number_unsigned());
}

TEST(SaveJsonValue, KeysInAscendingByteOrderAndLastDuplicateWins) {
  auto v = parse_json_strict("{\"z\":1,\"\xC3\xA9\":2,\"a\":3,\"Z\":4,\"a\":5}");
  ASSERT_TRUE(v);
  std::string keys;
  for (const auto& [k, val] : v->items()) keys += k + ";";
  EXPECT_EQ(keys, "Z;a;z;\xC3\xA9;");  // 0x5A < 0x61 < 0x7A < 0xC3
  EXPECT_EQ((*v)["a"].get<int>(), 5);
}

TEST(SaveJsonValue, DumpIsCompactWithTheSaveNumberText) {
  auto v = parse_json_strict(R"( { "b" : [ 1 , -2 , 7.0 , 1e-7 , 1e13 , 0.1 , -0 ] , "a" : "q\"\n\u0001й" } )");
  ASSERT_TRUE(v);
  EXPECT_EQ(dump_json(*v), "{\"a\":\"q\\\"\\n\\u0001й\",\"b\":[1,-2,7.0,1e-7,1e+13,0.1,-0]}");
  EXPECT_EQ(dump_json(*parse_json_strict("[-0.0,-0e0]")), "[-0.0,-0.0]");
  EXPECT_EQ(dump_json(json_f32(0.1f)), "0.1");
  EXPECT_EQ(dump_json(json_f32(std::nanf(""))), "null");
}

TEST(SaveMessageText, CutsAtFortyCharactersAndShowsControls) {
  EXPECT_EQ(message_text("short"), "short");
  EXPECT_EQ(message_text(std::string(40, 'x')), std::string(40, 'x'));
  EXPECT_EQ(message_text(std::string(41, 'x')), std::string(40, 'x') + "…");
  // Characters, not bytes: forty Cyrillic letters fit.
  std::string cyr;
  for (int i = 0; i < 40; ++i) cyr += "ж";
  EXPECT_EQ(message_text(cyr), cyr);
  EXPECT_EQ(message_text(cyr + "ж"), cyr + "…");
  EXPECT_EQ(message_text("a\nb\r\tc"), "a\\nb\\r\\tc");
  EXPECT_EQ(message_text("x\x1b[31my"), "x\\u{1b}[31my");
  EXPECT_EQ(message_text("\xE2\x80\xAE"
                         "evil"),
            "\\u{202e}evil");                      // right-to-left override
  EXPECT_EQ(message_text("\xC2\x85"), "\\u{85}");  // C1 next line
  EXPECT_EQ(message_text("a\xFF"), "a\xEF\xBF\xBD");
  // An escape is never split by the cut.
  EXPECT_EQ(message_text(std::string(38, 'x') + "\n"), std::string(38, 'x') + "\\n");
  EXPECT_EQ(message_text(std::string(39, 'x') + "\n"), std::string(39, 'x') + "…");
  EXPECT_EQ(message_text(std::string(10'000'000, 'k')), std::string(40, 'k') + "…");
}

}  // namespace
}  // namespace korvan

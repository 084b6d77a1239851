// The JSON value tree the save code works on, with the guarantees the loader relies on:
// strict RFC 8259 text only, at most 127 levels of nesting, object keys in ascending byte
// order, and numbers kept in three classes (unsigned integer, negative integer, float).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace korvan {

using JsonValue = nlohmann::json;

// Arrays and objects nested this deep are refused; one level less is allowed.
inline constexpr std::size_t kJsonDepthLimit = 128;

// Parses exactly one JSON value; only spaces, tabs, line feeds and carriage returns may
// surround it. Comments, trailing commas, invalid UTF-8, lone surrogate escapes, nesting
// at the limit, a byte-order mark and raw NUL bytes are refused. A repeated key keeps its
// last value.
std::optional<JsonValue> parse_json_strict(std::string_view text);

// negative_int is every integer literal with a minus sign, so it holds "-0" as well as
// the values below zero.
enum class JsonKind : std::uint8_t { null, boolean, unsigned_int, negative_int, floating, string, array, object };

// Integers built in code with a signed type but a non-negative value count as unsigned,
// so a tree built by hand classifies exactly like the same tree read from text.
JsonKind json_kind(const JsonValue& v);

// The literal "-0" is a signed integer of value 0. The library's own signed 0 is what
// code builds for a plain 0, which counts as unsigned, so the parser keeps "-0" as a
// marker value of its own; read integers through the helpers below, which know it.
JsonValue json_minus_zero();
bool is_json_minus_zero(const JsonValue& v);

// The value of an unsigned_int, or of a negative_int; none for any other kind.
std::optional<std::uint64_t> json_unsigned(const JsonValue& v);
std::optional<std::int64_t> json_signed(const JsonValue& v);

// Builders that store numbers in their proper class.
inline JsonValue json_uint(std::uint64_t n) { return JsonValue(n); }
inline JsonValue json_int(std::int64_t n) { return n >= 0 ? JsonValue(static_cast<std::uint64_t>(n)) : JsonValue(n); }
// An f32 in the tree holds the double that its written text reads back as, so checks on
// a tree built from a live state see the same numbers as checks on the loaded file.
// Non-finite values become null, as in the text.
JsonValue json_f32(float f);

// The numeric value of a number in double precision (integers to the nearest double);
// 0 for anything else.
double json_number(const JsonValue& v);

// Compact text of a value: no white space, keys in the tree's order, strings escaped as
// the save writer escapes them, floats in the save writer's number text.
void dump_json(const JsonValue& v, std::string& out);
std::string dump_json(const JsonValue& v);

}  // namespace korvan

/*
 * Turns game state into JSON by two routes that share one walk: fields::visit hands over the
 * fields of a record, and the value() overload picked by each field's type recurses into it.
 * TextWriter appends compact text straight to the caller's string and reports no faults.
 * TreeBuilder returns a JsonValue tree, notes the first fault in its error member and carries on,
 * and to_tree turns that note into a failed result once the walk is over. A type that gains a new
 * JSON form needs it in both structs, or text and tree will disagree.
 */
#include "save/state_json.h"

#include <charconv>
#include <cstring>

#include "save/json_text.h"
#include "save/state_fields.h"

namespace korvan {
namespace {

// ---- compact text ----

struct TextWriter {
  std::string& out;

  void value(u32 n) {
    // The longest i32, "-2147483648", takes 11 characters and the longest u32 takes 10, so
    // to_chars cannot run out of room and its error code needs no check.
    char buf[12];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
  }
  void value(i32 n) {
    char buf[12];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
  }
  void value(float f) { append_f32(out, f); }
  void value(bool b) { out += b ? "true" : "false"; }
  void value(const std::string& s) { append_json_string(out, s); }
  template <class E>
  void value(E e) requires fields::kIsNamedEnum<E> {
    out += '"';
    out += snake_name(e);  // plain ASCII names, nothing to escape
    out += '"';
  }
  template <class T>
  void value(const std::optional<T>& o) {
    if (o) value(*o);
    else out += "null";
  }
  template <class T>
  void value(const std::vector<T>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i) out += ',';
      value(list[i]);
    }
    out += ']';
  }
  // Research points: keys in technology order, which the map already holds.
  void value(const std::map<TechId, float>& progress) {
    out += '{';
    bool first = true;
    for (const auto& [tech, points] : progress) {
      if (!first) out += ',';
      first = false;
      value(tech);
      out += ':';
      value(points);
    }
    out += '}';
  }
  // A played world holds hundreds of thousands of edits: each is formatted straight into the
  // text, in room made for the longest one. The same text as the record rule below gives.
  void value(const VoxelEdit& e) {
    constexpr std::size_t kLongest = 51 + 5 + 2;  // keys and three i32, "stone", "}
    const std::size_t start = out.size();
    out.resize(start + kLongest);
    // Taken after the resize, which may move the string's storage. Both lambdas hold p by
    // reference, so each write starts where the last one ended.
    char* p = out.data() + start;
    auto put = [&p](std::string_view s) {
      std::memcpy(p, s.data(), s.size());
      p += s.size();
    };
    auto number = [&p](i32 n) { p = std::to_chars(p, p + 11, n).ptr; };
    put("{\"x\":");
    number(e.x);
    put(",\"y\":");
    number(e.y);
    put(",\"z\":");
    number(e.z);
    put(",\"block\":\"");
    put(snake_name(e.block).substr(0, 5));  // "air", "grass", "dirt", "stone"
    put("\"}");
    // p stands just past the last byte written, so its distance from the start is the final
    // length: x 1, y 2, z 3 and "air" make 33 characters.
    out.resize(static_cast<std::size_t>(p - out.data()));
  }
  // For a VoxelEdit the plain overload above wins, because a non-template is preferred to an
  // equally good template match.
  template <class Rec>
  void value(const Rec& rec) requires fields::kIsRecord<Rec> {
    out += '{';
    bool first = true;
    // Called once per visited field, so members come out in visiting order. The Missing argument
    // plays no part in writing. Keys go out unescaped and must therefore be plain names.
    auto field = [&](std::string_view key, const auto& v, fields::Missing) {
      if (!first) out += ',';
      first = false;
      out += '"';
      out += key;
      out += "\":";
      value(v);
    };
    fields::visit(rec, field);
    out += '}';
  }
};

// ---- value tree ----

struct TreeBuilder {
  std::string error;              // first fault met; the tree is then abandoned
  bool edits_as_records = false;  // "voxel_edits" left empty, its blocks still judged

  JsonValue value(u32 n) { return json_uint(n); }
  JsonValue value(i32 n) { return json_int(n); }
  JsonValue value(float f) { return json_f32(f); }
  JsonValue value(bool b) { return JsonValue(b); }
  JsonValue value(const std::string& s) {
    if (error.empty() && !is_valid_utf8(s)) error = "text is not valid UTF-8";
    return JsonValue(s);
  }
  template <class E>
  JsonValue value(E e) requires fields::kIsNamedEnum<E> {
    std::string_view name = snake_name(e);
    // Only the first fault is kept. The walk continues with an empty name, and to_tree discards
    // the result.
    if (name.empty() && error.empty()) error = "enum value " + std::to_string(code(e)) + " has no name";
    return JsonValue(std::string(name));
  }
  template <class T>
  JsonValue value(const std::optional<T>& o) {
    return o ? value(*o) : JsonValue(nullptr);
  }
  template <class T>
  JsonValue value(const std::vector<T>& list) {
    if constexpr (std::is_same_v<T, VoxelEdit>) {
      // In this mode the list comes out empty, but a block without a name must still fail the
      // save: value(e.block) is called just for its effect on error, and its result is dropped.
      if (edits_as_records) {
        for (const VoxelEdit& e : list)
          if (error.empty() && snake_name(e.block).empty()) value(e.block);
        return JsonValue::array();
      }
    }
    JsonValue a = JsonValue::array();
    a.get_ref<JsonValue::array_t&>().reserve(list.size());
    for (const T& e : list) a.push_back(value(e));
    return a;
  }
  JsonValue value(const std::map<TechId, float>& progress) {
    JsonValue o = JsonValue::object();
    for (const auto& [tech, points] : progress) {
      // The key passes through value(tech) so that a technology without a name sets error too.
      JsonValue key = value(tech);
      o[key.get<std::string>()] = value(points);
    }
    return o;
  }
  template <class Rec>
  JsonValue value(const Rec& rec) requires fields::kIsRecord<Rec> {
    JsonValue o = JsonValue::object();
    // The tree's object sorts its members by key, so its order can differ from the visiting order
    // that TextWriter keeps.
    auto field = [&](std::string_view key, const auto& v, fields::Missing) { o[std::string(key)] = value(v); };
    fields::visit(rec, field);
    return o;
  }
};

template <class Rec>
SaveResult<JsonValue> to_tree(const Rec& rec, bool edits_as_records = false) {
  TreeBuilder b;
  b.edits_as_records = edits_as_records;
  JsonValue v = b.value(rec);
  // Checked only after the whole walk, since value() has no other way to signal a fault. The
  // builder is local, so no error carries over between calls.
  if (!b.error.empty()) return SaveResult<JsonValue>::failure(b.error);
  return v;
}

}  // namespace

// Appends to out without clearing it, so text already there stays in front.
void write_state_json(const GameState& s, std::string& out) {
  TextWriter w{out};
  w.value(s);
}

SaveResult<JsonValue> state_to_json_value(const GameState& s) { return to_tree(s); }
// Leaves "voxel_edits" as an empty array. The edits themselves then have to be judged from the
// records, through the validate_state_value overload that takes them.
SaveResult<JsonValue> state_to_json_value_without_edits(const GameState& s) { return to_tree(s, true); }
SaveResult<JsonValue> node_to_json_value(const ResourceNodeState& node) { return to_tree(node); }

}  // namespace korvan

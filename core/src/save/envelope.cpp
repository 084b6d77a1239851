/*
 * Turns save text into a GameState and back. Loading strips an optional byte-order mark, parses
 * strictly, checks the envelope fields, then upgrades the state tree in place, validates it, reads
 * it into a GameState and recomputes its derived parts. Each stage relies on the ones before it,
 * and the first failure ends the load with a message for the player. Writing appends text
 * directly, without building a tree.
 */
#include "save/envelope.h"

#include "save/finish_load.h"
#include "save/json_text.h"
#include "save/json_value.h"
#include "save/message_text.h"
#include "save/migrate.h"
#include "save/save.h"
#include "save/state_json.h"
#include "save/utf8.h"
#include "save/validate.h"

namespace korvan {
namespace {

// The version numbers here, and the 7 in write_envelope, are literals not tied to kSaveVersion, so
// a new save version has to change them as well.
const std::string kBadVersionTail = ". Ожидается версия 7 (поддерживается миграция с версий 1, 2, 3, 4, 5 и 6).";

// Unicode white space (the White_Space property).
bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// True for an empty string too, so a file of no bytes counts as empty. Invalid UTF-8 gives false
// and is left for the parser to refuse.
bool only_space(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const Utf8Step st = utf8_next(s, i);
    if (!st.valid || !is_unicode_space(st.cp)) return false;
    i += st.len;
  }
  return true;
}

// Takes whole numbers from 1 to kSaveVersion; 7.0, "7" and -0 all fail. `out` is written only on
// success.
bool is_version_in_range(const JsonValue& v, std::uint64_t& out) {
  const std::optional<std::uint64_t> n = json_unsigned(v);
  if (!n || *n < 1 || *n > kSaveVersion) return false;
  out = *n;
  return true;
}

SaveResult<GameState> fail(std::string m, Fault fault = Fault::refused) {
  return SaveResult<GameState>::failure(std::move(m), fault);
}

}  // namespace

SaveResult<GameState> load_envelope(std::string_view text) {
  // parse_json_strict refuses a byte-order mark, so a single one is dropped here; a second would
  // still be refused.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (only_space(text)) return fail("Файл сохранения пуст.");

  std::optional<JsonValue> parsed = parse_json_strict(text);
  if (!parsed) return fail("Сохранение повреждено: некорректный JSON.");
  JsonValue& root = *parsed;
  if (!root.is_object()) return fail("Сохранение повреждено: неверный формат.");

  for (const auto& [key, value] : root.items()) {
    if (key != "format" && key != "version" && key != "savedAt" && key != "state")
      return fail("Сохранение повреждено: неизвестное поле конверта «" + message_text(key) + "».");
  }

  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != kSaveFormat)
    return fail("Сохранение повреждено: неверный формат.");

  const auto version = root.find("version");
  if (version == root.end()) return fail("Неподдерживаемая версия сохранения" + kBadVersionTail);
  std::uint64_t envelope_version = 0;
  if (!is_version_in_range(*version, envelope_version)) {
    // An integer past the current version is the mark of a newer game, not of damage.
    const std::optional<std::uint64_t> n = json_unsigned(*version);
    // With 7 as the current version, 8 is reported as a newer version, while 0, -1 or "7" is an
    // ordinary refusal.
    return fail("Неподдерживаемая версия сохранения (" + message_text(dump_json(*version)) + ")" + kBadVersionTail,
                n && *n > kSaveVersion ? Fault::newer_version : Fault::refused);
  }

  // Only a non-empty string is required; its content is not read as a date.
  const auto saved_at = root.find("savedAt");
  if (saved_at == root.end() || !saved_at->is_string() || saved_at->get_ref<const std::string&>().empty())
    return fail("Сохранение повреждено: не указана дата сохранения.");

  const auto state_it = root.find("state");
  if (state_it == root.end()) return fail("Данные сохранения повреждены: состояние мира отсутствует.");
  JsonValue& state = *state_it;

  // Has to run before migrate_state, which raises the state's own version but not the envelope's:
  // afterwards an upgraded version 3 save would hold 7 against 3. A missing or out-of-range state
  // version is passed over here.
  if (state.is_object()) {
    const auto sv = state.find("version");
    std::uint64_t state_version = 0;
    if (sv != state.end() && is_version_in_range(*sv, state_version) && state_version != envelope_version)
      return fail("Данные сохранения повреждены: версия состояния мира не совпадает с версией конверта.");
  }

  // An upgraded old save hands its edits on as records (see MigratedEdits).
  MigratedEdits upgraded;
  if (MaybeMessage m = migrate_state(state, &upgraded)) return fail(*m);
  // After a regridding step the tree's "voxel_edits" is an empty array, so the records have to be
  // handed to the validator separately.
  if (MaybeMessage m = upgraded.regridded ? validate_state_value(state, upgraded.edits) : validate_state_value(state))
    return fail(*m);

  SaveResult<GameState> read = read_state_json(state);
  if (!read.ok()) return fail("Данные сохранения повреждены: " + read.error());
  // The state was read from a tree with no edits in it; without this line an upgraded world would
  // lose the player's terrain changes.
  if (upgraded.regridded) read.value().voxel_edits = std::move(upgraded.edits);
  finish_loaded_state(read.value());
  return read;
}

// `saved_at` should not be empty, since load_envelope refuses an empty date.
std::string write_envelope(const GameState& s, std::string_view saved_at) {
  std::string out;
  // About what the text will take, so that a large world is not copied as the text grows.
  out.reserve(4096 + 48 * s.voxel_edits.size() + 160 * s.conveyors.size() + 512 * s.buildings.size() +
              160 * s.nodes.size());
  out += "{\"format\":\"project-korvan-save\",\"version\":7,\"savedAt\":";
  append_json_string(out, saved_at);
  out += ",\"state\":";
  write_state_json(s, out);
  out += '}';
  return out;
}

}  // namespace korvan

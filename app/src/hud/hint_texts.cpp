/*
 * Words the hint bar and the crosshair hint from the held tool and that tool's ghost. Both entry
 * points first ask tool_in_hand, then pick the line by whether the ghost is there, fits or is
 * refused. Stored refusal codes become phrases through the refusal functions, and type codes
 * become names through fixed tables indexed by the code. Nothing is kept between calls, so the
 * line follows from the arguments alone.
 */
#include "hud/hint_texts.h"

#include <fmt/format.h>

#include <array>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "gameplay/refusal_texts.h"
#include "research/research.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

// Entries stand in the order of the BuildingType codes, since building_name indexes by the raw
// code. The size comes from kBuildingTypeCount, so a type added without a name here still compiles
// and shows as an empty string.
constexpr std::array<std::string_view, kBuildingTypeCount> kBuildingNames = {
    "Угольный генератор",  "Плавильная печь",
    "Сборочный станок",    "Автобур",
    "Складской контейнер", "Исследовательская лаборатория",
    "Космодром",
};
constexpr std::array<std::string_view, kBlockKindCount> kBlockNames = {"Воздух", "Трава", "Блок грунта",
                                                                       "Каменный блок"};
constexpr std::array<std::string_view, kDirCount> kDirectionNames = {"Север", "Восток", "Юг", "Запад"};

template <std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& table, std::size_t i) {
  // The index can be any stored byte; one equal to N or above gives an empty view instead of a
  // read past the table.
  return i < N ? table[i] : std::string_view{};
}

// A table text, or the general one for a missing reason or a code without words.
std::string_view or_no_reason(std::string_view text) { return text.empty() ? kNoReason : text; }

std::optional<ToolKind> tool_in_hand(const Selection& s) {
  // Conveyor has to stay the highest ToolKind: a larger value in s.tool means that no tool is
  // held. Testing before the cast keeps such a value out of the switches below.
  if (s.tool > static_cast<u8>(ToolKind::Conveyor)) return std::nullopt;
  return static_cast<ToolKind>(s.tool);
}

std::string build_line_for(u8 kind) {
  const std::string_view suffix = kind == code(BuildingType::auto_miner) ? " · бур сам выберет жилу ≤ 7 м" : "";
  return fmt::format("Голограмма зелёная — Enter или ЛКМ, чтобы построить: {}{} · Esc — отмена", building_name(kind),
                     suffix);
}

ShownText building_hint(const ToolView& t) {
  // A ghost kind of 255 means there is no ghost to describe, and a selection outside the building
  // table has no name; both fall back to the key legend. The cast below relies on this check.
  if (t.ghost.kind == 255 || t.selection.kind >= kBuildingTypeCount) return {std::string(kKeyLegend), TEXT_SOFT};
  const auto kind = static_cast<BuildingType>(t.selection.kind);
  // Worded ahead of the switch because each building type shares it, though it is returned only
  // when the ghost is invalid.
  const ShownText refused{fmt::format("Нельзя построить: {} · Esc — отмена", placement_refusal_text(t.ghost.reason)),
                          ERROR};
  switch (kind) {
    case BuildingType::lab:
      if (!t.ghost.valid) return refused;
      return {
          "Лаборатория «Эврика» · 1.0 кВт при исследовании · ставится по центру клетки · Enter/ЛКМ — построить · "
          "Esc — отмена",
          SUCCESS};
    case BuildingType::cosmodrome:
      // The lock is tested before the ghost, so a closed cosmodrome names the research it needs
      // even where the spot itself would be refused.
      if (!building_unlocked(t.state, kind))
        return {"Космодром «Заря» · закрыто: нужна «Космонавтика» · T — дерево наук · Esc — отмена", WARN};
      if (!t.ghost.valid) return refused;
      return {"Космодром «Заря» · 3.0 кВт · 40 с · F — запуск после постройки · Enter/ЛКМ — построить · Esc — отмена",
              SUCCESS};
    default:
      if (!t.ghost.valid) return refused;
      return {build_line_for(t.selection.kind), SUCCESS};
  }
}

ShownText block_hint(const ToolView& t) {
  const BlockGhost& g = t.block_ghost;
  if (!g.active)
    return {"Наведите прицел на блок — куб-голограмма появится в клетке перед гранью · Esc — отмена", WARN};
  if (g.valid)
    return {fmt::format("Куб-голограмма зелёная — Enter / ЛКМ, чтобы поставить: {} · Esc — отмена",
                        block_name(t.selection.kind)),
            SUCCESS};
  return {fmt::format("Нельзя поставить: {} · Esc — отмена", block_refusal_text(g.reason)), ERROR};
}

ShownText conveyor_hint(const ToolView& t) {
  const ConveyorGhost& g = t.conveyor_ghost;
  if (!g.active) return {"Конвейер · R — повернуть · Enter/ЛКМ — поставить", WARN};
  if (g.valid)
    return {fmt::format("Конвейер · направление: {} · R — повернуть · Enter/ЛКМ — поставить", direction_name(g.dir)),
            SUCCESS};
  return {fmt::format("Нельзя проложить конвейер: {} · R — повернуть · Esc — отмена", conveyor_refusal_text(g.reason)),
          ERROR};
}

// The crosshair's shorter wording of the same ghosts; unlike building_hint it treats the
// cosmodrome as any other building and has no line for a locked one.
ShownText tool_aim_hint(ToolKind tool, const ToolView& t) {
  switch (tool) {
    case ToolKind::Building:
      if (t.ghost.valid) return {fmt::format("Enter / ЛКМ — построить: {}", building_name(t.selection.kind)), SUCCESS};
      return {fmt::format("Нельзя построить: {}", placement_refusal_text(t.ghost.reason)), ERROR};
    case ToolKind::Block: {
      const BlockGhost& g = t.block_ghost;
      if (!g.active) return {"Наведите прицел на блок", WARN};
      if (g.valid) return {fmt::format("Enter / ЛКМ — поставить: {}", block_name(t.selection.kind)), SUCCESS};
      return {fmt::format("Нельзя поставить: {}", block_refusal_text(g.reason)), ERROR};
    }
    case ToolKind::Conveyor: {
      const ConveyorGhost& g = t.conveyor_ghost;
      if (!g.active) return {"Наведите камеру на клетку", WARN};
      if (g.valid) return {fmt::format("Enter / ЛКМ — проложить конвейер: {}", direction_name(g.dir)), SUCCESS};
      return {fmt::format("Нельзя проложить: {}", conveyor_refusal_text(g.reason)), ERROR};
    }
  }
  return {"", std::nullopt};
}

}  // namespace

std::string_view placement_refusal_text(u8 code) {
  // The range check comes before the cast. A code at or past the count becomes an empty text,
  // which or_no_reason turns into kNoReason.
  return or_no_reason(code < kPlacementErrorCount ? placement_error_text(static_cast<PlacementError>(code)) : "");
}
std::string_view block_refusal_text(u8 code) {
  return or_no_reason(block_edit_error_text(static_cast<BlockEditError>(code)));
}
std::string_view conveyor_refusal_text(u8 code) {
  return or_no_reason(code < kConveyorErrorCount ? conveyor_error_text(static_cast<ConveyorError>(code)) : "");
}

std::string_view building_name(u8 kind) { return name_in(kBuildingNames, kind); }
std::string_view block_name(u8 kind) { return name_in(kBlockNames, kind); }
std::string_view direction_name(Dir dir) { return name_in(kDirectionNames, idx(dir)); }

ShownText build_hint_text(const ToolView& t) {
  if (const std::optional<ToolKind> tool = tool_in_hand(t.selection)) switch (*tool) {
      case ToolKind::Building: return building_hint(t);
      case ToolKind::Block: return block_hint(t);
      case ToolKind::Conveyor: return conveyor_hint(t);
    }
  return {std::string(kKeyLegend), TEXT_SOFT};
}

std::optional<ShownText> aim_hint_text(const ToolView& t, const AimState& aim) {
  if (const std::optional<ToolKind> tool = tool_in_hand(t.selection)) return tool_aim_hint(*tool, t);
  // No tool: what digging would do here.
  const bool hit = aim.block != kAllowed;
  // kAllowed in aim.block stands for no block, which leaves four cases. In reach with a block
  // names what X would dig; in reach without one returns no value, so the node keeps its text. Out
  // of reach without a block returns an empty text that clears the hint, and with one it asks the
  // player to come closer.
  if (aim.in_reach) {
    if (!hit) return std::nullopt;
    return ShownText{fmt::format("X — копать: {}", block_name(aim.block)), TEXT};
  }
  if (!hit) return ShownText{"", std::nullopt};
  return ShownText{"Слишком далеко — подойдите ближе", WARN};
}

}  // namespace korvan::app

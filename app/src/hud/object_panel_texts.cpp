/*
 * Turns the state of one building into the words and colours of the object panel. focus_building
 * picks the building, and the other functions take it as an argument and read the game state
 * without changing it. Most of them switch on the building's kind, so a new kind needs a case in
 * the state colour, the state line, the progress test and the rows. The power and burning helpers
 * at the top are shared, which keeps the state colours and the rows on the same thresholds.
 */
#include "hud/object_panel_texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "automation/interaction.h"
#include "automation/veins.h"
#include "content/content.h"
#include "engine/status_texts.h"
#include "research/research.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using B = BuildingType;

// pf at or above this counts as fully powered.
constexpr float kFullPower = 0.999f;

// Zero power is neither full nor short: 0.9995 is full, 0.5 is short and 0 fails both tests.
// Callers that want zero to count as a shortage compare with kFullPower directly.
bool full_power(const BuildingState& b) { return b.power_fraction >= kFullPower; }
bool short_power(const BuildingState& b) { return b.power_fraction > 0.0f && b.power_fraction < kFullPower; }
float percent(float fraction) { return fraction * 100.0f; }

// A generator counts as burning while coal burns or energy flows in or out of its buffer.
bool generator_burning(const BuildingState& b) {
  // The small thresholds keep leftover fractions from counting as activity. The absolute values
  // let either direction count, so a battery flow of -0.04 is burning and one of 0.02 is not.
  return b.burn_kj > 0.01f || std::abs(b.output_kw) > 0.05f || std::abs(b.battery_kw) > 0.03f;
}

const ResourceNodeState* vein_of(const GameState& s, const BuildingState& b) { return assigned_vein(s, b.id); }

// The state line's colour, first rule that applies.
ui::Color state_color(const GameState& s, const BuildingState& b) {
  // For a storage or a miner the output inventory is what it holds, so this one total serves as
  // waiting products and as fill level.
  const u32 out = inventory_total(b.output);
  switch (b.kind) {
    case B::generator:
      if (generator_burning(b)) return SUCCESS;
      return b.fuel != 0 ? TEXT_MUTED : WARN;
    case B::smelter:
      // A lost connection outranks everything else. Once a recipe is active, any power below full
      // gives WARN, zero included.
      if (!b.connected) return ERROR;
      if (!b.active_recipe) return out != 0 ? GOLD : TEXT_MUTED;
      return full_power(b) ? SUCCESS : WARN;
    case B::assembler:
      // Only partial power warns here. A connected assembler with a recipe but zero power passes
      // this line and the next, and ends gold or muted by its output.
      if (!b.assembly_recipe || !b.connected || short_power(b)) return WARN;
      if (full_power(b) && b.progress > 0.0f) return SUCCESS;
      return out != 0 ? GOLD : TEXT_MUTED;
    case B::auto_miner:
      // The same order as for the assembler, with the vein in place of the recipe.
      if (!vein_of(s, b) || !b.connected || short_power(b)) return WARN;
      if (full_power(b) && b.progress > 0.0f) return SUCCESS;
      // Gold starts at 8 buffered units.
      return out > 7 ? GOLD : TEXT_MUTED;
    case B::storage:
      // From 96 units on, the warning replaces gold.
      if (out > 95) return WARN;
      return out != 0 ? GOLD : TEXT_MUTED;
    case B::lab:
      if (!s.research.current) return TEXT_MUTED;
      return b.connected && full_power(b) ? SUCCESS : WARN;
    case B::cosmodrome:
      // Tested first, so a finished launch stays green even if the connection is lost afterwards.
      if (b.progress >= 1.0f) return SUCCESS;
      if (b.launch_started) return WARN;
      return b.connected ? TEXT_MUTED : ERROR;
  }
  // Reached only by a kind that has no case above.
  return TEXT_MUTED;
}

std::string state_line(const GameState& s, const BuildingState& b) {
  switch (b.kind) {
    case B::generator:
      // Uses the same test as state_color, so the words and the colour of a generator cannot
      // disagree.
      if (generator_burning(b)) return "Генератор · горит";
      return b.fuel != 0 ? "Генератор · сеть готова" : "Генератор · нет топлива";
    case B::smelter: return smelter_status_text(b);
    case B::assembler: return assembler_status_text(s, b);
    case B::auto_miner: return miner_status_text(b, vein_of(s, b));
    case B::storage: return storage_status_text(b);
    case B::lab: return lab_status_text(s, b);
    case B::cosmodrome: return cosmodrome_status_text(s, b);
  }
  return "";
}

// The input and output rows of the smelter and the assembler.
void contents_rows(std::vector<ObjectRow>& rows, const BuildingState& b) {
  // An ObjectRow is filled in the order value, label, colour, although the label is shown first.
  // An empty inventory still gets its row, only dimmed, so the rows below keep their places.
  const bool has_input = inventory_total(b.input) != 0, has_output = inventory_total(b.output) != 0;
  rows.push_back({inventory_text(b.input), "ВХОД", has_input ? TEXT : TEXT_DIM});
  rows.push_back({inventory_text(b.output), "ВЫХОД", has_output ? GOLD : TEXT_DIM});
}

std::vector<ObjectRow> generator_rows(const GameState& s, const BuildingState& b) {
  // Fuel can read 0 while coal already taken is still burning, so burning alone is enough to keep
  // the row bright.
  const bool burning = generator_burning(b);
  // The buffer grows with power storage; the line shows the one the generator really has.
  return {
      {fmt::format("{} / {} ед.{}", b.fuel, generator_def::kFuelCapacity, burning ? " · горит" : ""), "ТОПЛИВО",
       burning || b.fuel != 0 ? TEXT : TEXT_DIM},
      {fmt::format("{:.1f} / {} кДж", b.battery_kj, generator_buffer_kj(s)), "ЗАРЯД", TEXT},
  };
}

std::vector<ObjectRow> smelter_rows(const BuildingState& b) {
  std::vector<ObjectRow> rows;
  if (b.active_recipe) rows.push_back({std::string(smelter_recipe(*b.active_recipe).name), "РЕЦЕПТ", TEXT});
  else rows.push_back({"—", "РЕЦЕПТ", TEXT_DIM});
  contents_rows(rows, b);
  return rows;
}

std::vector<ObjectRow> assembler_rows(const GameState& s, const BuildingState& b) {
  std::vector<ObjectRow> rows;
  // Stays 0 without a recipe, and the energy row then reads 0.0 кВт.
  float power = 0.0f;
  if (b.assembly_recipe) {
    const AssemblyRecipe& r = assembly_recipe(*b.assembly_recipe);
    power = r.power;
    rows.push_back({fmt::format("{} → {} ×{}", r.name, item_def(r.output).short_name, assembly_output_amount(s, r.id)),
                    "РЕЦЕПТ", TEXT});
  } else {
    rows.push_back({"не выбран", "РЕЦЕПТ", WARN});
  }
  contents_rows(rows, b);
  // Without a recipe low power is no shortage. The colour follows the exact fraction and the text
  // a rounded one: 0.996 shows as 100% yet is still coloured WARN.
  const bool short_of = b.assembly_recipe && b.power_fraction < kFullPower;
  rows.push_back(
      {fmt::format("{:.1f} кВт · {:.0f}%", power, percent(b.power_fraction)), "ЭНЕРГИЯ", short_of ? WARN : TEXT});
  return rows;
}

std::vector<ObjectRow> miner_rows(const GameState& s, const BuildingState& b) {
  std::vector<ObjectRow> rows;
  if (const ResourceNodeState* vein = vein_of(s, b))
    rows.push_back(
        {fmt::format("{} ({}) · осталось {}", vein->id, ore_def(vein->kind).name, vein->remaining), "ЖИЛА", TEXT});
  else rows.push_back({"нет в радиусе 7 м", "ЖИЛА", WARN});
  // The count turns gold once it reaches the buffer size.
  const u32 buffered = inventory_total(b.output);
  rows.push_back({fmt::format("{}/{}", buffered, auto_miner_def::kBuffer), "БУФЕР",
                  buffered < auto_miner_def::kBuffer ? TEXT : GOLD});
  // The load is part of the literal; only the percentage follows the building.
  rows.push_back({fmt::format("2,0 кВт · {:.0f}%", percent(b.power_fraction)), "ЭНЕРГИЯ", TEXT});
  return rows;
}

std::vector<ObjectRow> lab_rows(const GameState& s, const BuildingState& b) {
  std::vector<ObjectRow> rows;
  const std::optional<TechId> tech = s.research.current;
  if (tech)
    rows.push_back(
        {fmt::format("{} · {:.1f}/{} очк.", tech_def(*tech).name, progress_of(s.research, *tech), tech_def(*tech).cost),
         "ТЕХНОЛОГИЯ", TEXT});
  else rows.push_back({"—", "ТЕХНОЛОГИЯ", TEXT_DIM});
  // Low power is marked only while a technology is being researched; an idle lab keeps the normal
  // colour.
  rows.push_back({fmt::format("1.0 кВт · {:.0f}%", percent(b.power_fraction)), "ЭНЕРГИЯ",
                  tech && b.power_fraction < kFullPower ? WARN : TEXT});
  // The rate is computed from the whole game state, not from this building, so every lab shows the
  // same figure.
  const float rate = research_rate(s);
  rows.push_back({fmt::format("+{:.1f} очк/с", rate), "ВКЛАД", rate > 0.0f ? SCIENCE : TEXT_DIM});
  return rows;
}

std::vector<ObjectRow> cosmodrome_rows(const BuildingState& b) {
  // The same limit as in state_color, so this row set changes together with the green state line.
  const bool launched = b.progress >= 1.0f;
  std::vector<ObjectRow> rows{{"40 с · 3.0 кВт", "ПОДГОТОВКА", TEXT}};
  if (launched) {
    rows.push_back({"не потребляет · 0%", "ЭНЕРГИЯ", TEXT});
    rows.push_back({"«Заря-1» на орбите · запуск выполнен", "СПУТНИК", SUCCESS});
  } else {
    rows.push_back({fmt::format("3.0 кВт · {:.0f}%", percent(b.power_fraction)), "ЭНЕРГИЯ",
                    b.launch_started && b.power_fraction < kFullPower ? WARN : TEXT});
  }
  return rows;
}

}  // namespace

const BuildingState* focus_building(const GameState& s) {
  // A facility the player can interact with comes first. If there is none, or its id finds no
  // building, the first smelter in the list stands in, and null means there is no smelter either.
  const std::optional<InteractTarget> target = find_interact_target(s);
  if (target && target->kind == InteractTargetKind::Facility)
    if (const BuildingState* b = find_building(s, target->id)) return b;
  const auto smelter =
      std::find_if(s.buildings.begin(), s.buildings.end(), [](const BuildingState& b) { return b.kind == B::smelter; });
  // Points into s.buildings, so it must not be kept once that vector may change.
  return smelter == s.buildings.end() ? nullptr : &*smelter;
}

// Asks whether there is work to measure, not whether it advances: a smelter with a recipe but no
// power still shows its progress.
bool shows_progress(const GameState& s, const BuildingState& b) {
  switch (b.kind) {
    case B::smelter: return b.active_recipe.has_value();
    case B::assembler: return b.assembly_recipe.has_value();
    case B::auto_miner: return vein_of(s, b) != nullptr;
    case B::lab: return s.research.current.has_value();
    case B::cosmodrome: return true;
    case B::generator:
    case B::storage: return false;
  }
  return false;
}

float building_progress(const GameState& s, const BuildingState& b) {
  if (!shows_progress(s, b)) return 0.0f;
  // Labs work on one shared technology, so their progress comes from the research state instead of
  // the building.
  const float p = b.kind == B::lab ? research_fraction(s) : b.progress;
  // Holds the result to 0..1: 1.2 becomes 1 and -0.1 becomes 0.
  return p > 0.0f ? std::min(p, 1.0f) : 0.0f;  // NaN lands on 0
}

// The list runs from one row (storage) to four (assembler). update_hud_texts blanks the
// information lines whose index lies past its end.
std::vector<ObjectRow> object_rows(const GameState& s, const BuildingState& b) {
  switch (b.kind) {
    case B::generator: return generator_rows(s, b);
    case B::smelter: return smelter_rows(b);
    case B::assembler: return assembler_rows(s, b);
    case B::auto_miner: return miner_rows(s, b);
    case B::storage: {
      // `full` means not empty here; it says nothing about capacity.
      const bool full = inventory_total(b.output) != 0;
      return {{inventory_text(b.output), "СОДЕРЖИМОЕ", full ? TEXT : TEXT_DIM}};
    }
    case B::lab: return lab_rows(s, b);
    case B::cosmodrome: return cosmodrome_rows(b);
  }
  return {};
}

ShownText object_name_text(const BuildingState* focus) {
  if (!focus) return {"—", TEXT_DIM};
  const BuildingDef& def = building_def(focus->kind);
  return {fmt::format("{} {}", def.name, def.nickname), TEXT_SOFT};
}

ShownText object_state_text(const GameState& s, const BuildingState* focus) {
  // Fits the fallback in focus_building: with no smelter to fall back on, the panel says that none
  // is built.
  if (!focus) return {"ПЕЧЬ НЕ ПОСТРОЕНА", TEXT_DIM};
  return {state_line(s, *focus), state_color(s, *focus)};
}

ShownText object_progress_text(const GameState& s, const BuildingState* focus) {
  // No colour is given for the empty text, and show then leaves the section's colour as it was.
  if (!focus || !shows_progress(s, *focus)) return {"", std::nullopt};
  const float p = building_progress(s, *focus);
  // WARN is the colour of ordinary work; labs and a completed launch replace it.
  ui::Color color = WARN;
  if (focus->kind == B::lab) color = SCIENCE;
  if (focus->kind == B::cosmodrome && focus->progress >= 1.0f) color = SUCCESS;
  // Rounded to whole percent, so 0.456 reads 46%.
  return {fmt::format("{:.0f}%", percent(p)), color};
}

ShownText object_hint_text(const BuildingState* focus) {
  if (!focus) return {"", std::nullopt};
  switch (focus->kind) {
    case B::assembler: return {"G — сменить рецепт", TEXT_MUTED};
    case B::storage: return {"F — забрать всё · Shift+F — половину", TEXT_MUTED};
    case B::lab: return {"T — дерево", TEXT_MUTED};
    case B::cosmodrome: return {"ЦЕЛЬ M4", TEXT_MUTED};
    // Kinds without a hint return an empty text, which clears the one left by the previous focus.
    default: return {"", TEXT_MUTED};
  }
}

}  // namespace korvan::app

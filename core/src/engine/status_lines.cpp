// Item lists and the one-line state of each machine.
#include <cmath>
#include <cstdio>

#include "content/content.h"
#include "engine/status_texts.h"
#include "engine/text_format.h"
#include "research/research.h"

namespace korvan {

namespace text {

std::string one_decimal(float v) {
  // Room for the longest finite float: 39 digits, a sign, the point, one decimal and the
  // terminator.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

std::string percent_text(float fraction) { return std::to_string(percent_of(fraction)) + "%"; }

PowerState power_state(float f) {
  if (f <= 0.001f) return PowerState::none;
  // A share of 0.9995 already counts as full, so a tiny rounding gap is not reported as a
  // shortage.
  if (f < 0.999f) return PowerState::short_of;
  return PowerState::full;
}

std::string shortage_text(float fraction) { return "Нехватка энергии · " + percent_text(fraction); }

}  // namespace text

namespace {

// The power rows shared by every machine: none when the machine has full power.
std::optional<std::string> power_line(float fraction) {
  switch (text::power_state(fraction)) {
    case text::PowerState::none: return std::string(text::kAwaitingPower);
    case text::PowerState::short_of: return text::shortage_text(fraction);
    case text::PowerState::full: break;
  }
  return std::nullopt;
}

std::string name_and_percent(std::string_view name, float fraction) {
  return std::string(name) + " · " + text::percent_text(fraction);
}

}  // namespace

i32 percent_of(float x) {
  const float r = std::round(x * 100.0f);
  // NaN fails both range tests below, and casting it to an integer would be undefined.
  if (std::isnan(r)) return 0;
  // The bound is 2^31, which a float holds exactly while INT32_MAX does not. The next lower float,
  // 2147483520, fits an i32.
  if (r >= 2147483648.0f) return INT32_MAX;
  if (r <= -2147483648.0f) return INT32_MIN;
  return static_cast<i32>(r);
}

std::string inventory_text(const Inventory& inventory) {
  std::string out;
  // The order of kAllResources fixes the order of the text, and resources with a zero count are
  // left out.
  for (ResourceId r : kAllResources) {
    if (inventory[r] == 0) continue;
    if (!out.empty()) out += " · ";
    out += item_def(r).short_name;
    out += " ×" + std::to_string(inventory[r]);
  }
  return out.empty() ? "пусто" : out;
}

std::string building_contents_text(const BuildingState& b) {
  // Works on a copy, so the building stays unchanged. A resource on both sides is merged: 3 in the
  // input and 2 in the output read as ×5.
  Inventory both = b.input;
  for (ResourceId r : kAllResources) inventory_add(both, r, b.output[r]);
  return inventory_text(both);
}

// The first obstacle found is the one reported. A missing grid outranks everything; without a
// recipe the idle reason follows, a full output before a missing input; with a recipe the power
// share is tested before progress is shown.
std::string smelter_status_text(const BuildingState& b) {
  if (!b.connected) return std::string(text::kNoGrid);
  if (!b.active_recipe) {
    if (inventory_total(b.output) >= smelter_def::kOutputCapacity) return "Выход заполнен — заберите слитки";
    if (inventory_total(b.input) == 0) return "Ожидает руду";
    return std::string(text::kAwaitingPower);
  }
  if (auto line = power_line(b.power_fraction)) return *line;
  return name_and_percent(smelter_recipe(*b.active_recipe).name, b.progress);
}

std::string assembler_status_text(const GameState& s, const BuildingState& b) {
  if (!b.assembly_recipe) return "Рецепт не выбран — нажмите G";
  if (!b.connected) return std::string(text::kNoGrid);
  const AssemblyRecipe& recipe = assembly_recipe(*b.assembly_recipe);
  // One short ingredient is enough to stop here, so missing inputs are reported ahead of a full
  // output or weak power.
  for (const RecipeInput& in : recipe.inputs)
    if (b.input[in.resource] < in.count) return "Ожидает ингредиенты";
  // Widened so that a yield near the u32 maximum cannot wrap the comparison.
  const std::uint64_t after = std::uint64_t{inventory_total(b.output)} + assembly_output_amount(s, *b.assembly_recipe);
  // The whole next batch has to fit: with 9 stored, a yield of 2 and a capacity of 10, the output
  // counts as full although one place is free.
  if (after > assembler_def::kOutputCapacity) return "Выход заполнен — заберите продукцию";
  if (auto line = power_line(b.power_fraction)) return *line;
  return name_and_percent(recipe.name, b.progress);
}

std::string storage_status_text(const BuildingState& b) {
  const u32 t = inventory_total(b.output);
  if (t == 0) return "Склад пуст";
  if (t < storage_def::kCapacity) return "Склад: " + std::to_string(t) + "/" + std::to_string(storage_def::kCapacity);
  return "Склад заполнен";
}

std::string miner_status_text(const BuildingState& b, const ResourceNodeState* vein) {
  // Tested first because the last line dereferences the vein. A full buffer is then reported even
  // when the grid is missing too.
  if (!vein) return "Нет жилы в радиусе 7 м";
  if (inventory_total(b.output) >= auto_miner_def::kBuffer) return "Буфер полон — нужен конвейер";
  if (!b.connected) return std::string(text::kNoGrid);
  if (auto line = power_line(b.power_fraction)) return *line;
  return "Добыча: " + name_and_percent(ore_def(vein->kind).name, b.progress);
}

std::string cosmodrome_status_text(const GameState&, const BuildingState& b) {
  // Completion comes before the connection test, so a finished launch keeps this text if the grid
  // is later lost.
  if (b.progress >= 1.0f) return "Спутник «Заря-1» на орбите";
  if (b.launch_started) {
    // Once started, a launch needs both grid and power; the percentage appears only when neither
    // is lacking.
    if (!b.connected) return std::string(text::kNoGrid);
    if (auto line = power_line(b.power_fraction)) return *line;
    return "Подготовка к запуску · " + text::percent_text(b.progress);
  }
  if (b.connected) return "Готов к запуску — нажмите F";
  return std::string(text::kNoGrid);
}

}  // namespace korvan

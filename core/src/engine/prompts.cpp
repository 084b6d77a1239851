// The bottom-bar prompt: what F would do at the current target, and the state around it.
#include <algorithm>
#include <cstddef>

#include "automation/interaction.h"
#include "automation/veins.h"
#include "content/content.h"
#include "engine/status_texts.h"
#include "engine/text_format.h"

namespace korvan {
namespace {

constexpr std::string_view kF = "F";
constexpr std::string_view kSmelterOffGrid = "Печь вне энергосети — постройте её ближе к генератору.";

std::string num(u32 n) { return std::to_string(n); }

// Takes the target first although InteractionPrompt stores it third, so the initializer reorders
// the strings. The key stays empty unless the caller passes true, which marks a prompt where
// pressing F acts.
InteractionPrompt prompt(std::string target, std::string text, std::string detail, bool key = false,
                         std::optional<float> progress = std::nullopt) {
  InteractionPrompt p{std::move(text), std::move(detail), std::move(target), std::nullopt, progress};
  if (key) p.key = std::string(kF);
  return p;
}

InteractionPrompt node_prompt(const GameState& s, const ResourceNodeState& n) {
  const std::string ore(ore_def(n.kind).name);
  // The texts below spell out 60 as a literal, so a change to this constant has to reach them too.
  const u32 hold_capacity = interact::kHoldCapacity;
  // While driving, the rover's cargo decides the prompt and the backpack is ignored. One unit
  // below capacity still offers the drill; at capacity the key disappears and the text sends the
  // player back to unload.
  if (s.vehicle && s.vehicle->occupied) {
    const u32 h = inventory_total(s.vehicle->cargo);
    if (h < hold_capacity)
      return prompt(n.id, "Бортовой бур: " + ore,
                    "Осталось в жиле: " + num(n.remaining) + " · отсек " + num(h) + "/60 · удерживайте F", true);
    return prompt(n.id, "Отсек ровера полон (" + num(hold_capacity) + "/60)",
                  "Вернитесь на базу и разгрузите ровер (F рядом с ним) · V — выйти");
  }
  // On foot the key is offered whatever the backpack holds, since no backpack limit is checked
  // here.
  return prompt(n.id, "Добывать: " + ore,
                "Осталось в жиле: " + num(n.remaining) + " · в рюкзаке: " + num(s.inventory[ore_item(n.kind)]), true);
}

InteractionPrompt rover_prompt(const VehicleState& v) {
  const u32 c = inventory_total(v.cargo);
  // Only a loaded rover gets the F key. With an empty hold the prompt shows the battery and the
  // other controls instead.
  if (c > 0)
    return prompt(v.id, "Разгрузить ровер «Странник» (+" + num(c) + ")",
                  "В отсеке: " + inventory_text(v.cargo) + " · V — сесть · Shift+F — загрузить рюкзак", true);
  return prompt(v.id, "Ровер «Странник» · отсек пуст",
                "Заряд " + text::one_decimal(v.battery_kj) + "/36 кДж · V — сесть · Shift+F — загрузить рюкзак");
}

InteractionPrompt generator_prompt(const GameState& s, const BuildingState& b) {
  const u32 m = b.fuel, k = s.inventory[ResourceId::coal];
  const u32 capacity = generator_def::kFuelCapacity;
  // The base buffer is shown even when power storage has raised the real one.
  const std::string detail = "Топливо: " + num(m) + "/" + num(capacity) +
                             " · заряд: " + text::one_decimal(b.battery_kj) + "/" +
                             num(static_cast<u32>(generator_def::kBufferKj)) + " кДж";
  // This test also protects the subtraction below: with m at or above capacity, the unsigned
  // capacity - m could wrap.
  if (m < capacity && k > 0) {
    // The offer is the smallest of coal carried, room left and the limit per press. With 2 coal
    // carried and room for 5 it cannot exceed +2.
    const u32 n = std::min({k, capacity - m, generator_def::kCoalPerPress});
    return prompt(b.id, "Загрузить уголь в генератор (+" + num(n) + ")", detail, true);
  }
  if (m >= capacity) return prompt(b.id, "Генератор полностью заправлен", detail);
  // Reached only with room left and no coal carried, so it also appears while some fuel remains.
  return prompt(b.id, "Генератору нужен уголь", "Найдите фиолетовые угольные кристаллы и добудьте топливо (F).");
}

// The branches are ranked: finished ingots come first, then loading ore, then the running recipe,
// and last the idle texts. A furnace that is smelting while ingots wait therefore shows the
// collect prompt, not its progress.
InteractionPrompt smelter_prompt(const GameState& s, const BuildingState& b) {
  const u32 o = inventory_total(b.output), i = inventory_total(b.input);
  const std::string contents = "В печи: " + building_contents_text(b);
  if (o > 0) return prompt(b.id, "Забрать готовые слитки (" + num(o) + ")", contents, true);

  const u32 iron = s.inventory[ResourceId::iron_ore], copper = s.inventory[ResourceId::copper_ore];
  // The room test comes before the minimum below because kInputCapacity - i is unsigned.
  if ((iron > 0 || copper > 0) && i < smelter_def::kInputCapacity) {
    // Iron wins when both ores are carried: 5 iron and 9 copper offer iron, and copper is offered
    // only once no iron is left.
    const ResourceId ore = iron > 0 ? ResourceId::iron_ore : ResourceId::copper_ore;
    const u32 n = std::min({s.inventory[ore], smelter_def::kInputCapacity - i, smelter_def::kOrePerPress});
    // Loading stays possible off the grid; only the detail changes, from the contents to the
    // warning.
    return prompt(b.id, "Загрузить в печь: " + std::string(item_def(ore).name) + " (+" + num(n) + ")",
                  b.connected ? contents : std::string(kSmelterOffGrid), true);
  }
  // Reached when there is nothing to collect and nothing can be loaded. The same fraction feeds
  // the percentage in the text and the progress field.
  if (b.active_recipe)
    return prompt(b.id, std::string(smelter_recipe(*b.active_recipe).name) + " · " + text::percent_text(b.progress),
                  smelter_status_text(b), false, b.progress);
  if (i > 0) return prompt(b.id, "Печь заполнена", contents);
  return prompt(
      b.id, "Печь пуста",
      b.connected ? "Добудьте железную или медную руду и загрузите её сюда (F)." : std::string(kSmelterOffGrid));
}

// The index is the building's position in s.buildings, which assembler_load_plan takes in place of
// an id.
InteractionPrompt assembler_prompt(const GameState& s, const BuildingState& b, std::size_t index) {
  // Must stay first, because the lines below dereference the recipe.
  if (!b.assembly_recipe)
    return prompt(b.id, "Станок «Молот» · рецепт не выбран", "Выберите рецепт · G — сменить рецепт");
  const std::string recipe(assembly_recipe(*b.assembly_recipe).name);
  const std::string detail = assembler_status_text(s, b) + " · вход: " + inventory_text(b.input) +
                             " · выход: " + inventory_text(b.output) + " · G — сменить рецепт";
  const u32 o = inventory_total(b.output);
  if (o > 0) return prompt(b.id, "Забрать продукцию (" + num(o) + ")", detail, true);
  // Asked only once the output is empty, so collecting takes priority over loading. A plan that
  // totals zero falls through to the progress line.
  const u32 l = inventory_total(assembler_load_plan(s, index));
  if (l > 0) return prompt(b.id, "Загрузить: " + recipe + " (+" + num(l) + ")", detail, true);
  return prompt(b.id, "Станок «Молот» · " + recipe + " · " + text::percent_text(b.progress), detail, false, b.progress);
}

// No branch sets the key. The vein may be null while the buffer text is built, since
// miner_status_text accepts that, but it has to be checked before its kind and remaining amount
// are read.
InteractionPrompt miner_prompt(const GameState& s, const BuildingState& b) {
  const ResourceNodeState* vein = assigned_vein(s, b.id);
  const u32 buffered = inventory_total(b.output);
  const std::string buffer = num(buffered) + "/" + num(auto_miner_def::kBuffer) + " · " + miner_status_text(b, vein);
  if (!vein) return prompt(b.id, "Автобур «Крот»", "Нет свободной жилы в радиусе 7 м · буфер " + buffer);
  std::optional<float> progress;
  // Off the grid or with a full buffer the progress stays unset, so a halted drill reports none. A
  // mere shortage of power still reports it.
  if (b.connected && buffered < auto_miner_def::kBuffer) progress = b.progress;
  return prompt(
      b.id, "Автобур «Крот»",
      "Жила: " + std::string(ore_def(vein->kind).name) + ", осталось " + num(vein->remaining) + " · буфер " + buffer,
      false, progress);
}

InteractionPrompt storage_prompt(const BuildingState& b) {
  const u32 t = inventory_total(b.output);
  // An empty store keeps the same wording with (0) and only loses the key.
  return prompt(b.id, "Забрать со склада всё (" + num(t) + ")", "F — забрать всё · Shift+F — половину", t > 0);
}

// Routes by kind; only the assembler needs the index.
InteractionPrompt building_prompt(const GameState& s, const BuildingState& b, std::size_t index) {
  switch (b.kind) {
    case BuildingType::generator: return generator_prompt(s, b);
    case BuildingType::smelter: return smelter_prompt(s, b);
    case BuildingType::assembler: return assembler_prompt(s, b, index);
    case BuildingType::auto_miner: return miner_prompt(s, b);
    case BuildingType::storage: return storage_prompt(b);
    case BuildingType::lab: return lab_prompt(s, b);
    case BuildingType::cosmodrome: return cosmodrome_prompt(s, b);
  }
  // Reached only for a value outside the listed kinds; the prompt then carries the id and empty
  // texts.
  return prompt(b.id, "", "");
}

}  // namespace

// The order follows the launch from its end backwards: finished, under way, ready, off the grid. A
// launch that loses its connection stays in the second branch, where cosmodrome_status_text
// reports the missing grid. Only the ready state offers F.
InteractionPrompt cosmodrome_prompt(const GameState& s, const BuildingState& b) {
  if (b.progress >= 1.0f)
    return prompt(b.id, "Космодром «Заря»", "Спутник «Заря-1» на орбите · запуск выполнен", false, 1.0f);
  if (b.launch_started)
    return prompt(b.id, "Космодром «Заря» · " + text::percent_text(b.progress),
                  cosmodrome_status_text(s, b) + " · 3.0 кВт · подготовка 40 с", false, b.progress);
  if (b.connected)
    return prompt(b.id, "Запустить «Зарю-1»", "Космодром «Заря» · подготовка 40 с · 3.0 кВт · комплект собран", true);
  return prompt(b.id, "Космодром «Заря» · нет подключения к энергосети",
                "Постройте генератор в радиусе 18 м · затем F — запустить");
}

// The id is looked up afresh in the current state, so a target chosen earlier may have vanished.
// Facilities are scanned by index because building_prompt needs the position as well as the
// building.
std::optional<InteractionPrompt> prompt_for_target(const GameState& s, const InteractTarget& target) {
  switch (target.kind) {
    case InteractTargetKind::Node:
      if (const ResourceNodeState* n = find_node(s, target.id)) return node_prompt(s, *n);
      return std::nullopt;
    case InteractTargetKind::Facility:
      for (std::size_t i = 0; i < s.buildings.size(); ++i)
        if (s.buildings[i].id == target.id) return building_prompt(s, s.buildings[i], i);
      return std::nullopt;
    case InteractTargetKind::Vehicle:
      if (s.vehicle && s.vehicle->id == target.id) return rover_prompt(*s.vehicle);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<InteractionPrompt> interaction_prompt(const GameState& s) {
  const std::optional<InteractTarget> target = find_interact_target(s);
  if (!target) return std::nullopt;
  return prompt_for_target(s, *target);
}

}  // namespace korvan

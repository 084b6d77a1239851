// The object panel after one run of the HUD updates, for each kind of building idle and at work, and
// for a deposit and the rover in front of the player: which building it shows, every line's text and
// colour, and which of its blocks are shown.
#include "hud/object_panel_texts.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;
using B = BuildingType;

// A building 1.5 m from the player, who stands at the origin with nothing else in reach.
BuildingState building(B kind, std::string id = "b1", float x = 1.5f, float z = 0.0f) {
  // Whatever is not set here keeps its BuildingState default, and the idle cases lean on that:
  // with no further setup they expect an unconnected building with empty stores and no recipe.
  BuildingState b;
  b.id = std::move(id);
  b.kind = kind;
  b.x = x;
  b.z = z;
  return b;
}

// At (40, 40) it stands about 56.6 m from the origin, so a panel that shows it cannot have found
// it by reach. It is connected but given no power, which yields "Ожидает энергию", and its two ore
// units yield the "Медь ×2" row that tells it from an empty smelter.
BuildingState far_smelter() {
  BuildingState b = building(B::smelter, "b9", 40.0f, 40.0f);
  b.connected = true;
  b.input[ResourceId::copper_ore] = 2;
  return b;
}

// Only x varies. At 1.0 the deposit is in front of the player; at 5.0 it is 3.5 m from a miner at
// x = 1.5, inside the 7 m named by the miner's own texts. The remaining amount of 4 is what the
// vein row must print.
ResourceNodeState iron_a(float x) {
  ResourceNodeState n;
  n.id = "iron-a";
  n.kind = OreKind::iron_ore;
  n.x = x;
  n.remaining = 4;
  n.max = 4;
  n.radius = 1.05f;
  return n;
}

// Cases fill this by braces, so the order of text and colour is part of the format.
struct Line {
  std::string text;
  ui::Color color;
};
// The label is compared with section 0 of an info line and the value with section 2. The colour is
// checked on the value only.
struct Row {
  std::string label, value;
  ui::Color color;
};

// One scenario and everything the panel must show for it. The setup runs on a world already
// emptied by clear_world, so it adds only what matters to the case. The members are filled by
// position in the table; a new one in the middle shifts every entry. Keep rows to five at most,
// because the test reads exactly five info lines.
struct Case {
  std::string name;
  std::function<void(GameState&)> setup;
  Line title, state;
  std::optional<Line> progress;  // none: the progress block is hidden and its text empty
  std::vector<Row> rows;
  std::string hint;
};

// Removes whatever the shell's starting state might hold that could become the target, feed a
// machine or stand in as a smelter. Research is reset too, since it changes what the panel prints:
// completed technologies alter the generator's buffer and the circuit yield. The setups depend on
// the player standing at x = z = 0.
void clear_world(GameState& s) {
  s.nodes.clear();
  s.buildings.clear();
  s.conveyors.clear();
  s.vehicle.reset();
  s.player.x = s.player.z = 0;
  s.research = default_research_state();
}

// The table is built once, on the first call, and then shared by reference. The setup lambdas
// capture nothing, so a case cannot carry state into the next one.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"idle generator",
       [](GameState& s) { s.buildings.push_back(building(B::generator)); },
       {"Угольный генератор «Искра»", TEXT_SOFT},
       {"Генератор · нет топлива", WARN},
       std::nullopt,
       {{"ТОПЛИВО", "0 / 10 ед.", TEXT_DIM}, {"ЗАРЯД", "0.0 / 24 кДж", TEXT}},
       ""},
      {"burning generator",
       [](GameState& s) {
         // Compare with the fuelled generator at rest further down: burn_kj and output_kw are set
         // here, and the state turns from "сеть готова" to "горит", which the fuel row repeats as
         // a suffix. The 6 kW themselves appear in no line.
         BuildingState b = building(B::generator);
         b.fuel = 3;
         b.burn_kj = 20;
         b.battery_kj = 12.5f;
         b.output_kw = 6;
         s.buildings.push_back(b);
       },
       {"Угольный генератор «Искра»", TEXT_SOFT},
       {"Генератор · горит", SUCCESS},
       std::nullopt,
       {{"ТОПЛИВО", "3 / 10 ед. · горит", TEXT}, {"ЗАРЯД", "12.5 / 24 кДж", TEXT}},
       ""},
      {"fuelled generator at rest",
       [](GameState& s) {
         // Fuel alone is enough to lose the warning colour of the idle case, but not to count as
         // burning, so the state is muted and the fuel row has no suffix.
         BuildingState b = building(B::generator);
         b.fuel = 2;
         s.buildings.push_back(b);
       },
       {"Угольный генератор «Искра»", TEXT_SOFT},
       {"Генератор · сеть готова", TEXT_MUTED},
       std::nullopt,
       {{"ТОПЛИВО", "2 / 10 ед.", TEXT}, {"ЗАРЯД", "0.0 / 24 кДж", TEXT}},
       ""},
      {"smelter off the grid",
       [](GameState& s) { s.buildings.push_back(building(B::smelter)); },
       {"Плавильная печь «Гефест»", TEXT_SOFT},
       {"Нет подключения к энергосети", ERROR},
       std::nullopt,
       {{"РЕЦЕПТ", "—", TEXT_DIM}, {"ВХОД", "пусто", TEXT_DIM}, {"ВЫХОД", "пусто", TEXT_DIM}},
       ""},
      {"smelting smelter",
       [](GameState& s) {
         // Full power lets the state line name the recipe instead of a shortage. The progress of
         // 0.25 must show up twice, as 25% after the recipe name and as the text of the progress
         // block. Ore goes to the input row and the ingot to the output row, which turns gold once
         // it holds something.
         BuildingState b = building(B::smelter);
         b.connected = true;
         b.power_fraction = 1;
         b.active_recipe = RecipeId::iron;
         b.progress = 0.25f;
         b.input[ResourceId::iron_ore] = 3;
         b.output[ResourceId::iron_ingot] = 1;
         s.buildings.push_back(b);
       },
       {"Плавильная печь «Гефест»", TEXT_SOFT},
       {"Плавка железа · 25%", SUCCESS},
       Line{"25%", WARN},
       {{"РЕЦЕПТ", "Плавка железа", TEXT}, {"ВХОД", "Железо ×3", TEXT}, {"ВЫХОД", "Жел. слиток ×1", GOLD}},
       ""},
      {"assembler without a recipe",
       [](GameState& s) { s.buildings.push_back(building(B::assembler)); },
       {"Сборочный станок «Молот»", TEXT_SOFT},
       {"Рецепт не выбран — нажмите G", WARN},
       std::nullopt,
       {{"РЕЦЕПТ", "не выбран", WARN},
        {"ВХОД", "пусто", TEXT_DIM},
        {"ВЫХОД", "пусто", TEXT_DIM},
        {"ЭНЕРГИЯ", "0.0 кВт · 0%", TEXT}},
       "G — сменить рецепт"},
      {"assembler making gears on half power",
       [](GameState& s) {
         // A shortage takes over the state line even though a recipe is running, while the
         // progress block stays visible. The arrow is expected as "->" because this text is read
         // back from the screen node; object_rows itself returns "→", as a later test shows.
         BuildingState b = building(B::assembler);
         b.connected = true;
         b.power_fraction = 0.5f;
         b.assembly_recipe = AssemblyRecipeId::gear;
         b.progress = 0.5f;
         b.input[ResourceId::iron_plate] = 4;
         s.buildings.push_back(b);
       },
       {"Сборочный станок «Молот»", TEXT_SOFT},
       {"Нехватка энергии · 50%", WARN},
       Line{"50%", WARN},
       {{"РЕЦЕПТ", "Фрезеровка шестерни -> Шестерня ×1", TEXT},
        {"ВХОД", "Пластина ×4", TEXT},
        {"ВЫХОД", "пусто", TEXT_DIM},
        {"ЭНЕРГИЯ", "3.0 кВт · 50%", WARN}},
       "G — сменить рецепт"},
      {"auto-miner without a vein",
       [](GameState& s) { s.buildings.push_back(building(B::auto_miner)); },
       {"Автобур «Крот»", TEXT_SOFT},
       {"Нет жилы в радиусе 7 м", WARN},
       std::nullopt,
       {{"ЖИЛА", "нет в радиусе 7 м", WARN}, {"БУФЕР", "0/8", TEXT}, {"ЭНЕРГИЯ", "2,0 кВт · 0%", TEXT}},
       ""},
      {"auto-miner at work on iron-a",
       [](GameState& s) {
         // The deposit is 5 m from the player and the miner 1.5 m, so the miner is the nearer of
         // the two and becomes the target. The vein row is built from the node: its id, ore name
         // and remaining amount.
         s.nodes.push_back(iron_a(5.0f));
         BuildingState b = building(B::auto_miner);
         b.connected = true;
         b.power_fraction = 1;
         b.progress = 0.5f;
         b.output[ResourceId::iron_ore] = 2;
         s.buildings.push_back(b);
       },
       {"Автобур «Крот»", TEXT_SOFT},
       {"Добыча: Железная руда · 50%", SUCCESS},
       Line{"50%", WARN},
       {{"ЖИЛА", "iron-a (Железная руда) · осталось 4", TEXT},
        {"БУФЕР", "2/8", TEXT},
        {"ЭНЕРГИЯ", "2,0 кВт · 100%", TEXT}},
       ""},
      {"empty storage",
       [](GameState& s) { s.buildings.push_back(building(B::storage)); },
       {"Складской контейнер «Ковчег»", TEXT_SOFT},
       {"Склад пуст", TEXT_MUTED},
       std::nullopt,
       {{"СОДЕРЖИМОЕ", "пусто", TEXT_DIM}},
       "F — забрать всё · Shift+F — половину"},
      {"storage holding 96",
       [](GameState& s) {
         // 90 + 6 = 96 units are enough for "Склад заполнен". Stone is stored first here, yet coal
         // must be listed first, so the row does not follow the order of insertion.
         BuildingState b = building(B::storage);
         b.output[ResourceId::stone] = 90;
         b.output[ResourceId::coal] = 6;
         s.buildings.push_back(b);
       },
       {"Складской контейнер «Ковчег»", TEXT_SOFT},
       {"Склад заполнен", WARN},
       std::nullopt,
       {{"СОДЕРЖИМОЕ", "Уголь ×6 · Камень ×90", TEXT}},
       "F — забрать всё · Shift+F — половину"},
      {"lab with nothing to research",
       [](GameState& s) { s.buildings.push_back(building(B::lab)); },
       {"Исследовательская лаборатория «Эврика»", TEXT_SOFT},
       {"Исследование не выбрано", TEXT_MUTED},
       std::nullopt,
       {{"ТЕХНОЛОГИЯ", "—", TEXT_DIM}, {"ЭНЕРГИЯ", "1.0 кВт · 0%", TEXT}, {"ВКЛАД", "+0.0 очк/с", TEXT_DIM}},
       "T — дерево"},
      {"lab researching telemetry",
       [](GameState& s) {
         // The lab's own progress is left alone. The percentage comes from the research state:
         // 12.5 of 50 points is 25%, shown in the state line and the progress block, while the
         // technology row prints the raw points.
         BuildingState b = building(B::lab);
         b.connected = true;
         b.power_fraction = 1;
         s.buildings.push_back(b);
         s.research.current = TechId::telemetry;
         s.research.progress[TechId::telemetry] = 12.5f;
       },
       {"Исследовательская лаборатория «Эврика»", TEXT_SOFT},
       {"Исследует: Телеметрия · 25%", SUCCESS},
       Line{"25%", SCIENCE},
       {{"ТЕХНОЛОГИЯ", "Телеметрия · 12.5/50 очк.", TEXT},
        {"ЭНЕРГИЯ", "1.0 кВт · 100%", TEXT},
        {"ВКЛАД", "+1.0 очк/с", SCIENCE}},
       "T — дерево"},
      {"cosmodrome off the grid",
       [](GameState& s) { s.buildings.push_back(building(B::cosmodrome)); },
       {"Космодром «Заря»", TEXT_SOFT},
       {"Нет подключения к энергосети", ERROR},
       Line{"0%", WARN},
       {{"ПОДГОТОВКА", "40 с · 3.0 кВт", TEXT}, {"ЭНЕРГИЯ", "3.0 кВт · 0%", TEXT}},
       "ЦЕЛЬ M4"},
      {"cosmodrome launching short of power",
       [](GameState& s) {
         // Power and progress differ here, which shows where each goes: the state line and the
         // energy row print the power, 50%, and the progress block prints the 40% of preparation.
         // In the assembler case both are 0.5 and could not be told apart.
         BuildingState b = building(B::cosmodrome);
         b.connected = true;
         b.launch_started = true;
         b.power_fraction = 0.5f;
         b.progress = 0.4f;
         s.buildings.push_back(b);
       },
       {"Космодром «Заря»", TEXT_SOFT},
       {"Нехватка энергии · 50%", WARN},
       Line{"40%", WARN},
       {{"ПОДГОТОВКА", "40 с · 3.0 кВт", TEXT}, {"ЭНЕРГИЯ", "3.0 кВт · 50%", WARN}},
       "ЦЕЛЬ M4"},
      {"cosmodrome after the launch",
       [](GameState& s) {
         // Full progress counts as launched. The satellite row then appears as a third line, and
         // the missing power is no longer reported as a shortage: the energy row reads "не
         // потребляет" in the normal colour.
         BuildingState b = building(B::cosmodrome);
         b.connected = true;
         b.launch_started = true;
         b.progress = 1;
         s.buildings.push_back(b);
       },
       {"Космодром «Заря»", TEXT_SOFT},
       {"Спутник «Заря-1» на орбите", SUCCESS},
       Line{"100%", SUCCESS},
       {{"ПОДГОТОВКА", "40 с · 3.0 кВт", TEXT},
        {"ЭНЕРГИЯ", "не потребляет · 0%", TEXT},
        {"СПУТНИК", "«Заря-1» на орбите · запуск выполнен", SUCCESS}},
       "ЦЕЛЬ M4"},
      {"a deposit in reach, no building",
       [](GameState& s) { s.nodes.push_back(iron_a(1.0f)); },
       {"—", TEXT_DIM},
       {"ПЕЧЬ НЕ ПОСТРОЕНА", TEXT_DIM},
       std::nullopt,
       {},
       ""},
      {"a deposit in reach shows the first smelter",
       [](GameState& s) {
         // The generator comes first in the list and is nearer, about 42.4 m against 56.6 m, yet
         // the smelter must be shown. The fallback therefore looks for the kind of building and
         // not for the first or the closest one.
         s.nodes.push_back(iron_a(1.0f));
         s.buildings.push_back(building(B::generator, "b1", 30, 30));
         s.buildings.push_back(far_smelter());
       },
       {"Плавильная печь «Гефест»", TEXT_SOFT},
       {"Ожидает энергию", TEXT_MUTED},
       std::nullopt,
       {{"РЕЦЕПТ", "—", TEXT_DIM}, {"ВХОД", "Медь ×2", TEXT}, {"ВЫХОД", "пусто", TEXT_DIM}},
       ""},
      {"the rover in reach shows the first smelter",
       [](GameState& s) {
         // The rover has no panel of its own. Standing 2 m away it leads to the same fallback, and
         // the same lines, as the deposit above.
         s.vehicle = VehicleState{};
         s.vehicle->x = 2.0f;
         s.buildings.push_back(far_smelter());
       },
       {"Плавильная печь «Гефест»", TEXT_SOFT},
       {"Ожидает энергию", TEXT_MUTED},
       std::nullopt,
       {{"РЕЦЕПТ", "—", TEXT_DIM}, {"ВХОД", "Медь ×2", TEXT}, {"ВЫХОД", "пусто", TEXT_DIM}},
       ""},
  };
  return all;
}

// Each case gets a fresh shell, so a text left over from the previous building cannot satisfy or
// spoil the next check.
TEST(ObjectPanel, EveryLineForEachTarget) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    HudShell h;
    clear_world(h.state());
    c.setup(h.state());
    h.hud_frame();

    EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectName)), c.title.text);
    EXPECT_EQ(h.color(hud_text(HudTextKind::ObjectName)), c.title.color);
    EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectState)), c.state.text);
    EXPECT_EQ(h.color(hud_text(HudTextKind::ObjectState)), c.state.color);
    // Visibility and text are checked separately, because a hidden block could still hold an old
    // percentage.
    EXPECT_EQ(h.displayed(h.style_node(hud_style(HudStyleKind::ObjectProgressBlock))), c.progress.has_value());
    EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectProgress)), c.progress ? c.progress->text : "");
    if (c.progress) {
      EXPECT_EQ(h.color(hud_text(HudTextKind::ObjectProgress)), c.progress->color);
    }
    EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectHint)), c.hint);

    for (u32 k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      const ui::Text& t = *h.world().get<ui::Text>(h.text_node(hud_text(HudTextKind::ObjectInfo, k)));
      // An ASSERT, since the checks below index sections 0 to 2.
      ASSERT_EQ(t.sections.size(), 3u);
      const bool has_row = k < c.rows.size();
      EXPECT_EQ(h.displayed(h.style_node(hud_style(HudStyleKind::ObjectInfoBlock, k))), has_row);
      EXPECT_EQ(t.sections[0].value, has_row ? c.rows[k].label : "");
      EXPECT_EQ(t.sections[1].value, "  ") << "the spacer is never written";
      EXPECT_EQ(t.sections[2].value, has_row ? c.rows[k].value : "");
      // A hidden line has no expected colour, and c.rows[k] would be out of range for it.
      if (has_row) {
        EXPECT_EQ(t.sections[2].color, c.rows[k].color);
      }
    }
  }
}

// The smelter is first in the list but the generator is 1.5 m from the player, so the generator
// wins. With the player at x = 20 it is 18.5 m away and out of reach, and the panel falls back to
// the smelter, itself about 44.7 m off. Both frames run in one shell, so the switch from one
// building to the other is covered too.
TEST(ObjectPanel, TheTargetWinsOverTheFirstSmelterUntilThePlayerWalksAway) {
  HudShell h;
  GameState& s = h.state();
  clear_world(s);
  s.buildings.push_back(far_smelter());
  s.buildings.push_back(building(B::generator, "b2"));
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectName)), "Угольный генератор «Искра»");
  s.player.x = 20;
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectName)), "Плавильная печь «Гефест»");
  EXPECT_TRUE(h.displayed(h.style_node(hud_style(HudStyleKind::ObjectPanel))));
}

// The first frame fills the panel for a lab and the second must undo it. Without the first frame
// the empty lines would prove nothing, as they might never have been written.
TEST(ObjectPanel, NoBuildingAtAllHidesThePanelAndEmptiesItsLines) {
  HudShell h;
  clear_world(h.state());
  h.state().buildings.push_back(building(B::lab));
  h.hud_frame();
  // The shown text is the three sections joined: label, two-space spacer and value.
  ASSERT_EQ(h.shown(hud_text(HudTextKind::ObjectInfo, 0)), "ТЕХНОЛОГИЯ  —");
  h.state().buildings.clear();
  h.hud_frame();
  EXPECT_FALSE(h.displayed(h.style_node(hud_style(HudStyleKind::ObjectPanel))));
  EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectName)), "—");
  EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectState)), "ПЕЧЬ НЕ ПОСТРОЕНА");
  EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectHint)), "");
  // Only the spacer is left in each line once label and value are emptied.
  for (u32 k = 0; k < 5; ++k) EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectInfo, k)), "  ");
}

TEST(ObjectPanel, TheGeneratorChargeShowsTheBufferItReallyHas) {
  // With power storage researched the buffer holds 36 kJ, and the line says so.
  HudShell h;
  GameState& s = h.state();
  clear_world(s);
  // These replace the whole set of completed technologies. The charge of 30.5 kJ lies above the
  // basic 24 kJ, so it only makes sense together with the larger buffer.
  s.research.completed = {TechId::thermal_processing, TechId::power_storage};
  BuildingState g = building(B::generator);
  g.battery_kj = 30.5f;
  s.buildings.push_back(g);
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(HudTextKind::ObjectInfo, 1)), "ЗАРЯД  30.5 / 36 кДж");
}

// Calls object_rows directly, without a shell, so the arrow is still "→" here. The building stays
// the same between the two checks; only the completed research changes, so the yield of 1 or 2
// must be worked out from the game state on each call.
TEST(ObjectPanel, CircuitsShowWhatTheAssemblerReallyMakes) {
  GameState s;
  BuildingState a = building(B::assembler);
  a.assembly_recipe = AssemblyRecipeId::circuit;
  EXPECT_EQ(object_rows(s, a).at(0).value, "Сборка схемы → Схема ×1");
  s.research.completed = {TechId::thermal_processing, TechId::assembly_robotics, TechId::printed_circuits};
  EXPECT_EQ(object_rows(s, a).at(0).value, "Сборка схемы → Схема ×2");
}

TEST(ObjectPanel, ProgressIsClampedAndLabsFollowTheResearch) {
  GameState s;
  BuildingState smelter = building(B::smelter);
  // Out of range on purpose of the check: without a recipe the result is 0 whatever the field
  // holds, and with one 1.7 is cut to 1.
  smelter.progress = 1.7f;
  EXPECT_EQ(building_progress(s, smelter), 0.0f) << "no recipe";
  smelter.active_recipe = RecipeId::copper;
  EXPECT_EQ(building_progress(s, smelter), 1.0f);
  // NaN compares false with everything, so a clamp made of plain comparisons may let it through.
  // It must come out as 0 and never reach the percentage text.
  smelter.progress = std::nanf("");
  EXPECT_EQ(building_progress(s, smelter), 0.0f);
  BuildingState lab = building(B::lab);
  lab.progress = 0.9f;  // a lab's own progress is not what it shows
  s.research.current = TechId::deep_drilling;
  // 15 points give 0.5, so this technology costs 30. The lab is neither connected nor powered,
  // which does not matter for the fraction shown.
  s.research.progress[TechId::deep_drilling] = 15;
  EXPECT_FLOAT_EQ(building_progress(s, lab), 0.5f);
  EXPECT_EQ(building_progress(s, building(B::generator)), 0.0f);
}

}  // namespace
}  // namespace korvan::app

/*
 * Checks the Russian status lines and interaction prompts derived from a GameState. Small builders
 * make one machine, put it next to the player and state the expected prompt; table rows or named
 * checks then vary one condition at a time. Many rows satisfy several conditions at once, and the
 * expected text shows which one wins, so the order of the checks inside the text functions is part
 * of what is tested. Texts are compared exactly, including separators, rounding and the number of
 * decimals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/status_texts.h"

namespace korvan {
namespace {

using R = ResourceId;
using B = BuildingType;

// Defaults describe a connected machine at full power, so a test names only what it takes away.
// The id is fixed at b1, which the prompt tests expect as the target.
BuildingState machine(B kind, bool connected = true, float fraction = 1.0f) {
  return BuildingState{.id = "b1", .kind = kind, .connected = connected, .power_fraction = fraction};
}

// The player at the origin and one building 2 m east, the nearest target.
GameState with(const BuildingState& b) {
  // Research starts from default_research_state() so that lab and recipe texts have progress
  // entries to read. The x of the argument is overwritten; the caller's building itself is not
  // changed, since a copy is placed.
  GameState s;
  s.research = default_research_state();
  BuildingState placed = b;
  placed.x = 2.0f;
  s.buildings.push_back(placed);
  return s;
}

// The maximum is 9 whatever remains, so a node with remaining = 9 is untouched and one with 0 is
// exhausted.
ResourceNodeState node(std::string id, OreKind kind, float x, u32 remaining) {
  return ResourceNodeState{.id = std::move(id), .kind = kind, .x = x, .remaining = remaining, .max = 9, .radius = 1.0f};
}

// Arguments come as target, text, detail, while InteractionPrompt is filled as text, detail,
// target. All three are strings, so a mix-up would still compile. Without key = true the expected
// key is absent, meaning that pressing F is not offered.
InteractionPrompt expect_prompt(std::string target, std::string text, std::string detail, bool key = false,
                                std::optional<float> progress = std::nullopt) {
  InteractionPrompt p{std::move(text), std::move(detail), std::move(target), std::nullopt, progress};
  if (key) p.key = "F";
  return p;
}

// A failed ASSERT leaves only this helper, not the calling test, so the remaining cases still run.
// The label in what tells which of them failed.
void check_prompt(const char* what, const GameState& s, const InteractionPrompt& want) {
  const std::optional<InteractionPrompt> got = interaction_prompt(s);
  ASSERT_TRUE(got) << what;
  EXPECT_EQ(got->text, want.text) << what;
  EXPECT_EQ(got->detail, want.detail) << what;
  EXPECT_EQ(got->target, want.target) << what;
  EXPECT_EQ(got->key, want.key) << what;
  // Must be fatal: the comparison below dereferences both optionals, and got->progress may be
  // empty when only want has a value.
  ASSERT_EQ(got->progress.has_value(), want.progress.has_value()) << what;
  if (want.progress) {
    EXPECT_FLOAT_EQ(*got->progress, *want.progress) << what;
  }
}

TEST(InventoryText, ListsShortNamesInItemOrder) {
  struct Case {
    Inventory inv;
    const char* want;
  };
  // Output follows item order, not the order of the initializer: plates are given before coal in
  // the third row, yet coal is printed first. Resources with a zero count are left out, and an
  // inventory with none at all gives the word for empty.
  const Case cases[] = {
      {Inventory{}, "пусто"},
      {inventory_of({{R::soil, 2}}), "Грунт ×2"},
      {inventory_of({{R::iron_plate, 12}, {R::coal, 3}}), "Уголь ×3 · Пластина ×12"},
      {inventory_of({{R::circuit, 1}, {R::iron_ore, 4}, {R::iron_ingot, 2}}), "Железо ×4 · Жел. слиток ×2 · Схема ×1"},
      {inventory_of({{R::copper_wire, kU32Max}}), "Провод ×4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(inventory_text(c.inv), c.want);
}

// Input and output are summed per resource before printing: 3 iron ore going in plus 1 coming out
// reads as 4, not as two entries.
TEST(InventoryText, BuildingContentsAddInputAndOutput) {
  BuildingState b = machine(B::smelter);
  b.input = inventory_of({{R::iron_ore, 3}, {R::copper_ore, 1}});
  b.output = inventory_of({{R::iron_ore, 1}, {R::iron_ingot, 2}});
  EXPECT_EQ(building_contents_text(b), "Железо ×4 · Медь ×1 · Жел. слиток ×2");
  EXPECT_EQ(building_contents_text(machine(B::smelter)), "пусто");
}

TEST(Percent, RoundsHalvesAwayFromZeroAndSaturates) {
  struct Case {
    float x;
    i32 want;
  };
  // 0.125 and 0.625 are exact in binary, so 12.5 and 62.5 are true halves and must become 13 and
  // 63; rounding to even would give 12 and 62. The huge, infinite and NaN inputs need explicit
  // handling, because converting such a float straight to an integer is undefined behaviour in
  // C++.
  const Case cases[] = {
      {0.0f, 0},
      {0.4f, 40},
      {0.125f, 13},
      {-0.125f, -13},
      {0.625f, 63},
      {0.994f, 99},
      {1.0f, 100},
      {1e30f, INT32_MAX},
      {-1e30f, INT32_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), INT32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(percent_of(c.x), c.want) << c.x;
}

TEST(StatusLines, Smelter) {
  // Ore and ingots are always the iron ones, even in the copper row, so that row shows that the
  // name comes from active_recipe and not from the contents.
  auto smelter = [](bool connected, float f, std::optional<RecipeId> recipe, u32 in, u32 out) {
    BuildingState b = machine(B::smelter, connected, f);
    b.active_recipe = recipe;
    b.input[R::iron_ore] = in;
    b.output[R::iron_ingot] = out;
    b.progress = 0.4f;
    return b;
  };
  struct Case {
    BuildingState b;
    const char* want;
  };
  // A missing connection wins over everything else, then a full output of 8. Without an active
  // recipe the line depends on the ore: none means waiting for ore, some means waiting for energy.
  // With a recipe the power fraction decides: 0.001 still counts as no power, 0.998 is a shortage
  // although it rounds to 100%, and 0.999 counts as full power, so the smelting progress is shown.
  const Case cases[] = {
      {smelter(false, 0.0f, RecipeId::iron, 4, 0), "Нет подключения к энергосети"},
      {smelter(true, 1.0f, std::nullopt, 2, 8), "Выход заполнен — заберите слитки"},
      {smelter(true, 1.0f, std::nullopt, 0, 7), "Ожидает руду"},
      {smelter(true, 1.0f, std::nullopt, 3, 0), "Ожидает энергию"},
      {smelter(true, 0.0f, RecipeId::iron, 3, 0), "Ожидает энергию"},
      {smelter(true, 0.001f, RecipeId::iron, 3, 0), "Ожидает энергию"},
      {smelter(true, 0.5f, RecipeId::iron, 3, 0), "Нехватка энергии · 50%"},
      {smelter(true, 0.998f, RecipeId::iron, 3, 0), "Нехватка энергии · 100%"},
      {smelter(true, 0.999f, RecipeId::iron, 3, 0), "Плавка железа · 40%"},
      {smelter(true, 1.0f, RecipeId::copper, 3, 0), "Плавка меди · 40%"},
  };
  for (const Case& c : cases) EXPECT_EQ(smelter_status_text(c.b), c.want);
}

TEST(StatusLines, Assembler) {
  // The output count always goes into the circuit slot, even for the plate recipe. The rows with 7
  // plates due therefore show that the space check uses the total output, not the count of the
  // product alone.
  auto assembler = [](std::optional<AssemblyRecipeId> recipe, bool connected, float f, Inventory in, u32 out) {
    BuildingState b = machine(B::assembler, connected, f);
    b.assembly_recipe = recipe;
    b.input = in;
    b.output[R::circuit] = out;
    b.progress = 0.75f;
    return b;
  };
  const Inventory ingots = inventory_of({{R::iron_ingot, 1}});
  const Inventory circuit_set = inventory_of({{R::iron_plate, 1}, {R::copper_wire, 2}});
  // One wire short of a full set, so the recipe cannot start although both ingredients are
  // present.
  const Inventory short_set = inventory_of({{R::iron_plate, 1}, {R::copper_wire, 1}});
  GameState plain;
  plain.research = default_research_state();
  GameState printed = plain;
  // The same machine gives different texts under plain and printed, because the yield of a circuit
  // cycle is read from the completed research in the state.
  printed.research.completed = {TechId::thermal_processing, TechId::assembly_robotics, TechId::printed_circuits};
  struct Case {
    const GameState* s;
    BuildingState b;
    const char* want;
  };
  // An unselected recipe is reported first, then a missing connection. The rows without power have
  // ingredients and free space, so that nothing else can explain the waiting text.
  const Case cases[] = {
      {&plain, assembler(std::nullopt, true, 1.0f, ingots, 0), "Рецепт не выбран — нажмите G"},
      {&plain, assembler(AssemblyRecipeId::iron_plate, false, 0.0f, ingots, 0), "Нет подключения к энергосети"},
      {&plain, assembler(AssemblyRecipeId::iron_plate, true, 1.0f, Inventory{}, 0), "Ожидает ингредиенты"},
      {&plain, assembler(AssemblyRecipeId::circuit, true, 1.0f, short_set, 0), "Ожидает ингредиенты"},
      // Plates come two at a time: 7 + 2 does not fit into 8, 6 + 2 does.
      {&plain, assembler(AssemblyRecipeId::iron_plate, true, 1.0f, ingots, 7), "Выход заполнен — заберите продукцию"},
      {&plain, assembler(AssemblyRecipeId::iron_plate, true, 1.0f, ingots, 6), "Прокат пластины · 75%"},
      // One circuit a cycle, two with printed circuits.
      {&plain, assembler(AssemblyRecipeId::circuit, true, 1.0f, circuit_set, 7), "Сборка схемы · 75%"},
      {&printed, assembler(AssemblyRecipeId::circuit, true, 1.0f, circuit_set, 7),
       "Выход заполнен — заберите продукцию"},
      {&plain, assembler(AssemblyRecipeId::iron_plate, true, 0.0f, ingots, 0), "Ожидает энергию"},
      {&plain, assembler(AssemblyRecipeId::iron_plate, true, 0.25f, ingots, 0), "Нехватка энергии · 25%"},
  };
  for (const Case& c : cases) EXPECT_EQ(assembler_status_text(*c.s, c.b), c.want);
}

TEST(StatusLines, Storage) {
  struct Case {
    u32 stone;
    const char* want;
  };
  // Both ends have their own wording: 0 reads as empty and 96 as full, while 1 and 95 are the
  // nearest counts that still show a number.
  const Case cases[] = {{0, "Склад пуст"}, {1, "Склад: 1/96"}, {95, "Склад: 95/96"}, {96, "Склад заполнен"}};
  for (const Case& c : cases) {
    BuildingState b = machine(B::storage);
    b.output[R::stone] = c.stone;
    EXPECT_EQ(storage_status_text(b), c.want);
  }
}

TEST(StatusLines, Miner) {
  const ResourceNodeState copper = node("copper-1", OreKind::copper_ore, 4.0f, 3);
  auto miner = [](bool connected, float f, u32 out) {
    BuildingState b = machine(B::auto_miner, connected, f);
    b.output[R::copper_ore] = out;
    b.progress = 0.3f;
    return b;
  };
  struct Case {
    BuildingState b;
    const ResourceNodeState* vein;
    const char* want;
  };
  // A missing vein is reported even for a connected miner at full power. A full buffer of 8 is
  // reported before a missing connection, as the second row is off the grid too. At 7 there is
  // still room for one more, so drilling goes on and the ore name comes from the vein.
  const Case cases[] = {
      {miner(true, 1.0f, 0), nullptr, "Нет жилы в радиусе 7 м"},
      {miner(false, 0.0f, 8), &copper, "Буфер полон — нужен конвейер"},
      {miner(false, 0.0f, 2), &copper, "Нет подключения к энергосети"},
      {miner(true, 0.0f, 2), &copper, "Ожидает энергию"},
      {miner(true, 0.5f, 2), &copper, "Нехватка энергии · 50%"},
      {miner(true, 1.0f, 7), &copper, "Добыча: Медная руда · 30%"},
  };
  for (const Case& c : cases) EXPECT_EQ(miner_status_text(c.b, c.vein), c.want);
}

TEST(StatusLines, Lab) {
  GameState s;
  s.research = default_research_state();
  BuildingState lab = machine(B::lab);
  // The lab is connected and fully powered here, so the missing research topic is the only thing
  // left to report.
  EXPECT_EQ(lab_status_text(s, lab), "Исследование не выбрано");
  s.research.current = TechId::thermal_processing;
  // 5 points of the 20 this technology costs give the 25% in the last row; the building's own
  // progress field is not used for it.
  s.research.progress[TechId::thermal_processing] = 5.0f;
  struct Case {
    bool connected;
    float f;
    const char* want;
  };
  const Case cases[] = {
      {false, 0.0f, "Нет подключения к энергосети"},
      {true, 0.0f, "Ожидает энергию"},
      {true, 0.5f, "Нехватка энергии · 50%"},
      {true, 1.0f, "Исследует: Термообработка · 25%"},
  };
  for (const Case& c : cases) EXPECT_EQ(lab_status_text(s, machine(B::lab, c.connected, c.f)), c.want);
}

TEST(StatusLines, Cosmodrome) {
  auto pad = [](bool started, bool connected, float f, float progress) {
    BuildingState b = machine(B::cosmodrome, connected, f);
    b.launch_started = started;
    b.progress = progress;
    return b;
  };
  const GameState s;
  struct Case {
    BuildingState b;
    const char* want;
  };
  // A finished launch, progress 1.0, outranks the missing connection in the first row, while an
  // unfinished one at 0.4 does not. Before the start only the connection matters here: connected
  // is ready, otherwise the grid message appears.
  const Case cases[] = {
      {pad(true, false, 0.0f, 1.0f), "Спутник «Заря-1» на орбите"},
      {pad(true, false, 0.0f, 0.4f), "Нет подключения к энергосети"},
      {pad(true, true, 0.0f, 0.4f), "Ожидает энергию"},
      {pad(true, true, 0.5f, 0.4f), "Нехватка энергии · 50%"},
      {pad(true, true, 1.0f, 0.4f), "Подготовка к запуску · 40%"},
      {pad(false, true, 1.0f, 0.0f), "Готов к запуску — нажмите F"},
      {pad(false, false, 0.0f, 0.0f), "Нет подключения к энергосети"},
  };
  for (const Case& c : cases) EXPECT_EQ(cosmodrome_status_text(s, c.b), c.want);
}

TEST(Prompt, Generator) {
  // Fuel is what the generator already holds, coal what the player carries; the offered amount
  // depends on both.
  auto gen = [](u32 fuel, u32 coal, float battery) {
    BuildingState b = machine(B::generator);
    b.fuel = fuel;
    b.battery_kj = battery;
    GameState s = with(b);
    s.inventory[R::coal] = coal;
    return s;
  };
  // Free space is the limit: 10 - 9 leaves room for 1 of the 5 carried.
  check_prompt("9 held, 5 carried", gen(9, 5, 24.0f),
               expect_prompt("b1", "Загрузить уголь в генератор (+1)", "Топливо: 9/10 · заряд: 24.0/24 кДж", true));
  // There is room for 8 and 5 are carried, yet only 3 are offered, the most that one press loads.
  check_prompt("2 held, 5 carried", gen(2, 5, 12.3f),
               expect_prompt("b1", "Загрузить уголь в генератор (+3)", "Топливо: 2/10 · заряд: 12.3/24 кДж", true));
  // The carried coal is the limit here: 1 piece for 2 free places.
  check_prompt("8 held, 1 carried", gen(8, 1, 0.0f),
               expect_prompt("b1", "Загрузить уголь в генератор (+1)", "Топливо: 8/10 · заряд: 0.0/24 кДж", true));
  check_prompt("full", gen(10, 5, 24.0f),
               expect_prompt("b1", "Генератор полностью заправлен", "Топливо: 10/10 · заряд: 24.0/24 кДж"));
  // With nothing to load, the detail changes from fuel and charge to a hint on where to find coal.
  check_prompt(
      "no coal", gen(4, 0, 3.0f),
      expect_prompt("b1", "Генератору нужен уголь", "Найдите фиолетовые угольные кристаллы и добудьте топливо (F)."));
  // The base buffer stays in the text after power storage raises the real one to 36 kJ.
  GameState stored = gen(10, 0, 36.0f);
  stored.research.completed = {TechId::thermal_processing, TechId::power_storage};
  check_prompt("raised buffer", stored,
               expect_prompt("b1", "Генератор полностью заправлен", "Топливо: 10/10 · заряд: 36.0/24 кДж"));
}

TEST(Prompt, Smelter) {
  // A disconnected furnace also gets a power fraction of 0, keeping the two fields consistent. No
  // active recipe is set, so progress stays absent until the running case below.
  auto furnace = [](bool connected, u32 in, u32 out, u32 iron, u32 copper) {
    BuildingState b = machine(B::smelter, connected, connected ? 1.0f : 0.0f);
    b.input[R::iron_ore] = in;
    b.output[R::iron_ingot] = out;
    GameState s = with(b);
    s.inventory[R::iron_ore] = iron;
    s.inventory[R::copper_ore] = copper;
    return s;
  };
  const char* off_grid = "Печь вне энергосети — постройте её ближе к генератору.";
  // Finished ingots are offered before loading, even though the player carries both ores and the
  // input has room.
  check_prompt("collect first", furnace(true, 2, 3, 9, 9),
               expect_prompt("b1", "Забрать готовые слитки (3)", "В печи: Железо ×2 · Жел. слиток ×3", true));
  // The input holds 8, so 6 inside leave room for 2 of the 9 carried.
  check_prompt("6 in, 9 carried", furnace(true, 6, 0, 9, 0),
               expect_prompt("b1", "Загрузить в печь: Железная руда (+2)", "В печи: Железо ×6", true));
  // Iron is chosen when both ores are carried. Of the 7 pieces only 4 are offered, the limit per
  // press, although 8 would fit.
  check_prompt("iron before copper", furnace(true, 0, 0, 7, 5),
               expect_prompt("b1", "Загрузить в печь: Железная руда (+4)", "В печи: пусто", true));
  // Loading still works off the grid, so the key stays; only the detail gives way to the
  // connection warning.
  check_prompt("copper off grid", furnace(false, 0, 0, 0, 3),
               expect_prompt("b1", "Загрузить в печь: Медная руда (+3)", off_grid, true));
  // Ore is carried but nothing fits, so the prompt informs without offering the key.
  check_prompt("full input", furnace(true, 8, 0, 4, 0), expect_prompt("b1", "Печь заполнена", "В печи: Железо ×8"));
  check_prompt("empty", furnace(true, 0, 0, 0, 0),
               expect_prompt("b1", "Печь пуста", "Добудьте железную или медную руду и загрузите её сюда (F)."));
  check_prompt("empty off grid", furnace(false, 0, 0, 0, 0), expect_prompt("b1", "Печь пуста", off_grid));

  // Nothing to collect and nothing to load, which is what lets the progress text through.
  GameState running = furnace(true, 3, 0, 0, 0);
  running.buildings[0].active_recipe = RecipeId::iron;
  running.buildings[0].progress = 0.4f;
  check_prompt("running", running, expect_prompt("b1", "Плавка железа · 40%", "Плавка железа · 40%", false, 0.4f));
  // The headline keeps the smelting progress of 40% while the detail switches to the power level
  // of 50%. The two percentages come from different fields, and the progress value follows the
  // first.
  running.buildings[0].power_fraction = 0.5f;
  check_prompt("running short", running,
               expect_prompt("b1", "Плавка железа · 40%", "Нехватка энергии · 50%", false, 0.4f));
}

TEST(Prompt, Assembler) {
  auto press = [](std::optional<AssemblyRecipeId> recipe, Inventory in, Inventory out, Inventory backpack) {
    BuildingState b = machine(B::assembler);
    b.assembly_recipe = recipe;
    b.input = in;
    b.output = out;
    b.progress = 0.5f;
    GameState s = with(b);
    s.inventory = backpack;
    return s;
  };
  const Inventory none;
  // Ingots are carried, but without a recipe there is no telling what to load, so neither key nor
  // progress is shown.
  check_prompt("no recipe", press(std::nullopt, none, none, inventory_of({{R::iron_ingot, 4}})),
               expect_prompt("b1", "Станок «Молот» · рецепт не выбран", "Выберите рецепт · G — сменить рецепт"));
  // Collecting comes before loading, as with the furnace: 4 ingots are carried and would fit.
  check_prompt(
      "collect",
      press(AssemblyRecipeId::iron_plate, none, inventory_of({{R::iron_plate, 2}}), inventory_of({{R::iron_ingot, 4}})),
      expect_prompt("b1", "Забрать продукцию (2)",
                    "Ожидает ингредиенты · вход: пусто · выход: Пластина ×2 · G — сменить рецепт", true));
  // A single press takes 4 of the 5 carried ingots, though the input is empty.
  check_prompt("load", press(AssemblyRecipeId::iron_plate, none, none, inventory_of({{R::iron_ingot, 5}})),
               expect_prompt("b1", "Загрузить: Прокат пластины (+4)",
                             "Ожидает ингредиенты · вход: пусто · выход: пусто · G — сменить рецепт", true));
  // Circuits load by whole sets, and +3 counts items: 1 plate and 2 wires.
  check_prompt("load circuit set",
               press(AssemblyRecipeId::circuit, none, none, inventory_of({{R::iron_plate, 1}, {R::copper_wire, 2}})),
               expect_prompt("b1", "Загрузить: Сборка схемы (+3)",
                             "Ожидает ингредиенты · вход: пусто · выход: пусто · G — сменить рецепт", true));
  // An empty backpack and empty output leave no action, so the headline shows the work itself.
  check_prompt(
      "working", press(AssemblyRecipeId::iron_plate, inventory_of({{R::iron_ingot, 1}}), none, none),
      expect_prompt("b1", "Станок «Молот» · Прокат пластины · 50%",
                    "Прокат пластины · 50% · вход: Жел. слиток ×1 · выход: пусто · G — сменить рецепт", false, 0.5f));
  // 11 in the input leaves no room for another circuit set of 3.
  check_prompt("input too full",
               press(AssemblyRecipeId::circuit, inventory_of({{R::iron_plate, 5}, {R::copper_wire, 6}}), none,
                     inventory_of({{R::iron_plate, 1}, {R::copper_wire, 2}})),
               expect_prompt("b1", "Станок «Молот» · Сборка схемы · 50%",
                             "Сборка схемы · 50% · вход: Пластина ×5 · Провод ×6 · выход: пусто · G — сменить рецепт",
                             false, 0.5f));
}

TEST(Prompt, AutoMiner) {
  // With the miner at x = 2 and the vein at x = 5, the vein lies inside the 7 m mining radius
  // while the miner remains the player's target.
  auto drill = [](bool with_vein, bool connected, u32 out) {
    BuildingState b = machine(B::auto_miner, connected, connected ? 1.0f : 0.0f);
    b.output[R::iron_ore] = out;
    b.progress = 0.25f;
    GameState s = with(b);
    // 3 m from the miner, out of the player's reach.
    if (with_vein) s.nodes.push_back(node("iron-1", OreKind::iron_ore, 5.0f, 5));
    return s;
  };
  check_prompt(
      "working", drill(true, true, 3),
      expect_prompt("b1", "Автобур «Крот»", "Жила: Железная руда, осталось 5 · буфер 3/8 · Добыча: Железная руда · 25%",
                    false, 0.25f));
  // Progress is absent when the miner stands still, although its progress field is still 0.25.
  check_prompt("full buffer", drill(true, true, 8),
               expect_prompt("b1", "Автобур «Крот»",
                             "Жила: Железная руда, осталось 5 · буфер 8/8 · Буфер полон — нужен конвейер"));
  check_prompt("off grid", drill(true, false, 0),
               expect_prompt("b1", "Автобур «Крот»",
                             "Жила: Железная руда, осталось 5 · буфер 0/8 · Нет подключения к энергосети"));
  // Without a vein the first part of the detail is replaced, but the buffer count and the status
  // line are still appended.
  check_prompt(
      "no vein", drill(false, true, 0),
      expect_prompt("b1", "Автобур «Крот»", "Нет свободной жилы в радиусе 7 м · буфер 0/8 · Нет жилы в радиусе 7 м"));
}

TEST(Prompt, Storage) {
  BuildingState b = machine(B::storage);
  // An empty store keeps the same wording with a count of 0; only the missing key shows that there
  // is nothing to take.
  check_prompt("empty", with(b),
               expect_prompt("b1", "Забрать со склада всё (0)", "F — забрать всё · Shift+F — половину"));
  // The count is the total over all resources, 5 + 2 = 7.
  b.output = inventory_of({{R::stone, 5}, {R::gear, 2}});
  check_prompt("holding", with(b),
               expect_prompt("b1", "Забрать со склада всё (7)", "F — забрать всё · Shift+F — половину", true));
}

TEST(Prompt, Lab) {
  GameState s = with(machine(B::lab, true, 0.5f));
  // With no topic chosen, the status and the hint replace the points and the rate, and the half
  // power goes unmentioned.
  check_prompt("idle", s,
               expect_prompt("b1", "Лаборатория «Эврика»",
                             "Исследование не выбрано · T — открыть дерево · очки не начисляются"));
  s.research.current = TechId::thermal_processing;
  s.research.progress[TechId::thermal_processing] = 10.0f;
  // The 50% in the text is the power level, while the progress of 0.5 is 10 of 20 points; they
  // agree only by the choice of numbers. Half power also halves the rate to +0.5 points per
  // second.
  check_prompt("short of power", s,
               expect_prompt("b1", "Лаборатория «Эврика»",
                             "Нехватка энергии · 50% · 10.0/20 очк. · +0.5 очк/с · T — дерево наук", false, 0.5f));
  s.buildings[0].power_fraction = 1.0f;
  s.research.current = TechId::cosmonautics;
  s.research.progress[TechId::cosmonautics] = 20.0f;
  // Telemetry is what lifts the rate to +1.5 at full power. Progress is 20 of 80 points, hence
  // 25%.
  s.research.completed = {TechId::thermal_processing, TechId::power_storage, TechId::assembly_robotics,
                          TechId::printed_circuits, TechId::telemetry};
  check_prompt(
      "full power with telemetry", s,
      expect_prompt("b1", "Лаборатория «Эврика»",
                    "Исследует: Космонавтика · 25% · 20.0/80 очк. · +1.5 очк/с · T — дерево наук", false, 0.25f));
}

TEST(Prompt, Cosmodrome) {
  auto pad = [](bool started, bool connected, float progress) {
    BuildingState b = machine(B::cosmodrome, connected, connected ? 1.0f : 0.0f);
    b.launch_started = started;
    b.progress = progress;
    return with(b);
  };
  // A completed launch keeps progress at 1.0 but drops the percentage from the headline.
  check_prompt("launched", pad(true, true, 1.0f),
               expect_prompt("b1", "Космодром «Заря»", "Спутник «Заря-1» на орбите · запуск выполнен", false, 1.0f));
  check_prompt("preparing", pad(true, true, 0.4f),
               expect_prompt("b1", "Космодром «Заря» · 40%", "Подготовка к запуску · 40% · 3.0 кВт · подготовка 40 с",
                             false, 0.4f));
  // Losing the grid during preparation changes only the status in the detail; headline and
  // progress stay at 40%.
  check_prompt("preparing off grid", pad(true, false, 0.4f),
               expect_prompt("b1", "Космодром «Заря» · 40%", "Нет подключения к энергосети · 3.0 кВт · подготовка 40 с",
                             false, 0.4f));
  check_prompt("ready", pad(false, true, 0.0f),
               expect_prompt("b1", "Запустить «Зарю-1»",
                             "Космодром «Заря» · подготовка 40 с · 3.0 кВт · комплект собран", true));
  // Before the start a missing connection removes the key and names the remedy, a generator within
  // 18 m.
  check_prompt("off grid", pad(false, false, 0.0f),
               expect_prompt("b1", "Космодром «Заря» · нет подключения к энергосети",
                             "Постройте генератор в радиусе 18 м · затем F — запустить"));
}

TEST(Prompt, NodeOnFootAndFromTheRover) {
  GameState s;
  s.nodes.push_back(node("iron-1", OreKind::iron_ore, 2.0f, 5));
  s.inventory[R::iron_ore] = 3;
  check_prompt("on foot", s,
               expect_prompt("iron-1", "Добывать: Железная руда", "Осталось в жиле: 5 · в рюкзаке: 3", true));
  // Only the kind changes, while the id stays iron-1. The ore name and the backpack count must
  // follow the kind, so the 3 carried iron ore no longer show and the count is 0.
  s.nodes[0].kind = OreKind::coal;
  check_prompt("coal on foot", s,
               expect_prompt("iron-1", "Добывать: Уголь", "Осталось в жиле: 5 · в рюкзаке: 0", true));
  s.nodes[0].kind = OreKind::iron_ore;

  s.nodes[0].remaining = 9;  // full
  check_prompt("full deposit", s,
               expect_prompt("iron-1", "Добывать: Железная руда", "Осталось в жиле: 9 · в рюкзаке: 3", true));
  s.nodes[0].remaining = 0;  // exhausted: no longer a target, so no prompt
  EXPECT_FALSE(interaction_prompt(s));
  s.nodes[0].remaining = 5;

  // In an occupied rover the same node gives the on-board drill text, and the hold replaces the
  // backpack in the detail. At 59 of 60 there is room for one more unit, so the key is still
  // offered.
  s.vehicle = VehicleState{.occupied = true};
  s.vehicle->cargo[R::stone] = 59;
  check_prompt(
      "drilling", s,
      expect_prompt("iron-1", "Бортовой бур: Железная руда", "Осталось в жиле: 5 · отсек 59/60 · удерживайте F", true));
  // Capacity counts all resources together: 59 stone and 1 coal fill the hold, although the node
  // is iron.
  s.vehicle->cargo[R::coal] = 1;
  check_prompt("full hold", s,
               expect_prompt("iron-1", "Отсек ровера полон (60/60)",
                             "Вернитесь на базу и разгрузите ровер (F рядом с ним) · V — выйти"));
}

TEST(Prompt, RoverOnFoot) {
  GameState s;
  // The rover is not occupied here, so it is itself the target. With an empty hold there is
  // nothing to unload and the key is absent.
  s.vehicle = VehicleState{.x = 2.0f, .battery_kj = 20.5f};
  check_prompt("empty hold", s,
               expect_prompt("v1", "Ровер «Странник» · отсек пуст",
                             "Заряд 20.5/36 кДж · V — сесть · Shift+F — загрузить рюкзак"));
  // The +5 is the total of both resources, and the list is in item order, with iron before the
  // coal that was given first.
  s.vehicle->cargo = inventory_of({{R::coal, 2}, {R::iron_ore, 3}});
  check_prompt("holding", s,
               expect_prompt("v1", "Разгрузить ровер «Странник» (+5)",
                             "В отсеке: Железо ×3 · Уголь ×2 · V — сесть · Shift+F — загрузить рюкзак", true));
}

TEST(Prompt, AbsentWithoutTargetOrForAStaleOne) {
  GameState s;
  EXPECT_FALSE(interaction_prompt(s));
  s.buildings.push_back(BuildingState{.id = "b1", .kind = B::lab, .x = 2.0f});
  ASSERT_TRUE(interaction_prompt(s));
  // These targets are made by hand with ids that the state does not hold: another building, a node
  // from an empty list and a rover that is not there. prompt_for_target must look the id up again
  // and return nothing, as a target may outlive its object.
  const InteractTarget gone_building{InteractTargetKind::Facility, B::lab, 2.0f, "b7"};
  const InteractTarget gone_node{InteractTargetKind::Node, B::generator, 2.0f, "iron-1"};
  const InteractTarget gone_rover{InteractTargetKind::Vehicle, B::generator, 2.0f, "v1"};
  EXPECT_FALSE(prompt_for_target(s, gone_building));
  EXPECT_FALSE(prompt_for_target(s, gone_node));
  EXPECT_FALSE(prompt_for_target(s, gone_rover));
  // The same facility target with an existing id does give a prompt, so the empty results above
  // are due to the failed lookup.
  EXPECT_TRUE(prompt_for_target(s, InteractTarget{InteractTargetKind::Facility, B::lab, 2.0f, "b1"}));
}

}  // namespace
}  // namespace korvan

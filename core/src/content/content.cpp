/*
 * Holds the items, ores, deposits, recipes, buildings, technologies, objectives, conveyor and
 * rover as compile-time arrays and hands them out by reference or span. Single-row accessors turn
 * an enum code straight into a row number, so row order is part of the data, and static assertions
 * check it where a row carries its own code. Nested lists such as recipe inputs and prerequisites
 * are separate arrays that the rows view through spans. Nothing here changes at run time, so
 * references and spans stay valid for the whole run.
 */
#include "content/content.h"

namespace korvan {
namespace {

using R = ResourceId;

// Rows follow the ResourceId codes, not the raw flag, which is why soil stands among the crafted
// goods. The last column is true for what comes out of the ground and false for what a machine
// makes.
constexpr ItemDef kItems[] = {
    {"Железная руда", "Железо", "#ff8f6b", "Ржаво-красные вкрапления в базальте. Основа первых сплавов.", R::iron_ore,
     true},
    {"Медная руда", "Медь", "#3ddccb", "Зеленовато-бирюзовые кристаллы. Нужна для первых энергоцепей.", R::copper_ore,
     true},
    {"Уголь", "Уголь", "#a99bff", "Горючий минерал с фиолетовым отливом. Топливо для генератора.", R::coal, true},
    {"Камень", "Камень", "#b9c5d9", "Плотные серые породы. Базовый строительный материал.", R::stone, true},
    {"Железный слиток", "Жел. слиток", "#e8eef8", "Продукт плавки железной руды. Цель первого вертикального среза.",
     R::iron_ingot, false},
    {"Медный слиток", "Мед. слиток", "#ffb25c", "Продукт плавки медной руды. Пригодится для электроники.",
     R::copper_ingot, false},
    {"Грунт", "Грунт", "#c99a6b",
     "Плодородный слой почвы. Добывается копанием травы и земли; из него ставят блоки грунта.", R::soil, true},
    {"Железная пластина", "Пластина", "#9cc9ff",
     "Прокатанный железный слиток. Идёт на ленты, корпуса машин, шестерни и схемы.", R::iron_plate, false},
    {"Медный провод", "Провод", "#ffd166", "Тонкая медная проволока. Нужна для электронных схем.", R::copper_wire,
     false},
    {"Шестерня", "Шестерня", "#d6a35c", "Фрезерованная шестерня. Привод для автобура «Крот».", R::gear, false},
    {"Электронная схема", "Схема", "#67e8a2", "Пластина с проводами. Блок управления складского контейнера «Ковчег».",
     R::circuit, false},
};

// The fourth column is the stock of a start deposit, and kStartDeposits below repeats it row by
// row: 4 for iron and stone, 3 for copper, 5 for coal. Change both together.
constexpr OreDef kOres[] = {
    {"Железная руда", "#ff8f6b", 1.05f, 4, 4, 6, OreKind::iron_ore},
    {"Медная руда", "#3ddccb", 0.95f, 3, 3, 5, OreKind::copper_ore},
    {"Уголь", "#a99bff", 0.92f, 5, 3, 5, OreKind::coal},
    {"Камень", "#b9c5d9", 1.08f, 4, 4, 6, OreKind::stone},
};

// clang-format off
constexpr StartDeposit kStartDeposits[] = {
    {"iron-a", -3.9f, -4.4f, 4, OreKind::iron_ore},
    {"stone-a", 3.9f, -4.6f, 4, OreKind::stone},
    {"copper-a", -5.6f, -7.6f, 3, OreKind::copper_ore},
    {"coal-a", 5.9f, -7.7f, 5, OreKind::coal},
    {"stone-b", -2.6f, -10.0f, 4, OreKind::stone},
    {"iron-b", 2.0f, -9.8f, 4, OreKind::iron_ore},
};
// clang-format on

constexpr WildDeposit kWildDeposits[] = {
    {"wild-iron-1", 0.55f, 14, OreKind::iron_ore},
    {"wild-copper-1", 2.1f, 10, OreKind::copper_ore},
    {"wild-coal-1", 3.75f, 12, OreKind::coal},
    {"wild-stone-1", 5.15f, 16, OreKind::stone},
};

// The time is the base cycle. With thermal_processing it becomes 4.2 * 0.8 = 3.36 s, the figure
// quoted in the technology's text. Power has no column because both recipes share
// smelter_def::kDemandKw.
constexpr SmelterRecipe kSmelterRecipes[] = {
    {"Плавка железа", 4.2f, R::iron_ore, R::iron_ingot, RecipeId::iron},
    {"Плавка меди", 4.2f, R::copper_ore, R::copper_ingot, RecipeId::copper},
};

// The input lists are named arrays because a recipe keeps only a span over them; they must outlive
// the table, which static storage guarantees.
constexpr RecipeInput kPlateInputs[] = {{R::iron_ingot, 1}};
constexpr RecipeInput kWireInputs[] = {{R::copper_ingot, 1}};
constexpr RecipeInput kGearInputs[] = {{R::iron_plate, 2}};
constexpr RecipeInput kCircuitInputs[] = {{R::iron_plate, 1}, {R::copper_wire, 2}};

// The number after the inputs is the output of one cycle, followed by seconds and kW. One iron
// ingot gives 2 plates, so a gear (2 plates) comes to one iron ingot, and a circuit (1 plate, 2
// wires) to half an iron ingot and one copper ingot.
constexpr AssemblyRecipe kAssemblyRecipes[] = {
    {"Прокат пластины", kPlateInputs, 2, 2.0f, 2.0f, R::iron_plate, AssemblyRecipeId::iron_plate},
    {"Волочение провода", kWireInputs, 2, 1.8f, 2.0f, R::copper_wire, AssemblyRecipeId::copper_wire},
    {"Фрезеровка шестерни", kGearInputs, 1, 3.0f, 3.0f, R::gear, AssemblyRecipeId::gear},
    {"Сборка схемы", kCircuitInputs, 1, 4.0f, 3.0f, R::circuit, AssemblyRecipeId::circuit},
};

// Builds a cost at compile time. Counts are added, so a resource listed twice sums up, and
// resources left out keep the count of a default Inventory.
constexpr Inventory cost_of(std::initializer_list<std::pair<ResourceId, u32>> pairs) {
  Inventory inv;
  for (const auto& [r, n] : pairs) inv[r] += n;
  return inv;
}

// Rows carry no BuildingType, so their order must be kept in step with the enum by hand; only
// their number is checked below. The descriptions quote values from content.h, such as the 18 m
// grid radius, the 7 m vein reach and the 96 units of storage, so a changed constant needs its
// text changed too.
constexpr BuildingDef kBuildings[] = {
    {"Угольный генератор", "«Искра»",
     "Сжигает уголь и питает машины в радиусе 18 м. Встроенный накопитель сглаживает пики нагрузки.",
     cost_of({{R::iron_ore, 1}, {R::copper_ore, 2}, {R::stone, 3}}), 1.45f},
    {"Плавильная печь", "«Гефест»",
     "Плавит руду в слитки. Требует 4 кВт из энергосети. Железная руда обрабатывается первой.",
     cost_of({{R::iron_ore, 2}, {R::stone, 3}}), 1.55f},
    {"Сборочный станок", "«Молот»",
     "Делает пластины, провода, шестерни и схемы из слитков. Рецепт выбирается клавишей G; требует 2–3 кВт.",
     cost_of({{R::stone, 2}, {R::iron_ingot, 2}}), 1.2f},
    {"Автобур", "«Крот»",
     "Сам добывает ближайшую свободную жилу в радиусе 7 м и складывает руду в буфер на 8 единиц. Требует 2 кВт.",
     cost_of({{R::copper_ingot, 1}, {R::iron_plate, 2}, {R::gear, 1}}), 0.9f},
    {"Складской контейнер", "«Ковчег»",
     "Принимает любые ресурсы с лент и хранит до 96 единиц. Забирать вручную: F — всё, Shift+F — половина.",
     cost_of({{R::stone, 1}, {R::iron_plate, 2}, {R::circuit, 1}}), 0.9f},
    {"Исследовательская лаборатория", "«Эврика»",
     "Исследует выбранную технологию: 1.0 очк/с при 1.0 кВт. Несколько лабораторий складывают скорость; без питания прогресс замирает, но не теряется.",
     cost_of({{R::iron_plate, 2}, {R::copper_wire, 2}, {R::circuit, 1}}), 1.1f},
    {"Космодром", "«Заря»",
     "Собирает носитель и спутник «Заря-1» из компонентов M3. F — запуск; 40 с при 3.0 кВт. Открывается технологией «Космонавтика».",
     cost_of({{R::stone, 4}, {R::iron_plate, 5}, {R::copper_wire, 2}, {R::gear, 2}, {R::circuit, 2}}), 1.5f},
};

using T = TechId;
// Prerequisite lists that the technology rows view through spans. cosmonautics is the one
// technology here with two prerequisites.
constexpr TechId kAfterThermal[] = {T::thermal_processing};
constexpr TechId kAfterRobotics[] = {T::assembly_robotics};
constexpr TechId kAfterCircuits[] = {T::printed_circuits};
constexpr TechId kAfterStorageAndTelemetry[] = {T::power_storage, T::telemetry};

// Every prerequisite has a lower code than the technology that needs it, so the first n rows
// always form a set that could have been researched; complete_techs in demo.cpp builds on this.
// The effects themselves are the factors in tech_effect, and the texts here only quote them. The
// last number is a panel column, not a depth: telemetry shares column 2 with its own prerequisite,
// printed_circuits.
constexpr TechDef kTechs[] = {
    {"Термообработка",
     {},
     "Печь: цикл плавки −20 % (4.2 → 3.36 с)",
     "Закалка и точный нагрев сокращают цикл плавки на 20 %: 4.2 → 3.36 с без роста мощности.",
     20,
     T::thermal_processing,
     0},
    {"Глубокое бурение",
     {},
     "Автобур: цикл добычи −20 % (1.0 → 0.8 с)",
     "Буровые головки нового сплава ускоряют автобур на 20 %: цикл 1.0 → 0.8 с; радиус 7 м не меняется.",
     30,
     T::deep_drilling,
     0},
    {"Роботизированная сборка", kAfterThermal, "Станок: длительность рецептов −20 %",
     "Манипуляторы и быстрая переналадка сокращают длительность всех рецептов станка на 20 %.", 40,
     T::assembly_robotics, 1},
    {"Импульсные накопители", kAfterThermal, "Генератор: буфер +50 % (24 → 36 кДж)",
     "Импульсные конденсаторы увеличивают буфер каждого генератора в 1.5 раза: 24 → 36 кДж.", 40, T::power_storage, 1},
    {"Печатные платы", kAfterRobotics, "Станок: «Сборка схемы» даёт 2 схемы вместо 1",
     "Серийная печать плат: «Сборка схемы» даёт 2 схемы вместо 1 при тех же ингредиентах.", 50, T::printed_circuits, 2},
    {"Телеметрия", kAfterCircuits, "Лаборатории: +50 % очков (1.0 → 1.5 очк/с)",
     "Параллельные эксперименты повышают вклад лабораторий на 50 %: 1.0 → 1.5 очк/с.", 50, T::telemetry, 2},
    {"Космонавтика", kAfterStorageAndTelemetry, "Открывает Космодром «Заря» и цель «Первый спутник»",
     "Носитель «Заря-1» и стартовый комплекс: открывает Космодром «Заря» и цель «Первый спутник».", 80, T::cosmonautics,
     3},
};

// The generator and the smelter together cost 6 stone, 3 iron ore and 2 copper ore. These needs
// cover both and leave one iron ore over for the first ingot.
constexpr ObjectiveRequirement kGatherNeeds[] = {
    {"Камень", 6, R::stone}, {"Железная руда", 4, R::iron_ore}, {"Медная руда", 2, R::copper_ore}};

// Only the gathering step lists counted needs; the empty braces give the other steps an empty
// span. The ids are also stored in GameState::completed_objectives, so they serve as keys and not
// just as labels.
constexpr ObjectiveDef kObjectives[] = {
    {"gather", "Подготовьте первое сырьё",
     "Ищите цветные рудные кластеры вокруг площадки. Подойдите вплотную и удерживайте F.", kGatherNeeds},
    {"generator",
     "Постройте угольный генератор",
     "Нажмите 1, наведите голограмму на ровное место и подтвердите: Enter или ЛКМ.",
     {}},
    {"fuel", "Заправьте генератор углём", "Подойдите к генератору, нажмите F и загрузите уголь из инвентаря.", {}},
    {"smelter",
     "Постройте плавильную печь в зоне сети",
     "Нажмите 2. Печь должна стоять не дальше 18 м от генератора — голограмма станет зелёной.",
     {}},
    {"ingot",
     "Выплавите первый железный слиток",
     "Загрузите железную руду в печь (F). После плавки заберите слиток (F).",
     {}},
};

// Four items at a gap of 0.25 take up exactly one tile, so the capacity and the gap must change
// together, along with the description that quotes them.
constexpr ConveyorDef kConveyor = {
    "Конвейер",
    "«Ручей»",
    "Двигает предметы на одну клетку в секунду в заданном направлении. До 4 предметов, зазор 0,25. Только прямо.",
    cost_of({{R::iron_plate, 1}}),
    1.0f,
    4,
    0.25f};

// The last two numbers are cargo units and battery kJ. The battery repeats rover::kFullBatteryKj
// in rover.h, so the two must stay equal.
constexpr RoverDef kRover = {
    "Ровер «Странник»",
    cost_of({{R::stone, 2}, {R::iron_plate, 5}, {R::copper_wire, 4}, {R::gear, 2}, {R::circuit, 2}}), 60, 36.0f};

// Row n of every table describes code n.
static_assert([] {
  // Compares each row's own code with its position, so a swapped or misplaced row stops the build
  // instead of returning another row's data.
  for (std::size_t i = 0; i < std::size(kItems); ++i)
    if (idx(kItems[i].id) != i) return false;
  for (std::size_t i = 0; i < std::size(kOres); ++i)
    if (idx(kOres[i].kind) != i) return false;
  for (std::size_t i = 0; i < std::size(kSmelterRecipes); ++i)
    if (idx(kSmelterRecipes[i].id) != i) return false;
  for (std::size_t i = 0; i < std::size(kAssemblyRecipes); ++i)
    if (idx(kAssemblyRecipes[i].id) != i) return false;
  for (std::size_t i = 0; i < std::size(kTechs); ++i)
    if (idx(kTechs[i].id) != i) return false;
  return true;
}());
// These counts cover items, ores, buildings and technologies. A new smelter or assembly recipe
// code needs its row added in the same change.
static_assert(std::size(kItems) == kResourceCount && std::size(kOres) == kOreCount &&
              std::size(kBuildings) == kBuildingTypeCount && std::size(kTechs) == kTechCount);

}  // namespace

// The lookups index directly, so the argument must be one of the enum's codes; a number cast from
// outside needs its range checked first.
const ItemDef& item_def(ResourceId id) { return kItems[idx(id)]; }
const OreDef& ore_def(OreKind kind) { return kOres[idx(kind)]; }
const SmelterRecipe& smelter_recipe(RecipeId id) { return kSmelterRecipes[idx(id)]; }
const AssemblyRecipe& assembly_recipe(AssemblyRecipeId id) { return kAssemblyRecipes[idx(id)]; }
const BuildingDef& building_def(BuildingType kind) { return kBuildings[idx(kind)]; }
const TechDef& tech_def(TechId id) { return kTechs[idx(id)]; }

// These expose whole tables for iteration. Deposits and objectives have no enum code, so their
// position is only list order.
std::span<const ItemDef> item_table() { return kItems; }
std::span<const OreDef> ore_table() { return kOres; }
std::span<const StartDeposit> start_deposits() { return kStartDeposits; }
std::span<const WildDeposit> wild_deposits() { return kWildDeposits; }
std::span<const SmelterRecipe> smelter_recipes() { return kSmelterRecipes; }
std::span<const AssemblyRecipe> assembly_recipes() { return kAssemblyRecipes; }
std::span<const BuildingDef> building_table() { return kBuildings; }
std::span<const TechDef> tech_table() { return kTechs; }
std::span<const ObjectiveDef> objective_table() { return kObjectives; }
const ConveyorDef& conveyor_def() { return kConveyor; }
const RoverDef& rover_def() { return kRover; }

}  // namespace korvan

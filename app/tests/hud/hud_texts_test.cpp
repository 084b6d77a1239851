// The HUD's texts after a run of the HUD updates: the clock and its forecast, the frame line, the
// objectives, grid, automation and storage lines, the backpack, the prompt, the save line, the rover
// lines, and the hint bar and crosshair hint for every tool and ghost.
#include "hud/hud_texts.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/demo.h"
#include "engine/status_texts.h"
#include "hud/hint_texts.h"
#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;
using K = HudTextKind;

constexpr ui::Color kDay = ui::rgba(1.0f, 0.824f, 0.49f);
// Used for both dusk and dawn.
constexpr ui::Color kDusk = ui::rgba(1.0f, 0.698f, 0.361f);
constexpr ui::Color kNight = ui::rgba(0.576f, 0.773f, 0.992f);

// One game day lasts 300 s and starts at 06:00, so a second is 4.8 clock minutes: 230 s is 1104
// minutes, or 18:24 later, which reads 00:24. The forecast counts real seconds to the next phase,
// with limits at 195, 210, 255 and 300 s.
TEST(HudTexts, DayClockAndForecast) {
  struct Case {
    float time;
    std::string clock;
    ui::Color color;
    std::string forecast;
  };
  // Clock and forecast both round down. At 194.9 s the clock has passed 935.52 minutes and shows
  // 21:35, and the remaining 0.1 s reads as 00:00 while the day colour still holds. At 195.0 s the
  // phase, the colour and the forecast change together.
  const Case cases[] = {
      {0.0f, "ДЕНЬ · 06:00", kDay, "ЯСНО · ДО ЗАКАТА 03:15"},
      {194.9f, "ДЕНЬ · 21:35", kDay, "ЯСНО · ДО ЗАКАТА 00:00"},
      {195.0f, "СУМЕРКИ · 21:36", kDusk, "ЯСНО · ДО НОЧИ 00:15"},
      {230.0f, "НОЧЬ · 00:24", kNight, "ЯСНО · ДО РАССВЕТА 00:25"},
      {299.5f, "РАССВЕТ · 05:57", kDusk, "ЯСНО · ДО ДНЯ 00:00"},
      {300.0f, "ДЕНЬ · 06:00", kDay, "ЯСНО · ДО ЗАКАТА 03:15"},  // the next day
      {494.9f, "ДЕНЬ · 21:35", kDay, "ЯСНО · ДО ЗАКАТА 00:00"},
  };
  HudShell h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    h.state().time = c.time;
    h.hud_frame();
    EXPECT_EQ(h.shown(hud_text(K::DayClock)), c.clock);
    EXPECT_EQ(h.color(hud_text(K::DayClock)), c.color);
    EXPECT_EQ(h.shown(hud_text(K::DayForecast)), c.forecast);
    EXPECT_EQ(h.color(hud_text(K::DayForecast)), TEXT_SOFT);
  }
}

TEST(HudTexts, ABrokenGameTimeReadsAsTheStartOfTheDay) {
  HudShell h;
  // The three values cover a negative, an undefined and an endless time. Wrapping -5 round the day
  // would give 295 s, which is dawn, so the expected text shows that it is taken as 0 instead.
  for (float t : {-5.0f, std::nanf(""), INFINITY}) {
    h.state().time = t;
    h.hud_frame();
    EXPECT_EQ(h.shown(hud_text(K::DayForecast)), "ЯСНО · ДО ЗАКАТА 03:15") << t;
    EXPECT_EQ(h.color(hud_text(K::DayClock)), kDay) << t;
  }
}

// The expedition time is minutes and seconds without hours: 3725 s is 62 × 60 + 5, so 62:05.
// Fractions are dropped, as 59.99 s shows, and a negative time reads as zero.
TEST(HudTexts, FrameLineCountsMinutesPastAnHour) {
  struct Case {
    float fps, frame_ms, time;
    std::string text;
    ui::Color color;
  };
  // The colour is chosen from the unrounded rate. Both 55.0 and 54.9 print as 55, but the second
  // is already below the limit and turns to WARN. The next limit is just as strict: 35.0 is WARN
  // and 34.4 is ERROR.
  const Case cases[] = {
      {60.0f, 16.66f, 3725.0f, "FPS 60 · кадр 16.7 мс · T+ 62:05", TEXT_DIM},
      {55.0f, 18.2f, 59.99f, "FPS 55 · кадр 18.2 мс · T+ 00:59", TEXT_DIM},
      {54.9f, 18.2f, 60.0f, "FPS 55 · кадр 18.2 мс · T+ 01:00", WARN},
      {35.0f, 28.6f, 0.0f, "FPS 35 · кадр 28.6 мс · T+ 00:00", WARN},
      {34.4f, 29.0f, -3.0f, "FPS 34 · кадр 29.0 мс · T+ 00:00", ERROR},
  };
  HudShell h;
  for (const Case& c : cases) {
    h.res<FrameStats>().fps = c.fps;
    h.res<FrameStats>().frame_ms = c.frame_ms;
    h.state().time = c.time;
    h.hud_frame();
    EXPECT_EQ(h.shown(hud_text(K::FpsClock)), c.text);
    EXPECT_EQ(h.color(hud_text(K::FpsClock)), c.color) << c.text;
  }
}

TEST(HudTexts, ANewGame) {
  HudShell h;
  h.hud_frame();
  struct Case {
    HudText marker;
    std::string text;
    ui::Color color;
  };
  // These are the values shown when nothing is built, gathered or saved, so counts and limits read
  // zero without a division going wrong. A line may be empty and still have a colour to check, as
  // the storage contents do. The first objective has its hint filled in, while the second one's
  // stays empty until its turn.
  const Case cases[] = {
      {hud_text(K::GridState), "НЕ ПОДКЛЮЧЕНА", TEXT_DIM},
      {hud_text(K::GridOutput), "0.0 кВт", TEXT_DIM},
      {hud_text(K::GridLoad), "0.0 кВт", TEXT_DIM},
      {hud_text(K::GridBuffer), "0.0 / 0 кДж", TEXT},
      {hud_text(K::GridFuel), "0 / 0 ед.", TEXT_DIM},
      {hud_text(K::GridConsumers), "Печи 0/0 · Станки 0/0 · Буры 0/0", TEXT_SOFT},
      {hud_text(K::GridLabs), "0/0", TEXT_SOFT},
      {hud_text(K::AutoDrills), "0 подкл. · 0 активны", TEXT_SOFT},
      {hud_text(K::AutoMachines), "0 подкл. · 0 активны", TEXT_SOFT},
      {hud_text(K::AutoConveyors), "0 · предметов: 0", TEXT_SOFT},
      {hud_text(K::AutoStorage), "не построен", TEXT_DIM},
      {hud_text(K::StorageContents), "", GOLD},
      {hud_text(K::ObjectiveCount), "0 / 5", WARN},
      {hud_text(K::ObjectiveTitle, 0), "Подготовьте первое сырьё", TEXT},
      {hud_text(K::ObjectiveTitle, 1), "Постройте угольный генератор", TEXT_SOFT},
      {hud_text(K::ObjectiveHint, 0),
       "Ищите цветные рудные кластеры вокруг площадки. Подойдите вплотную и удерживайте F.", TEXT_SOFT},
      {hud_text(K::ObjectiveHint, 1), "", TEXT_SOFT},
      {requirement_text(0, 0), "Камень 0/6", TEXT},
      {requirement_text(0, 1), "Железо 0/4", TEXT},
      {requirement_text(0, 2), "Медь 0/2", TEXT},
      {hud_text(K::BackpackTotal), "0 ед.", TEXT_SOFT},
      {backpack_count_text(ResourceId::coal), "0", TEXT_DIM},
      {hud_text(K::SaveState), "Автосохранение каждые 5 с", TEXT_DIM},
      {hud_text(K::OverlayStats), "Время экспедиции 00:00 · добыто 0 ед. · выплавлено 0 слитков · построек 0",
       TEXT_SOFT},
      {hud_text(K::BuildHint), std::string(kKeyLegend), TEXT_SOFT},
      {hud_text(K::RoverCraftHint),
       "B — СОБРАТЬ РОВЕР «СТРАННИК» · 5 пластин · 2 шестерни · 4 провода · 2 схемы · 2 камня", WARN},
      {hud_text(K::PromptKey), "F", INK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.shown(c.marker), c.text);
    EXPECT_EQ(h.color(c.marker), c.color) << c.text;
  }
}

TEST(HudTexts, GatheringMeetsRequirementsOneByOne) {
  HudShell h;
  h.state().stats.gathered[ResourceId::iron_ore] = 4;
  h.state().stats.gathered[ResourceId::stone] = 2;
  // The gathered statistics and the backpack are separate stores, and both are filled here. The
  // requirement lines and the backpack lines can then be checked in the same frame.
  h.state().inventory[ResourceId::iron_ore] = 4;
  h.state().inventory[ResourceId::stone] = 2;
  h.hud_frame();
  EXPECT_EQ(h.shown(requirement_text(0, 0)), "Камень 2/6");
  EXPECT_EQ(h.color(requirement_text(0, 0)), TEXT);
  // Iron meets its requirement at exactly 4 of 4 and turns to SUCCESS, while stone at 2 of 6 keeps
  // the plain text colour, so one finished item does not finish its neighbours.
  EXPECT_EQ(h.shown(requirement_text(0, 1)), "Железо 4/4");
  EXPECT_EQ(h.color(requirement_text(0, 1)), SUCCESS);
  EXPECT_EQ(h.shown(backpack_count_text(ResourceId::iron_ore)), "4");
  EXPECT_EQ(h.color(backpack_count_text(ResourceId::iron_ore)), TEXT);
  // The total adds up the kinds: 4 iron ore and 2 stone.
  EXPECT_EQ(h.shown(hud_text(K::BackpackTotal)), "6 ед.");
}

TEST(HudTexts, AllObjectivesComplete) {
  HudShell h;
  // The demo state replaces everything, so the time and the statistics must be set after it.
  h.state() = create_research_demo(h.state().seed);
  h.state().time = 125.4f;
  // The summary line adds these up: 6 + 4 + 7 gives 17 gathered, and the 3 ingots and 2 plates
  // below give 5 produced. The time of 125.4 s reads 02:05.
  h.state().stats.gathered = inventory_of({{ResourceId::stone, 6}, {ResourceId::iron_ore, 4}, {ResourceId::coal, 7}});
  h.state().stats.produced = inventory_of({{ResourceId::iron_ingot, 3}, {ResourceId::iron_plate, 2}});
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::ObjectiveCount)), "5 / 5");
  EXPECT_EQ(h.color(hud_text(K::ObjectiveCount)), SUCCESS);
  // A finished stage drops its hint and its title goes back to the soft colour.
  for (u32 i = 0; i < 5; ++i) {
    EXPECT_EQ(h.color(hud_text(K::ObjectiveTitle, i)), TEXT_SOFT) << i;
    EXPECT_EQ(h.shown(hud_text(K::ObjectiveHint, i)), "") << i;
  }
  EXPECT_EQ(h.shown(hud_text(K::OverlayStats)),
            "Время экспедиции 02:05 · добыто 17 ед. · выплавлено 5 слитков · построек 4");
}

TEST(HudTexts, PowerGridLines) {
  struct Case {
    std::string name;
    u32 fuel;
    float burn, output_kw, battery;
    float smelter_power;  // < 0: no working smelter
    std::string state;
    ui::Color state_color;
    std::string output, load, consumers;
    ui::Color consumers_color;
  };
  // The state line depends on a few values in turn. With no fuel, fire or charge it waits for
  // fuel; fuel that is not yet burning reads as ignition; burning reads as online. With charge
  // alone, the line tells an idle grid from a loaded one. The smelter's load stays at 4.0 kW even
  // with half the power, and the shortage shows in the consumers' colour instead.
  const Case cases[] = {
      {"cold", 0, 0, 0, 0, -1, "ОЖИДАЕТ ТОПЛИВО", WARN, "0.0 кВт", "0.0 кВт", "Печи 0/0 · Станки 0/0 · Буры 0/0",
       TEXT_SOFT},
      {"fuelled", 3, 0, 0, 0, -1, "РОЗЖИГ…", WARN, "0.0 кВт", "0.0 кВт", "Печи 0/0 · Станки 0/0 · Буры 0/0", TEXT_SOFT},
      {"burning", 3, 20, 6, 12, -1, "ОНЛАЙН · ГОРЕНИЕ", SUCCESS, "6.0 кВт", "0.0 кВт",
       "Печи 0/0 · Станки 0/0 · Буры 0/0", TEXT_SOFT},
      {"charged, idle", 0, 0, 0, 12, -1, "ОНЛАЙН · СЕТЬ ГОТОВА", SUCCESS, "0.0 кВт", "0.0 кВт",
       "Печи 0/0 · Станки 0/0 · Буры 0/0", TEXT_SOFT},
      {"charged, smelting", 0, 0, 0, 12, 1, "ОНЛАЙН · ПОД НАГРУЗКОЙ", SUCCESS, "0.0 кВт", "4.0 кВт",
       "Печи 1/1 · Станки 0/0 · Буры 0/0", TEXT},
      {"charged, short", 0, 0, 0, 12, 0.5f, "ОНЛАЙН · ПОД НАГРУЗКОЙ", SUCCESS, "0.0 кВт", "4.0 кВт",
       "Печи 1/1 · Станки 0/0 · Буры 0/0", WARN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudShell h;
    BuildingState g;
    g.id = "b1";
    g.kind = BuildingType::generator;
    g.x = 20;
    g.connected = true;
    g.fuel = c.fuel;
    g.burn_kj = c.burn;
    g.output_kw = c.output_kw;
    g.battery_kj = c.battery;
    h.state().buildings = {g};
    if (c.smelter_power >= 0) {
      BuildingState smelter = g;
      // Copying the generator keeps its place and its connection to the grid. Fuel, burn, output
      // and charge are then cleared, or the copy would bring the generator's energy values into a
      // building that should only consume.
      smelter.id = "b2";
      smelter.kind = BuildingType::smelter;
      smelter.fuel = 0;
      smelter.burn_kj = smelter.output_kw = smelter.battery_kj = 0;
      // The recipe is what makes the smelter count as working.
      smelter.active_recipe = RecipeId::iron;
      smelter.power_fraction = c.smelter_power;
      h.state().buildings.push_back(smelter);
    }
    h.hud_frame();
    EXPECT_EQ(h.shown(hud_text(K::GridState)), c.state);
    EXPECT_EQ(h.color(hud_text(K::GridState)), c.state_color);
    EXPECT_EQ(h.shown(hud_text(K::GridOutput)), c.output);
    EXPECT_EQ(h.shown(hud_text(K::GridLoad)), c.load);
    // A load of zero is dimmed; any other load in the table is drawn as normal text.
    EXPECT_EQ(h.color(hud_text(K::GridLoad)), c.load == "0.0 кВт" ? TEXT_DIM : TEXT);
    EXPECT_EQ(h.shown(hud_text(K::GridConsumers)), c.consumers);
    EXPECT_EQ(h.color(hud_text(K::GridConsumers)), c.consumers_color);
    // The table does not repeat the buffer and fuel lines, because they follow from its inputs: a
    // capacity of 24 kJ and 10 units of fuel for the one generator, with a suffix while it burns.
    EXPECT_EQ(h.shown(hud_text(K::GridBuffer)), fmt::format("{:.1f} / 24 кДж", c.battery));
    EXPECT_EQ(h.shown(hud_text(K::GridFuel)), fmt::format("{} / 10 ед.{}", c.fuel, c.burn > 0 ? " · горит" : ""));
  }
}

// The first number counts labs on the grid and the second those at work. Connected but idle labs
// are marked in WARN. Choosing a technology puts both to work at once, and the colour returns to
// normal.
TEST(HudTexts, LabsOnTheGrid) {
  HudShell h;
  h.state() = create_research_demo(h.state().seed);
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::GridLabs)), "2/0") << "two labs on the grid, nothing researched";
  EXPECT_EQ(h.color(hud_text(K::GridLabs)), WARN);
  h.state().research.current = TechId::telemetry;
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::GridLabs)), "2/2");
  EXPECT_EQ(h.color(hud_text(K::GridLabs)), TEXT);
}

// A storage keeps its contents in the output inventory. The id is moved in, and x is left to the
// caller so that several storages can stand apart.
BuildingState storage_with(std::string id, Inventory contents, float x) {
  BuildingState b;
  b.id = std::move(id);
  b.kind = BuildingType::storage;
  b.x = x;
  b.z = 30;
  b.output = contents;
  return b;
}

TEST(HudTexts, StorageLinesListThreeStacksAndMarkTheRest) {
  struct Case {
    std::vector<Inventory> storages;
    std::string summary, contents;
  };
  // Each storage holds 96 units, so two give 192, and 7 + 5 units make 12. Stacks are counted per
  // storage, not per resource: coal lies in both and counts twice, which gives 4. Three stacks fit
  // on the line, and the ellipsis appears from the fourth on.
  const Case cases[] = {
      {{inventory_of({{ResourceId::coal, 2}, {ResourceId::stone, 5}, {ResourceId::gear, 1}})},
       "8/96 ед. · 3 вид.",
       "Уголь ×2 · Камень ×5 · Шестерня ×1"},
      {{inventory_of({{ResourceId::coal, 2}, {ResourceId::stone, 5}}),
        inventory_of({{ResourceId::coal, 4}, {ResourceId::circuit, 1}})},
       "12/192 ед. · 4 вид.",
       "Уголь ×2 · Камень ×5 · Уголь ×4 · …"},
      {{Inventory{}}, "0/96 ед. · 0 вид.", ""},
  };
  for (const Case& c : cases) {
    HudShell h;
    int n = 30;
    for (const Inventory& inv : c.storages) {
      // The counter serves as both id and x position, so two storages in one row of the table
      // share neither.
      h.state().buildings.push_back(storage_with(std::string("b").append(std::to_string(n)), inv, float(n)));
      ++n;
    }
    h.hud_frame();
    EXPECT_EQ(h.shown(hud_text(K::AutoStorage)), c.summary);
    EXPECT_EQ(h.shown(hud_text(K::StorageContents)), c.contents);
    EXPECT_EQ(h.color(hud_text(K::AutoStorage)), c.contents.empty() ? TEXT_MUTED : GOLD);
  }
}

TEST(HudTexts, SaveLine) {
  HudShell h;
  SaveStatus& save = h.res<SaveStatus>();
  save.last_saved = "06:12:09";
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::SaveState)), "· Сохранено · 06:12:09") << "the dot glyph the font has";
  EXPECT_EQ(h.color(hud_text(K::SaveState)), TEXT_MUTED);
  // The time of the last save is still set, so this also shows that an error takes precedence over
  // it.
  save.last_error = "диск переполнен";
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::SaveState)), "Ошибка сохранения: диск переполнен");
  EXPECT_EQ(h.color(hud_text(K::SaveState)), ERROR);
}

TEST(HudTexts, PromptLines) {
  HudShell h;
  GameState& s = h.state();
  // Half a unit from the first ore node is close enough for its prompt to appear.
  const ResourceNodeState& node = s.nodes.front();
  s.player.x = node.x + 0.5f;
  s.player.z = node.z;
  h.hud_frame();
  // The expected lines come from the game's own prompt function, so this test covers how the HUD
  // passes them on and not their wording. The detail is left blank when it would repeat the
  // action.
  const std::optional<InteractionPrompt> p = interaction_prompt(s);
  ASSERT_TRUE(p);
  EXPECT_EQ(h.shown(hud_text(K::PromptAction)), font_safe_text(p->text));
  EXPECT_EQ(h.shown(hud_text(K::PromptDetail)), p->detail == p->text ? "" : font_safe_text(p->detail));
  EXPECT_EQ(h.color(hud_text(K::PromptAction)), TEXT);
  // Walking away leaves the hidden prompt's lines as they were.
  s.player.x += 50;
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::PromptAction)), font_safe_text(p->text));
}

TEST(HudTexts, RoverLines) {
  struct Case {
    std::string name;
    std::optional<VehicleState> rover;
    float player_x;
    std::string craft, help, speed, charge, cargo;
    ui::Color craft_color, help_color;
  };
  VehicleState parked;
  parked.x = 2;
  parked.battery_kj = 20;
  parked.cargo[ResourceId::iron_ore] = 5;
  parked.lights_on = true;
  // Copied from the parked rover, so the place and the switched-on lights carry over, while
  // charge, cargo and speed are replaced.
  VehicleState drained = parked;
  drained.battery_kj = 0;
  drained.cargo = inventory_of({{ResourceId::coal, 61}});
  drained.speed = -1.3f;
  // The rover stands at x = 2, so a player at 0 is 2 away and may get in, while one at -2 is 4
  // away and sees the status line. The drained rover's lights are still switched on, but its help
  // line leaves them out. Its speed of -1.3 is shown without the sign, and 61 of 60 units counts
  // as full. Having no rover gives the same emergency help as an empty battery.
  const Case cases[] = {
      {"no rover", std::nullopt, 0,
       "B — СОБРАТЬ РОВЕР «СТРАННИК» · 5 пластин · 2 шестерни · 4 провода · 2 схемы · 2 камня",
       "АВАРИЙНЫЙ РЕЖИМ 2.5 м/с · W/S — газ/назад · A/D — руль · Space — тормоз · F — бур · H — фары · V — выйти",
       "0.0 м/с", "0.0 / 36 кДж", "0 / 60", WARN, WARN},
      {"parked beside the player", parked, 0, "V — СЕСТЬ · ЗАРЯД 20.0/36 кДж · ОТСЕК 5/60 · F — разгрузить",
       "ФАРЫ ВКЛ · W/S — газ/назад · A/D — руль · Space — тормоз · F — бур · H — фары · V — выйти", "0.0 м/с",
       "20.0 / 36 кДж", "5 / 60", TEXT, TEXT_SOFT},
      {"drained and full, out of reach", drained, -2,
       "РОВЕР «СТРАННИК» · ЗАРЯД 0.0/36 кДж · ОТСЕК 61/60 · F — разгрузить · АВАРИЙНЫЙ РЕЖИМ",
       "АВАРИЙНЫЙ РЕЖИМ 2.5 м/с · ОТСЕК ПОЛОН — вернитесь на базу · W/S — газ/назад · A/D — руль · Space — тормоз · "
       "F — бур · H — фары · V — выйти",
       "1.3 м/с", "0.0 / 36 кДж", "61 / 60", WARN, WARN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudShell h;
    GameState& s = h.state();
    s.buildings.clear();  // no generator: no charging
    s.vehicle = c.rover;
    s.player.x = c.player_x;
    s.player.z = 0;
    h.hud_frame();
    EXPECT_EQ(h.shown(hud_text(K::RoverCraftHint)), c.craft);
    EXPECT_EQ(h.color(hud_text(K::RoverCraftHint)), c.craft_color);
    EXPECT_EQ(h.shown(hud_text(K::RoverHelp)), c.help);
    EXPECT_EQ(h.color(hud_text(K::RoverHelp)), c.help_color);
    EXPECT_EQ(h.shown(hud_text(K::RoverSpeed)), c.speed);
    EXPECT_EQ(h.shown(hud_text(K::RoverCharge)), c.charge);
    EXPECT_EQ(h.shown(hud_text(K::RoverCargo)), c.cargo);
  }
}

TEST(HudTexts, RoverMeterColours) {
  HudShell h;
  GameState& s = h.state();
  s.vehicle = VehicleState{};
  s.vehicle->x = 30;
  // The limit is a fifth of the 36 kJ battery, 7.2 kJ, and this value sits right on it. It still
  // has the normal colour; 7.19 further down turns to ERROR.
  s.vehicle->battery_kj = 7.2f;
  // Just past the dead band for reversing: -0.06 is drawn as reverse, while -0.05 below counts as
  // standing still.
  s.vehicle->speed = -0.06f;
  // Cargo turns GOLD when it reaches the limit of 60, not only beyond it.
  s.vehicle->cargo[ResourceId::stone] = 60;
  h.hud_frame();
  EXPECT_EQ(h.color(hud_text(K::RoverSpeed)), WARN) << "reversing";
  EXPECT_EQ(h.color(hud_text(K::RoverCharge)), TEXT);
  EXPECT_EQ(h.color(hud_text(K::RoverCargo)), GOLD);
  s.vehicle->battery_kj = 7.19f;
  s.vehicle->speed = -0.05f;
  h.hud_frame();
  EXPECT_EQ(h.color(hud_text(K::RoverSpeed)), TEXT);
  EXPECT_EQ(h.color(hud_text(K::RoverCharge)), ERROR);
  // Seated, the craft hint is left as it was and empty.
  s.vehicle->occupied = true;
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::RoverCraftHint)), "");
}

// ---- hints

struct Tools {
  // The four resources the hints are built from, kept together so that a table row can set them in
  // one go. The helpers below fill the selection and the ghost that belongs to the tool and leave
  // the other ghosts at their defaults.
  Selection selection;
  GhostInfo ghost;
  BlockGhost block;
  ConveyorGhost conveyor;
};

// The ghost gets the same kind as the selection, since a building tool whose ghost has another
// kind falls back to the key legend. An invalid ghost with the default reason stands for a refusal
// without a known cause.
Tools building_tool(BuildingType kind, bool valid, u8 reason = kAllowed) {
  Tools t;
  t.selection = {static_cast<u8>(ToolKind::Building), code(kind), Dir::north};
  t.ghost.kind = code(kind);
  t.ghost.valid = valid;
  t.ghost.reason = reason;
  return t;
}
// An inactive ghost stands for a block tool that is not aimed at anything, which is a different
// case from an active ghost that is refused.
Tools block_tool(BlockKind kind, bool active, bool valid, u8 reason = kAllowed) {
  Tools t;
  t.selection = {static_cast<u8>(ToolKind::Block), code(kind), Dir::north};
  t.block = {0, 0, 0, reason, code(kind), active, valid};
  return t;
}
// The direction goes into both the selection and the ghost, as it would when the belt is turned
// with its ghost in view. The ghost's reason comes before its direction, unlike the parameters
// here.
Tools conveyor_tool(Dir dir, bool active, bool valid, u8 reason = kAllowed) {
  Tools t;
  t.selection = {static_cast<u8>(ToolKind::Conveyor), 0, dir};
  t.conveyor = {0, 0, reason, dir, active, valid};
  return t;
}

TEST(HudTexts, HintsForEveryToolAndGhost) {
  struct Case {
    std::string name;
    Tools tools;
    // Unlocks the cosmodrome; without it the ghost is refused with reason 10.
    bool cosmonautics;
    std::string build;
    ui::Color build_color;
    std::string aim;
    ui::Color aim_color;
  };
  // The refusal codes are separate for each tool: 8 means a belt in the way for a building, but a
  // belt facing another way for a conveyor. The lab and the cosmodrome have build lines of their
  // own when valid. The locked cosmodrome is the one row whose two hints differ in colour: the
  // build line points to the science tree in WARN, and the aim hint is a refusal in ERROR.
  const Case cases[] = {
      {"smelter, valid", building_tool(BuildingType::smelter, true), false,
       "Голограмма зелёная — Enter или ЛКМ, чтобы построить: Плавильная печь · Esc — отмена", SUCCESS,
       "Enter / ЛКМ — построить: Плавильная печь", SUCCESS},
      {"auto-miner, valid", building_tool(BuildingType::auto_miner, true), false,
       "Голограмма зелёная — Enter или ЛКМ, чтобы построить: Автобур · бур сам выберет жилу ≤ 7 м · Esc — отмена",
       SUCCESS, "Enter / ЛКМ — построить: Автобур", SUCCESS},
      {"storage, too steep", building_tool(BuildingType::storage, false, 4), false,
       "Нельзя построить: Слишком крутой склон — найдите ровную площадку · Esc — отмена", ERROR,
       "Нельзя построить: Слишком крутой склон — найдите ровную площадку", ERROR},
      {"generator, no reason", building_tool(BuildingType::generator, false), false,
       "Нельзя построить: место не подходит · Esc — отмена", ERROR, "Нельзя построить: место не подходит", ERROR},
      {"lab, valid", building_tool(BuildingType::lab, true), false,
       "Лаборатория «Эврика» · 1.0 кВт при исследовании · ставится по центру клетки · Enter/ЛКМ — построить · Esc — "
       "отмена",
       SUCCESS, "Enter / ЛКМ — построить: Исследовательская лаборатория", SUCCESS},
      {"lab, on a belt", building_tool(BuildingType::lab, false, 8), false,
       "Нельзя построить: Здесь проходит конвейер или он ведёт к этой точке · Esc — отмена", ERROR,
       "Нельзя построить: Здесь проходит конвейер или он ведёт к этой точке", ERROR},
      {"cosmodrome, locked", building_tool(BuildingType::cosmodrome, false, 10), false,
       "Космодром «Заря» · закрыто: нужна «Космонавтика» · T — дерево наук · Esc — отмена", WARN,
       "Нельзя построить: Технология «Космонавтика» ещё не исследована", ERROR},
      {"cosmodrome, valid", building_tool(BuildingType::cosmodrome, true), true,
       "Космодром «Заря» · 3.0 кВт · 40 с · F — запуск после постройки · Enter/ЛКМ — построить · Esc — отмена", SUCCESS,
       "Enter / ЛКМ — построить: Космодром", SUCCESS},
      {"cosmodrome, by a rover", building_tool(BuildingType::cosmodrome, false, 11), true,
       "Нельзя построить: Здесь стоит ровер «Странник» — отгоните его · Esc — отмена", ERROR,
       "Нельзя построить: Здесь стоит ровер «Странник» — отгоните его", ERROR},
      {"stone block, nothing aimed", block_tool(BlockKind::stone, false, false), false,
       "Наведите прицел на блок — куб-голограмма появится в клетке перед гранью · Esc — отмена", WARN,
       "Наведите прицел на блок", WARN},
      {"dirt block, valid", block_tool(BlockKind::dirt, true, true), false,
       "Куб-голограмма зелёная — Enter / ЛКМ, чтобы поставить: Блок грунта · Esc — отмена", SUCCESS,
       "Enter / ЛКМ — поставить: Блок грунта", SUCCESS},
      {"stone block, cell taken", block_tool(BlockKind::stone, true, false, 3), false,
       "Нельзя поставить: Клетка уже занята · Esc — отмена", ERROR, "Нельзя поставить: Клетка уже занята", ERROR},
      {"conveyor, no ghost", conveyor_tool(Dir::north, false, false), false,
       "Конвейер · R — повернуть · Enter/ЛКМ — поставить", WARN, "Наведите камеру на клетку", WARN},
      {"conveyor, valid east", conveyor_tool(Dir::east, true, true), false,
       "Конвейер · направление: Восток · R — повернуть · Enter/ЛКМ — поставить", SUCCESS,
       "Enter / ЛКМ — проложить конвейер: Восток", SUCCESS},
      {"conveyor, misaligned", conveyor_tool(Dir::west, true, false, 8), false,
       "Нельзя проложить конвейер: Впереди конвейер направлен иначе — разверните его (R) · R — повернуть · Esc — "
       "отмена",
       ERROR, "Нельзя проложить: Впереди конвейер направлен иначе — разверните его (R)", ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudShell h;
    // This replaces the whole list of finished research, so the row depends on this technology
    // alone.
    if (c.cosmonautics) h.state().research.completed = {TechId::cosmonautics};
    h.res<Selection>() = c.tools.selection;
    h.res<GhostInfo>() = c.tools.ghost;
    h.res<BlockGhost>() = c.tools.block;
    h.res<ConveyorGhost>() = c.tools.conveyor;
    h.hud_frame();
    // The build line is compared after font_safe_text, so the table can hold the wording before
    // any glyph is swapped. The aim hint is compared as written.
    EXPECT_EQ(h.shown(hud_text(K::BuildHint)), font_safe_text(c.build));
    EXPECT_EQ(h.color(hud_text(K::BuildHint)), c.build_color);
    EXPECT_EQ(h.shown(hud_text(K::AimHint)), c.aim);
    EXPECT_EQ(h.color(hud_text(K::AimHint)), c.aim_color);
  }
}

TEST(HudTexts, ABuildingToolWithoutItsGhostShowsTheKeyLegend) {
  HudShell h;
  h.res<Selection>() = {static_cast<u8>(ToolKind::Building), code(BuildingType::smelter), Dir::north};
  // No building in this test has the code 255, so the ghost no longer matches the smelter in hand.
  h.res<GhostInfo>().kind = 255;
  h.hud_frame();
  EXPECT_EQ(h.shown(hud_text(K::BuildHint)), kKeyLegend);
  EXPECT_EQ(h.color(hud_text(K::BuildHint)), TEXT_SOFT);
}

TEST(HudTexts, AimHintWithNoToolFollowsTheAim) {
  HudShell h;
  AimState& aim = h.res<AimState>();
  // Out of reach with nothing hit: emptied; in reach with nothing hit: kept.
  struct Step {
    u8 block;
    bool in_reach;
    std::string text;
    ui::Color color;
  };
  // The steps must run in this order on one shell, because two of them check what the step before
  // left behind. The second keeps the grass text although nothing is hit. The fourth clears the
  // text but keeps the WARN colour from the third, as an emptied line is not recoloured.
  const Step steps[] = {
      {code(BlockKind::grass), true, "X — копать: Трава", TEXT},
      {kAllowed, true, "X — копать: Трава", TEXT},
      {code(BlockKind::stone), false, "Слишком далеко — подойдите ближе", WARN},
      {kAllowed, false, "", WARN},
      {code(BlockKind::dirt), true, "X — копать: Блок грунта", TEXT},
  };
  for (const Step& s : steps) {
    aim.block = s.block;
    aim.in_reach = s.in_reach;
    h.hud_frame();
    EXPECT_EQ(h.shown(hud_text(K::AimHint)), s.text);
    EXPECT_EQ(h.color(hud_text(K::AimHint)), s.color) << s.text;
  }
}

TEST(HudTexts, RefusalTexts) {
  // The position in each list is the refusal code, starting at 0, so adding or moving a code means
  // changing the list in the same place. Here 4 is the steep slope and 10 the missing technology,
  // as the hint table uses them.
  const std::vector<std::string> placement = {
      "Неизвестная постройка",
      "Недостаточно ресурсов",
      "Слишком близко к краю исследованной территории",
      "Здесь слишком мелко или глубоко — нужно сухое место",
      "Слишком крутой склон — найдите ровную площадку",
      "Место занято рудной жилой",
      "Слишком близко к другой постройке",
      "Отойдите от точки установки",
      "Здесь проходит конвейер или он ведёт к этой точке",
      "Нет свободной жилы в радиусе 7 м — поставьте бур ближе или освободите жилу",
      "Технология «Космонавтика» ещё не исследована",
      "Здесь стоит ровер «Странник» — отгоните его",
  };
  // Block codes are numbered on their own; 3 is the taken cell.
  const std::vector<std::string> block = {
      "Блок за пределами игрового мира",
      "Слишком далеко — подойдите ближе",
      "Здесь нет твёрдого блока",
      "Клетка уже занята",
      "Нужна опора: рядом нет твёрдого блока",
      "Этот блок нельзя поставить",
      "Недостаточно ресурсов",
      "Рядом с постройкой или залежью редактировать нельзя",
      "Блок мешает игроку",
      "Ниже этого уровня копать нельзя",
  };
  // Some sentences match those for buildings but have other codes: the steep slope is 3 here and 4
  // there. A reason must therefore be looked up with the function of its own tool.
  const std::vector<std::string> conveyor = {
      "Недостаточно ресурсов",
      "Слишком близко к краю исследованной территории",
      "Здесь слишком мелко или глубоко — нужно сухое место",
      "Слишком крутой склон — найдите ровную площадку",
      "Здесь уже проходит конвейер",
      "Здесь стоит постройка",
      "Место занято рудной жилой",
      "Отойдите от точки установки",
      "Впереди конвейер направлен иначе — разверните его (R)",
      "Впереди постройка, которая не принимает предметы по конвейеру",
      "Здесь стоит ровер «Странник» — отгоните его",
  };
  for (u8 i = 0; i < placement.size(); ++i) EXPECT_EQ(placement_refusal_text(i), placement[i]);
  for (u8 i = 0; i < block.size(); ++i) EXPECT_EQ(block_refusal_text(i), block[i]);
  for (u8 i = 0; i < conveyor.size(); ++i) EXPECT_EQ(conveyor_refusal_text(i), conveyor[i]);
  // A code past the end of the lists and the value for no refusal both give the general text, so a
  // lookup does not run off a table. The loop variable hides the code() function inside this body.
  for (u8 code : {u8{200}, kAllowed}) {
    EXPECT_EQ(placement_refusal_text(code), kNoReason);
    EXPECT_EQ(block_refusal_text(code), kNoReason);
    EXPECT_EQ(conveyor_refusal_text(code), kNoReason);
  }
}

}  // namespace
}  // namespace korvan::app

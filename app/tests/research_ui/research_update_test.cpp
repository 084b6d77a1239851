// The research panel's per-frame update over states set by hand (the panel alone, no simulation step)
// and, at the end, through the shell's own actions over the research demo.
#include "research_ui/research_update.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/demo.h"
#include "hud/cards.h"
#include "research_ui/research_view.h"
#include "support/hud_harness.h"
#include "support/research_harness.h"
#include "theme/theme.h"
#include "ui/font.h"
#include "ui/text.h"

namespace korvan::app {
namespace {

using testing::ResearchPanel;
using T = SciTextKind;
using C = SciColorKind;
using Tech = TechId;

// Expected background of a row or stripe that is not under the cursor.
constexpr ui::Color kTransparent{};
// Expected tile of the cosmodrome while cosmonautics is not done. The numbers are written out
// here, so a change to the panel's own colour shows up as a failure.
constexpr ui::Color kLockedTile = ui::rgba(0.03f, 0.05f, 0.08f, 0.94f);

// The enum's number doubles as the row index, the marker index and the cursor position, so these
// tests depend on the enum order matching the row order. The number painted on a row is one
// higher.
u8 idx(Tech t) { return static_cast<u8>(t); }

// Puts technologies straight into the finished state, without looking at prerequisites or at what
// is under research. It appends without a duplicate check, so pass each technology once per state.
void complete(GameState& s, std::initializer_list<Tech> techs) {
  for (Tech t : techs) {
    s.research.completed.push_back(t);
    // Progress is kept in points, not as a fraction, so a finished technology holds its whole cost
    // and its bar comes out at 100 %.
    s.research.progress[t] = static_cast<float>(tech_def(t).cost);
  }
}

// A building with just the fields the panel tests need; the rest, such as the launch flag, keep
// their defaults. The id comes from the kind alone, so two labs in one state share an id.
BuildingState building(BuildingType kind, bool connected = true, float power = 1) {
  BuildingState b;
  b.id = "b";
  b.id += std::to_string(static_cast<int>(kind));
  b.kind = kind;
  b.connected = connected;
  b.power_fraction = power;
  return b;
}

// The unit is checked with EXPECT because the ASSERT macros need a function returning void. A
// wrong unit is therefore reported and the bare number is still returned to the caller's own
// check.
float width_percent(ResearchPanel& p, const SciBar& m) {
  const ui::Length w = p.width(m);
  EXPECT_EQ(w.unit, ui::Length::Unit::Percent);
  return w.value;
}

TEST(ResearchUpdate, ANewGame) {
  ResearchPanel p;
  p.frame();
  // With nothing chosen the percent is a dash rather than "0%", the tree summary has no tail about
  // running research, and the hint names the key for the tree instead of a points line.
  const std::pair<SciText, std::string> texts[] = {
      {sci_text(T::Era), "ЭПОХА I · МАСТЕРСКИЕ"},
      {sci_text(T::ActiveTech), "Исследование не выбрано"},
      {sci_text(T::ActiveProgress), "—"},
      {sci_text(T::ResearchHint), "T — дерево наук · 7 технологий"},
      {sci_text(T::LabsSummary), "Лаборатории: 0/0 · готово 0/7 · 9 — построить"},
      {sci_text(T::M4Steps12), "1 Космонавтика — · 2 Космодром —"},
      {sci_text(T::M4Steps34), "3 Запуск — · 4 Спутник на орбите —"},
      {sci_text(T::TreeSummary), "ЭПОХА I · МАСТЕРСКИЕ · Лаборатории 0/0 · +0.0 очк/с · готово 0/7"},
      {sci_text(T::FinalStats), "Технологий: 0/7 · Спутников: 0 · Время: 00:00"},
      {building_text(T::BuildingStatus, BuildingType::lab), "1.0 кВт · 1.0 очк/с"},
      {building_text(T::BuildingStatus, BuildingType::cosmodrome), "ЗАКРЫТО · «Космонавтика»"},
  };
  for (const auto& [marker, text] : texts) EXPECT_EQ(p.text(marker), text);
  EXPECT_EQ(p.text_color(sci_text(T::ActiveTech)), TEXT_SOFT);
  // The empty research bar keeps its colour at a quarter of the opacity; full SCIENCE returns once
  // a technology is current.
  EXPECT_EQ(p.background(sci_color(C::ResearchFill)), with_alpha(SCIENCE, 0.25f));
  EXPECT_FLOAT_EQ(width_percent(p, {SciBarKind::ResearchBar, 0}), 0);
  // The goal bar has its unfinished colour even at zero width, so the first step needs to change
  // the width alone.
  EXPECT_EQ(p.background(sci_color(C::GoalFill)), WARN);
  EXPECT_FLOAT_EQ(width_percent(p, {SciBarKind::GoalBar, 0}), 0);
  for (SciVisKind k : {SciVisKind::TreeOverlay, SciVisKind::FinalOverlay, SciVisKind::GoalDoneLine})
    EXPECT_FALSE(p.shown({k, 0})) << int(k);
  EXPECT_EQ(p.text(sci_text(T::M4Complete)), "M4 ЗАВЕРШЁН · спутник «Заря-1» на орбите") << "never rewritten";
  // The first technology is under the cursor at the start.
  EXPECT_EQ(p.text(sci_text(T::TechDetails)),
            "«Термообработка» · 20 очк. · Закалка и точный нагрев сокращают цикл плавки на 20 %: 4.2 -> 3.36 с без "
            "роста мощности.");
}

// One technology row in each of its five states, with the cursor on another row.
TEST(ResearchUpdate, ATechnologyRowInEachState) {
  // The colours are, in order, those of the state line, the name, the description and the number,
  // then the backgrounds of the number box and the progress fill. The bar is in percent, and the
  // track says whether the bar's strip is displayed at all.
  struct Case {
    std::string name;
    std::function<void(GameState&)> setup;
    Tech tech;
    std::string state;
    ui::Color state_color, name_color, effect_color, number_color, box, fill;
    float bar;
    bool track;
  };
  const ui::Color box = kCardBackground;
  // Progress and the current technology are separate facts. With 8 of 20 points the bar stands at
  // 40 % in both middle cases, but without a current technology the row reads as available, shows
  // its full cost and has a muted fill. The track goes with the points, not with the state: it is
  // there when paused and absent for an untouched row.
  const Case cases[] = {
      {"locked", [](GameState&) {}, Tech::assembly_robotics, "ЗАКРЫТО · нужна «Термообработка»", TEXT_DIM, TEXT_DIM,
       TEXT_DIM, TEXT_SOFT, box, TEXT_MUTED, 0, false},
      {"available", [](GameState&) {}, Tech::thermal_processing, "ДОСТУПНО · 20 очк.", SCIENCE, TEXT, TEXT_SOFT,
       TEXT_SOFT, box, TEXT_MUTED, 0, false},
      {"under research at 40 %",
       [](GameState& s) {
         s.research.current = Tech::thermal_processing;
         s.research.progress[Tech::thermal_processing] = 8;
       },
       Tech::thermal_processing, "ИДЁТ · 8.0/20 очк. · 40%", WARN, TEXT, TEXT_SOFT, TEXT_SOFT, box, SCIENCE, 40, true},
      {"paused at 40 %", [](GameState& s) { s.research.progress[Tech::thermal_processing] = 8; },
       Tech::thermal_processing, "ДОСТУПНО · 20 очк.", SCIENCE, TEXT, TEXT_SOFT, TEXT_SOFT, box, TEXT_MUTED, 40, true},
      {"completed", [](GameState& s) { complete(s, {Tech::thermal_processing}); }, Tech::thermal_processing, "ГОТОВО",
       SUCCESS, SUCCESS, TEXT_SOFT, SUCCESS, with_alpha(SUCCESS, 0.16f), SUCCESS, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new panel per case, so no colour or text is carried over from the case before.
    ResearchPanel p;
    c.setup(p.state());
    // Row 6 is none of the technologies in the cases. The cursor would otherwise recolour the
    // number and its box and hide the colours that belong to the state.
    p.panel().cursor = 6;
    p.frame();
    const u8 i = idx(c.tech);
    EXPECT_EQ(p.text(tech_text(T::TechState, i)), c.state);
    EXPECT_EQ(p.text_color(tech_text(T::TechState, i)), c.state_color);
    EXPECT_EQ(p.text_color(tech_text(T::TechName, i)), c.name_color);
    EXPECT_EQ(p.text_color(tech_text(T::TechDescription, i)), c.effect_color);
    EXPECT_EQ(p.text_color(tech_text(T::TechMarker, i)), c.number_color);
    EXPECT_EQ(p.background(tech_color(C::TechMarkerBox, i)), c.box);
    EXPECT_EQ(p.background(tech_color(C::TechFill, i)), c.fill);
    EXPECT_FLOAT_EQ(width_percent(p, {SciBarKind::TechBar, i}), c.bar);
    EXPECT_EQ(p.shown({SciVisKind::TechTrack, i}), c.track);
    // The texts the tree built stay.
    EXPECT_EQ(p.text(tech_text(T::TechName, i)), font_safe_text(tech_def(c.tech).name));
    EXPECT_EQ(p.text(tech_text(T::TechMarker, i)), std::to_string(i + 1));
    // Row and stripe stay unpainted in all five states, because these two backgrounds belong to
    // the cursor alone.
    EXPECT_EQ(p.background(tech_color(C::TechRow, i)), kTransparent);
    EXPECT_EQ(p.background(tech_color(C::TechStripe, i)), kTransparent);
  }
}

// The research card and the tree summary while the first technology is under research at 40 %.
TEST(ResearchUpdate, TheResearchCardWhileResearching) {
  ResearchPanel p;
  p.state().research.current = Tech::thermal_processing;
  p.state().research.progress[Tech::thermal_processing] = 8;
  p.frame();
  EXPECT_EQ(p.text(sci_text(T::ActiveTech)), "Исследуется: Термообработка");
  EXPECT_EQ(p.text_color(sci_text(T::ActiveTech)), TEXT);
  EXPECT_EQ(p.text(sci_text(T::ActiveProgress)), "40%");
  EXPECT_EQ(p.text_color(sci_text(T::ActiveProgress)), SCIENCE) << "its colour is never rewritten";
  EXPECT_EQ(p.background(sci_color(C::ResearchFill)), SCIENCE);
  EXPECT_FLOAT_EQ(width_percent(p, {SciBarKind::ResearchBar, 0}), 40);
  // The state has no buildings, so the rate is zero and the line ends with the reason. The
  // progress itself was set by hand and does not depend on a lab.
  EXPECT_EQ(p.text(sci_text(T::ResearchHint)), "Очки: 8.0 / 20 · +0.0 очк/с · нет лаборатории");
  EXPECT_EQ(p.text(sci_text(T::TreeSummary)),
            "ЭПОХА I · МАСТЕРСКИЕ · Лаборатории 0/0 · +0.0 очк/с · готово 0/7 · идёт: Термообработка 40%");
  p.panel().cursor = 0;
  p.frame();
  EXPECT_EQ(p.text(sci_text(T::TechDetails)),
            "«Термообработка» · 20 очк. · Закалка и точный нагрев сокращают цикл плавки на 20 %: 4.2 -> 3.36 с без "
            "роста мощности. · Идёт: 8.0/20 очк.");
  // Whole percents round half to even: 2.5 of 20 points is 12.5 %.
  p.state().research.progress[Tech::thermal_processing] = 2.5f;
  p.frame();
  // Both 2.5 and 12.5 are exact in binary, so this is a real tie and not a rounding accident:
  // rounding half up would give 13.
  EXPECT_EQ(p.text(sci_text(T::ActiveProgress)), "12%");
  EXPECT_EQ(p.text(tech_text(T::TechState, 0)), "ИДЁТ · 2.5/20 очк. · 12%");
}

// Why the labs earn nothing, and the lab counts, for the labs standing.
TEST(ResearchUpdate, ThePointsLineSaysWhyNothingIsEarned) {
  struct Case {
    std::vector<BuildingState> labs;
    std::string hint, labs_line, summary_labs;
  };
  // The reasons are tried from the outside in: no lab, then no lab on the network, then no power.
  // A connected lab counts in the first number even with zero power, hence 1/1 with nothing
  // earned. The offer to build one appears only at 0/0. In the last case one working lab is enough
  // to drop the reason, though the other is off the network.
  const Case cases[] = {
      {{},
       "Очки: 0.0 / 20 · +0.0 очк/с · нет лаборатории",
       "Лаборатории: 0/0 · готово 0/7 · 9 — построить",
       "Лаборатории 0/0 · +0.0 очк/с"},
      {{building(BuildingType::lab, false, 0)},
       "Очки: 0.0 / 20 · +0.0 очк/с · нет сети",
       "Лаборатории: 0/1 · готово 0/7",
       "Лаборатории 0/1 · +0.0 очк/с"},
      {{building(BuildingType::lab, true, 0)},
       "Очки: 0.0 / 20 · +0.0 очк/с · ожидает энергию",
       "Лаборатории: 1/1 · готово 0/7",
       "Лаборатории 1/1 · +0.0 очк/с"},
      // 0.001 points per second still counts as nothing.
      {{building(BuildingType::lab, true, 0.001f)},
       "Очки: 0.0 / 20 · +0.0 очк/с · ожидает энергию",
       "Лаборатории: 1/1 · готово 0/7",
       "Лаборатории 1/1 · +0.0 очк/с"},
      {{building(BuildingType::lab, true, 1)},
       "Очки: 0.0 / 20 · +1.0 очк/с",
       "Лаборатории: 1/1 · готово 0/7",
       "Лаборатории 1/1 · +1.0 очк/с"},
      {{building(BuildingType::lab, true, 1), building(BuildingType::lab, false, 0)},
       "Очки: 0.0 / 20 · +1.0 очк/с",
       "Лаборатории: 1/2 · готово 0/7",
       "Лаборатории 1/2 · +1.0 очк/с"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    ResearchPanel p;
    p.state().buildings = c.labs;
    // The points line needs a current technology; without one the hint shows the key for the tree
    // and no reason at all.
    p.state().research.current = Tech::thermal_processing;
    p.frame();
    EXPECT_EQ(p.text(sci_text(T::ResearchHint)), c.hint);
    EXPECT_EQ(p.text(sci_text(T::LabsSummary)), c.labs_line);
    // Searched for rather than compared whole, since the summary also carries the era, the
    // finished count and the running technology.
    EXPECT_NE(p.text(sci_text(T::TreeSummary)).find(c.summary_labs), std::string::npos)
        << p.text(sci_text(T::TreeSummary));
  }
}

TEST(ResearchUpdate, TheEraIsTheHighestTierDone) {
  struct Case {
    std::vector<Tech> done;
    std::string era;
  };
  // The order of completion does not matter: telemetry is listed before thermal processing, and
  // the third era still wins over the first. Two technologies of the first tier leave the era
  // where a new game has it.
  const Case cases[] = {
      {{}, "ЭПОХА I · МАСТЕРСКИЕ"},
      {{Tech::thermal_processing, Tech::deep_drilling}, "ЭПОХА I · МАСТЕРСКИЕ"},
      // Even with the first era unfinished.
      {{Tech::power_storage}, "ЭПОХА II · АВТОМАТИЗАЦИЯ"},
      {{Tech::telemetry, Tech::thermal_processing}, "ЭПОХА III · ЭЛЕКТРОНИКА"},
      {{Tech::cosmonautics}, "ЭПОХА IV · КОСМОНАВТИКА"},
  };
  for (const Case& c : cases) {
    ResearchPanel p;
    // One call per technology, because a vector does not convert to the initializer list that the
    // helper takes.
    for (Tech t : c.done) complete(p.state(), {t});
    p.frame();
    EXPECT_EQ(p.text(sci_text(T::Era)), c.era);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the summary must open with the era.
    EXPECT_EQ(p.text(sci_text(T::TreeSummary)).rfind(c.era + " · ", 0), 0u) << p.text(sci_text(T::TreeSummary));
    EXPECT_NE(p.text(sci_text(T::LabsSummary)).find("готово " + std::to_string(c.done.size()) + "/7"),
              std::string::npos);
  }
}

// The goal card along the four steps to the first satellite; the check mark shows as "+".
TEST(ResearchUpdate, TheGoalCardAlongItsFourSteps) {
  struct Case {
    int steps;
    std::string first, second;
    float bar;
  };
  // Every step done adds a quarter of the bar, so three steps give 75.
  const Case cases[] = {
      {0, "1 Космонавтика — · 2 Космодром —", "3 Запуск — · 4 Спутник на орбите —", 0},
      {1, "1 Космонавтика + · 2 Космодром —", "3 Запуск — · 4 Спутник на орбите —", 25},
      {2, "1 Космонавтика + · 2 Космодром +", "3 Запуск — · 4 Спутник на орбите —", 50},
      {3, "1 Космонавтика + · 2 Космодром +", "3 Запуск + · 4 Спутник на орбите —", 75},
      {4, "1 Космонавтика + · 2 Космодром +", "3 Запуск + · 4 Спутник на орбите +", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ResearchPanel p;
    GameState& s = p.state();
    // The steps pile up: a case with three steps also runs the first two. The order matters, as
    // the third writes to the last building, which exists only because the second has just added
    // it.
    if (c.steps >= 1) complete(s, {Tech::cosmonautics});
    if (c.steps >= 2) s.buildings.push_back(building(BuildingType::cosmodrome));
    if (c.steps >= 3) s.buildings.back().launch_started = true;
    // The fourth step is read from the statistics and not from the building, so a satellite count
    // of one is enough here.
    if (c.steps >= 4) s.stats.satellites_launched = 1;
    p.frame();
    EXPECT_EQ(p.text(sci_text(T::M4Steps12)), c.first);
    EXPECT_EQ(p.text(sci_text(T::M4Steps34)), c.second);
    EXPECT_FLOAT_EQ(width_percent(p, {SciBarKind::GoalBar, 0}), c.bar);
    // Colour and closing line switch together, and only at the fourth step; at 75 % the bar is
    // still in the unfinished colour.
    const bool done = c.steps == 4;
    EXPECT_EQ(p.background(sci_color(C::GoalFill)), done ? SUCCESS : WARN);
    EXPECT_EQ(p.shown({SciVisKind::GoalDoneLine, 0}), done);
  }
}

// Cosmonautics with neither of its prerequisites: the row names the first, the details both.
TEST(ResearchUpdate, DetailsOfTheTechnologyUnderTheCursor) {
  ResearchPanel p;
  // Finished here so that the same panel can later show the details of a completed technology. It
  // is not among the prerequisites listed for cosmonautics below.
  complete(p.state(), {Tech::thermal_processing});
  p.panel().cursor = idx(Tech::cosmonautics);
  p.frame();
  EXPECT_EQ(p.text(tech_text(T::TechState, idx(Tech::cosmonautics))), "ЗАКРЫТО · нужна «Импульсные накопители»");
  EXPECT_EQ(p.text(sci_text(T::TechDetails)),
            "«Космонавтика» · 80 очк. · Носитель «Заря-1» и стартовый комплекс: открывает Космодром «Заря» и цель "
            "«Первый спутник». · Нужно: Импульсные накопители, Телеметрия");
  // The tail of the details depends on the state: missing prerequisites, points while running, a
  // note when finished, or nothing when the technology can simply be started.
  p.panel().cursor = idx(Tech::thermal_processing);
  p.frame();
  EXPECT_EQ(p.text(sci_text(T::TechDetails)),
            "«Термообработка» · 20 очк. · Закалка и точный нагрев сокращают цикл плавки на 20 %: 4.2 -> 3.36 с без "
            "роста мощности. · Уже исследовано");
  p.panel().cursor = idx(Tech::power_storage);
  p.frame();
  EXPECT_EQ(p.text(sci_text(T::TechDetails)),
            "«Импульсные накопители» · 40 очк. · Импульсные конденсаторы увеличивают буфер каждого генератора в 1.5 "
            "раза: 24 -> 36 кДж.")
      << "available and not under research: nothing more";
  // A cursor past the last row stands on the last row.
  p.panel().cursor = 99;
  p.frame();
  // The text and the stripe must agree on the row: 99 ends up at row 6 for both, so neither reads
  // past the last technology.
  EXPECT_EQ(p.text(sci_text(T::TechDetails)).rfind("«Космонавтика»", 0), 0u);
  EXPECT_EQ(p.background(tech_color(C::TechStripe, 6)), SCIENCE);
}

// The cursor row: the stripe, the number box, the number in ink and a faint background; no other row.
TEST(ResearchUpdate, OnlyTheCursorRowIsLit) {
  ResearchPanel p;
  complete(p.state(), {Tech::thermal_processing});
  // Both positions use the same panel. The second pass therefore also proves that row 0, once
  // left, gets back the colours of a finished technology.
  for (std::size_t cursor : {0u, 3u}) {
    p.panel().cursor = cursor;
    p.frame();
    for (u8 i = 0; i < kTechCount; ++i) {
      SCOPED_TRACE(int(i));
      const bool at = i == cursor;
      EXPECT_EQ(p.background(tech_color(C::TechRow, i)), at ? with_alpha(SCIENCE, 0.10f) : kTransparent);
      EXPECT_EQ(p.background(tech_color(C::TechStripe, i)), at ? SCIENCE : kTransparent);
      // What the box and the number look like away from the cursor. Row 0 is the finished one;
      // locked and available rows look alike in these two places. The cursor's colours win over
      // either.
      const ui::Color box = i == 0 ? with_alpha(SUCCESS, 0.16f) : kCardBackground;
      EXPECT_EQ(p.background(tech_color(C::TechMarkerBox, i)), at ? SCIENCE : box);
      const ui::Color number = i == 0 ? SUCCESS : TEXT_SOFT;
      EXPECT_EQ(p.text_color(tech_text(T::TechMarker, i)), at ? INK : number);
    }
  }
}

// The play time of the final overlay's statistics: whole seconds, minutes past 59 as they are.
TEST(ResearchUpdate, PlayTimeOfTheFinalStatistics) {
  // Fractions are cut, not rounded, so 59.9 s is still 59. There is no hour field: 3725 s is 62
  // minutes and 5 seconds. Negative and NaN times show as zero, and huge ones stop at the largest
  // 32-bit value, 71582788 * 60 + 15. Converting such floats to an integer unchecked is undefined
  // behaviour, so the limits have to come before the conversion.
  const std::pair<float, std::string> cases[] = {
      {0, "00:00"},           {59.9f, "00:59"}, {60, "01:00"},
      {3725, "62:05"},        {-5, "00:00"},    {std::numeric_limits<float>::quiet_NaN(), "00:00"},
      {1e12f, "71582788:15"},  // held at 4294967295 s
  };
  for (const auto& [time, shown] : cases) {
    ResearchPanel p;
    p.state().time = time;
    complete(p.state(), {Tech::thermal_processing, Tech::deep_drilling});
    p.state().stats.satellites_launched = 2;
    p.frame();
    EXPECT_EQ(p.text(sci_text(T::FinalStats)), "Технологий: 2/7 · Спутников: 2 · Время: " + shown) << time;
  }
}

// The two building tiles: the building in hand, locked, affordable or not.
TEST(ResearchUpdate, BuildingTiles) {
  struct Case {
    std::string name;
    std::function<void(ResearchPanel&)> setup;
    BuildingType kind;
    ui::Color tile, name_color, cost_color, power_color;
    std::string power;
  };
  // The inner function captures the kind by value, because it runs long after this call's
  // parameter is gone.
  const auto in_hand = [](BuildingType kind) {
    return [kind](ResearchPanel& p) {
      p.res<Selection>() = Selection{static_cast<u8>(ToolKind::Building), static_cast<u8>(kind)};
    };
  };
  // Fifty of every resource covers the cost of both tiles.
  const auto rich = [](ResearchPanel& p) {
    for (ResourceId r : kAllResources) p.state().inventory[r] = 50;
  };
  const auto unlocked = [](ResearchPanel& p) { complete(p.state(), {Tech::cosmonautics}); };
  // Being locked outranks being affordable: with a full store the cosmodrome's cost is still dim,
  // and its status line names the technology instead of power and duration. Being in hand
  // recolours the tile and the name but not the cost, which stays in the error colour while the
  // store is empty.
  const Case cases[] = {
      {"lab, poor", [](ResearchPanel& p) { p.state().inventory = {}; }, BuildingType::lab, kCardBackground, TEXT, ERROR,
       TEXT_MUTED, "1.0 кВт · 1.0 очк/с"},
      {"lab, affordable", rich, BuildingType::lab, kCardBackground, TEXT, TEXT_SOFT, TEXT_MUTED, "1.0 кВт · 1.0 очк/с"},
      {"lab in hand", in_hand(BuildingType::lab), BuildingType::lab, with_alpha(SCIENCE, 0.10f), SCIENCE, ERROR,
       TEXT_MUTED, "1.0 кВт · 1.0 очк/с"},
      {"cosmodrome, locked", rich, BuildingType::cosmodrome, kLockedTile, TEXT_DIM, TEXT_DIM, WARN,
       "ЗАКРЫТО · «Космонавтика»"},
      {"cosmodrome, unlocked", unlocked, BuildingType::cosmodrome, kCardBackground, TEXT, ERROR, TEXT_MUTED,
       "3.0 кВт · 40 с"},
      {"cosmodrome, unlocked and affordable",
       [&](ResearchPanel& p) {
         // The two setups touch different parts of the state, research and inventory, so their
         // order is free.
         unlocked(p);
         rich(p);
       },
       BuildingType::cosmodrome, kCardBackground, TEXT, TEXT_SOFT, TEXT_MUTED, "3.0 кВт · 40 с"},
      {"another building in hand", in_hand(BuildingType::generator), BuildingType::lab, kCardBackground, TEXT, ERROR,
       TEXT_MUTED, "1.0 кВт · 1.0 очк/с"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResearchPanel p;
    // Emptied before the setup, so that a case without resources of its own is poor whatever a new
    // state starts with.
    p.state().inventory = {};
    c.setup(p);
    p.frame();
    EXPECT_EQ(p.background(building_color(C::BuildingTile, c.kind)), c.tile);
    EXPECT_EQ(p.text_color(building_text(T::BuildingName, c.kind)), c.name_color);
    EXPECT_EQ(p.text_color(building_text(T::BuildingCost, c.kind)), c.cost_color);
    EXPECT_EQ(p.text_color(building_text(T::BuildingStatus, c.kind)), c.power_color);
    EXPECT_EQ(p.text(building_text(T::BuildingStatus, c.kind)), c.power);
  }
}

TEST(ResearchUpdate, TheOverlaysFollowTheShell) {
  ResearchPanel p;
  p.panel().open = true;
  p.frame();
  EXPECT_TRUE(p.shown({SciVisKind::TreeOverlay, 0}));
  // The open tree covers the whole 1440 by 900 screen of the harness.
  EXPECT_EQ(p.rect(p.named("ResearchOverlay")), (ui::Rect{0, 0, 1440, 900}));
  EXPECT_FALSE(p.shown({SciVisKind::FinalOverlay, 0}));
  p.panel().open = false;
  p.res<M4Overlay>().visible = true;
  p.frame();
  EXPECT_FALSE(p.shown({SciVisKind::TreeOverlay, 0}));
  EXPECT_TRUE(p.shown({SciVisKind::FinalOverlay, 0}));
  // The overlay follows the visible flag alone; being armed must not bring it up early.
  p.res<M4Overlay>() = M4Overlay{0, true, false};  // armed, not yet shown
  p.frame();
  EXPECT_FALSE(p.shown({SciVisKind::FinalOverlay, 0}));
}

// Nodes the update wrote in the frame after `since`, by the component written.
struct Writes {
  // Text colours live in the text sections, so a node that changes only its text colour counts
  // under texts. Looks are backgrounds, and styles are bar widths and visibility.
  std::size_t texts, looks, styles;
  friend bool operator==(const Writes&, const Writes&) = default;
};
// Each query pairs the change filter with the panel's own marker, which keeps other nodes out of
// the count. Styles need two queries, since bars and shown or hidden nodes carry different
// markers.
Writes writes_since(ecs::World& w, ecs::Tick since) {
  return {w.query<ecs::Entity, ecs::Changed<ui::Text>, const SciText>(since).count(),
          w.query<ecs::Entity, ecs::Changed<ui::Look>, const SciColor>(since).count(),
          w.query<ecs::Entity, ecs::Changed<ui::Style>, const SciBar>(since).count() +
              w.query<ecs::Entity, ecs::Changed<ui::Style>, const SciVis>(since).count()};
}

TEST(ResearchUpdate, WritesOnlyWhatChanged) {
  ResearchPanel p;
  // The first frame brings the freshly built nodes into line with the state. Its writes must be
  // out of the way before counting starts.
  p.frame();
  // Taken before the frame, because the count covers changes made after this tick. The same order
  // is kept for every measurement below.
  ecs::Tick before = p.world().tick();
  p.frame();
  EXPECT_EQ(writes_since(p.world(), before), (Writes{0, 0, 0})) << "a steady frame writes nothing";

  // The cursor moves one row: the two rows' numbers and the details, and the two rows' three backgrounds.
  p.panel().cursor = 1;
  before = p.world().tick();
  p.frame();
  EXPECT_EQ(writes_since(p.world(), before), (Writes{3, 6, 0}));

  // Research starts: the card's texts and fill, the row's state, and the tree summary; the bars stay at 0.
  p.state().research.current = Tech::deep_drilling;
  before = p.world().tick();
  p.frame();
  EXPECT_EQ(writes_since(p.world(), before), (Writes{6, 2, 0}))
      << "active technology, percent, points line, row state, tree summary, details; research fill, row fill";
  before = p.world().tick();
  p.frame();
  EXPECT_EQ(writes_since(p.world(), before), (Writes{0, 0, 0}));
}

// A text that has lost its sections is left alone; the others are written as usual.
TEST(ResearchUpdate, ATextWithoutSectionsIsSkipped) {
  ResearchPanel p;
  const ecs::Entity active = p.only(sci_text(T::ActiveTech));
  // The node and its marker stay, so the update still meets it and has to notice the empty list
  // before touching the first section.
  p.world().get<ui::Text>(active)->sections.clear();
  p.state().research.current = Tech::thermal_processing;
  p.frame();
  EXPECT_TRUE(p.world().get<ui::Text>(active)->sections.empty());
  // Started with no points, the percent reads "0%" and not the dash of an idle panel. It also
  // proves that the update went on past the damaged node.
  EXPECT_EQ(p.text(sci_text(T::ActiveProgress)), "0%");
}

// A loaded state replaces the game: the next frame brings every node into line with it.
TEST(ResearchUpdate, ALoadedStateShowsOnTheNextFrame) {
  ResearchPanel p;
  p.state().research.current = Tech::thermal_processing;
  p.state().research.progress[Tech::thermal_processing] = 8;
  p.panel().cursor = 0;
  p.frame();
  // The whole state is swapped under nodes that still show the old one, including a running
  // technology at 40 %.
  p.state() = create_research_demo(testing::kPanelSeed);
  p.frame();
  ResearchPanel fresh;
  // The reference panel never saw the old state, so any difference between the two is something
  // left behind. Both demos need the same seed to be comparable.
  fresh.state() = create_research_demo(testing::kPanelSeed);
  // The cursor is panel state and is not replaced by loading, so it has to be set to match the
  // first panel.
  fresh.panel().cursor = 0;
  fresh.frame();
  // Nodes are matched by marker, as entities of two separate worlds have nothing to do with each
  // other.
  for (auto [e, m, t] : fresh.world().query<ecs::Entity, const SciText, const ui::Text>()) {
    EXPECT_EQ(p.text(m), t.sections[0].value);
    EXPECT_EQ(p.text_color(m), t.sections[0].color) << t.sections[0].value;
  }
  for (auto [e, m, look] : fresh.world().query<ecs::Entity, const SciColor, const ui::Look>())
    EXPECT_EQ(p.background(m), look.background) << int(m.kind) << " " << int(m.tech);
  for (auto [e, m, style] : fresh.world().query<ecs::Entity, const SciBar, const ui::Style>())
    EXPECT_EQ(p.width(m), style.width);
  for (auto [e, m, style] : fresh.world().query<ecs::Entity, const SciVis, const ui::Style>())
    EXPECT_EQ(p.shown(m), style.display == ui::Display::Flex);
}

// Nothing the panel shows falls back to the font's missing-glyph mark: every character of every text
// is one the font is baked with, over the research demo with the cursor on each row in turn.
TEST(ResearchUpdate, EveryCharacterShownIsInTheFont) {
  ResearchPanel p;
  p.state() = create_research_demo(testing::kPanelSeed);
  // Running research, a launched satellite and the final overlay are set together to bring out the
  // texts that depend on them.
  p.state().research.current = Tech::telemetry;
  p.state().stats.satellites_launched = 1;
  p.res<M4Overlay>().visible = true;
  for (std::size_t cursor = 0; cursor < kTechCount; ++cursor) {
    p.panel() = ResearchUi{cursor, true};
    p.frame();
    // The query has no visibility condition, so texts on hidden nodes are checked as well.
    for (auto [e, t] : p.world().query<ecs::Entity, const ui::Text>())
      for (const ui::TextSection& s : t.sections)
        for (std::size_t i = 0; i < s.value.size();) {
          // Decoding moves the index past the character just read. That is what ends the loop,
          // which has no step of its own.
          const char32_t c = ui::next_utf8(s.value, i);
          // The cast prints the code point as a number; C++20 deletes stream output of char32_t.
          EXPECT_TRUE(ui::glyph_covered(c)) << std::hex << uint32_t(c) << " in " << s.value;
        }
  }
}

// Through the shell over the research demo: the keys' actions change the core's research and the
// panel shows it in the same frame.
TEST(ResearchUpdate, ThePanelsActionsThroughTheShell) {
  testing::HudShell h;
  h.state() = create_research_demo(testing::kPanelSeed);
  // One frame without any action, so that the nodes show the replaced state before the first key.
  h.act({});
  const auto text = [&](SciText m) { return h.text_of(h.only_node(m)); };
  const auto shown = [&](SciVis m) { return h.world().get<ui::Style>(h.only_node(m))->display == ui::Display::Flex; };
  const u8 telemetry = idx(Tech::telemetry);

  h.act({act::ToggleResearch{}});
  EXPECT_TRUE(h.res<ResearchUi>().open);
  EXPECT_TRUE(shown({SciVisKind::TreeOverlay, 0}));
  EXPECT_EQ(h.res<ResearchUi>().cursor, telemetry) << "the first technology that may be started";
  EXPECT_EQ(h.world().get<ui::Look>(h.only_node(tech_color(C::TechStripe, telemetry)))->background, SCIENCE);
  EXPECT_EQ(text(tech_text(T::TechState, telemetry)), "ДОСТУПНО · 50 очк.");

  // Confirming acts on the technology under the cursor, which opening the tree has just placed on
  // telemetry.
  h.act({act::ConfirmResearch{}});
  // Fatal on failure, because everything below about points and progress assumes that telemetry is
  // running.
  ASSERT_EQ(h.state().research.current, Tech::telemetry);
  // The amount depends on how much the labs earned in the step, so it is read from the state and
  // formatted into the expected text. The fixed "0%" holds while it is at most 0.25 of the 50
  // points.
  const float points = h.state().research.progress[Tech::telemetry];
  EXPECT_GT(points, 0.0001f) << "the labs earned points in the same frame";
  EXPECT_EQ(text(tech_text(T::TechState, telemetry)), fmt::format("ИДЁТ · {:.1f}/50 очк. · 0%", points));
  EXPECT_EQ(text(sci_text(T::ActiveTech)), "Исследуется: Телеметрия");
  EXPECT_TRUE(shown({SciVisKind::TechTrack, telemetry}));

  // Confirming the running technology again stops it. The points are kept, so the row goes back to
  // available with a muted fill.
  h.act({act::ConfirmResearch{}});
  EXPECT_FALSE(h.state().research.current.has_value());
  EXPECT_EQ(text(tech_text(T::TechState, telemetry)), "ДОСТУПНО · 50 очк.");
  EXPECT_EQ(h.world().get<ui::Look>(h.only_node(tech_color(C::TechFill, telemetry)))->background, TEXT_MUTED);
  EXPECT_TRUE(shown({SciVisKind::TechTrack, telemetry})) << "a paused technology keeps its track";
  EXPECT_EQ(text(sci_text(T::ActiveTech)), "Исследование не выбрано");

  // Picking the locked last technology moves the cursor there and starts nothing.
  h.act({act::PickTech{6}});
  EXPECT_FALSE(h.state().research.current.has_value());
  EXPECT_EQ(h.world().get<ui::Look>(h.only_node(tech_color(C::TechStripe, 6)))->background, SCIENCE);
  EXPECT_EQ(h.world().get<ui::Look>(h.only_node(tech_color(C::TechStripe, telemetry)))->background, kTransparent);
  // Takes the part from the last separator on. Telemetry alone is named, because prerequisites
  // that are already done are left out of the list.
  EXPECT_EQ(text(sci_text(T::TechDetails)).substr(text(sci_text(T::TechDetails)).rfind(" · ")), " · Нужно: Телеметрия");

  // One row up from the last is telemetry again, which its stripe confirms.
  h.act({act::MoveTechCursor{-1}});
  EXPECT_EQ(h.world().get<ui::Look>(h.only_node(tech_color(C::TechStripe, telemetry)))->background, SCIENCE);
  h.act({act::ToggleResearch{}});
  EXPECT_FALSE(shown({SciVisKind::TreeOverlay, 0}));
}

}  // namespace
}  // namespace korvan::app

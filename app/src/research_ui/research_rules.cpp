/*
 * Turns a node's marker and the frame's ResearchView into the text, colour, bar width or
 * visibility the node should have. Each public function switches on the marker's kind; the longer
 * texts go to the put_ helpers, which append to a string that sci_text_value has cleared. Nothing
 * here changes the game or a node. Technology numbers carried by markers are checked against the
 * table before they index it, while the view's own cursor and era arrive already bounded by
 * research_view.
 */
#include "research_ui/research_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "automation/machines.h"
#include "content/content.h"
#include "hud/cards.h"
#include "research/research.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

constexpr ui::Color kTransparent = ui::rgba(0, 0, 0, 0);
// A building tile whose building is still locked sits darker than the card background.
constexpr ui::Color kLockedTile = ui::rgba(0.03f, 0.05f, 0.08f, 0.94f);
constexpr std::string_view kCheck = "✓";
constexpr std::string_view kDash = "—";
constexpr std::size_t kTechs = kTechCount;

// Appends to `out` instead of replacing it, so a line can be built from several calls;
// format_string lets the pattern be checked against its arguments at compile time.
template <class... Args>
void put(std::string& out, fmt::format_string<Args...> f, Args&&... args) {
  fmt::format_to(std::back_inserter(out), f, std::forward<Args>(args)...);
}

std::string_view mark(bool done) { return done ? kCheck : kDash; }

// Relies on TechId values being the indices 0 to kTechs - 1; research_view fills `techs` by the
// same cast in reverse.
const TechDef& def(std::size_t tech) { return tech_def(static_cast<TechId>(tech)); }

// Whole seconds of play as "MM:SS", the minutes not capped at 59; negative and NaN times count as 0
// and the seconds stop at the largest 32-bit count.
void put_play_time(std::string& out, float time) {
  std::uint64_t t = 0;
  if (time > 0) {
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    // The cast to an integer is undefined for values out of range, so huge and infinite times are
    // cut first, in double because a float cannot hold 4294967295 exactly. A time of 3725.9
    // becomes 3725 and prints as 62:05.
    t = static_cast<double>(time) >= kMax ? static_cast<std::uint64_t>(kMax) : static_cast<std::uint64_t>(time);
  }
  put(out, "{:02}:{:02}", t / 60, t % 60);
}

// Indexes without a check, as era_of keeps the era within 0..3; era 2 gives "III · ЭЛЕКТРОНИКА".
void put_era(std::string& out, const ResearchView& v) { put(out, "{} · {}", kEraNumerals[v.era], kEraNames[v.era]); }

// Why the labs earn nothing, for a rate of 0.001 points per second or less.
std::string_view idle_reason(const ResearchView& v) {
  // Asked before the network because connected_labs counts only labs: with none built it is 0 too,
  // and the network would be blamed instead.
  if (v.labs == 0) return "нет лаборатории";
  if (v.connected_labs == 0) return "нет сети";
  return "ожидает энергию";
}

void put_research_hint(std::string& out, const ResearchView& v) {
  if (!v.current) {
    out += "T — дерево наук · 7 технологий";
    return;
  }
  const auto t = static_cast<std::size_t>(*v.current);
  put(out, "Очки: {:.1f} / {} · +{:.1f} очк/с", v.techs[t].points, def(t).cost, v.rate);
  if (v.rate <= 0.001f) put(out, " · {}", idle_reason(v));
}

void put_tree_summary(std::string& out, const ResearchView& v) {
  out += "ЭПОХА ";
  put_era(out, v);
  put(out, " · Лаборатории {}/{} · +{:.1f} очк/с · готово {}/{}", v.connected_labs, v.labs, v.rate, v.done, kTechs);
  if (v.current) {
    const auto t = static_cast<std::size_t>(*v.current);
    put(out, " · идёт: {} {:.0f}%", def(t).name, v.techs[t].fraction * 100.0f);
  }
}

// The first test that holds decides: completed, in progress, available, then locked. With 30
// points of 120 and a fraction of 0.25 the second form reads "ИДЁТ · 30.0/120 очк. · 25%".
void put_tech_state(std::string& out, std::size_t t, const ResearchView& v) {
  const TechStanding& st = v.techs[t];
  if (st.completed) {
    out += "ГОТОВО";
  } else if (st.current) {
    put(out, "ИДЁТ · {:.1f}/{} очк. · {:.0f}%", st.points, def(t).cost, st.fraction * 100.0f);
  } else if (st.missing.empty()) {
    put(out, "ДОСТУПНО · {} очк.", def(t).cost);
  } else {
    // `missing` is not empty in this branch, so front() is valid; the row names just that first
    // prerequisite, and put_tech_details lists them all.
    put(out, "ЗАКРЫТО · нужна «{}»", tech_def(st.missing.front()).name);
  }
}

void put_tech_details(std::string& out, const ResearchView& v) {
  const std::size_t t = v.cursor;
  const TechStanding& st = v.techs[t];
  put(out, "«{}» · {} очк. · {}", def(t).name, def(t).cost, def(t).description);
  if (st.completed) {
    out += " · Уже исследовано";
  } else if (!st.missing.empty()) {
    out += " · Нужно: ";
    for (std::size_t i = 0; i < st.missing.size(); ++i) {
      if (i > 0) out += ", ";
      out += tech_def(st.missing[i]).name;
    }
  } else if (st.current) {
    put(out, " · Идёт: {:.1f}/{} очк.", st.points, def(t).cost);
  }
}

bool unlocked(const ResearchView& v, BuildingType b) { return building_unlocked(*v.state, b); }
bool in_hand(const ResearchView& v, BuildingType b) { return v.building_in_hand == b; }

// Kinds other than lab get the cosmodrome's figures, so a tile for a third kind needs a branch of
// its own.
void put_building_status(std::string& out, BuildingType b, const ResearchView& v) {
  if (!unlocked(v, b)) {
    put(out, "ЗАКРЫТО · «{}»", tech_def(cosmodrome_def::kRequires).name);
  } else if (b == BuildingType::lab) {
    // The lab's own figures: research effects do not change them.
    put(out, "{:.1f} кВт · {:.1f} очк/с", lab_def::kDemandKw, lab_def::kPointsPerSecond);
  } else {
    put(out, "{:.1f} кВт · {:.0f} с", cosmodrome_def::kDemandKw, cosmodrome_def::kLaunchTime);
  }
}

// A technology payload past the table would name no row: such a node is left alone.
bool known_tech(u8 tech) { return tech < kTechs; }

// NaN compares false with both bounds and would pass through std::clamp, hence the test before it;
// 130 becomes 100 and -5 becomes 0.
float clamp_percent(float p) { return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 100.0f); }

}  // namespace

bool sci_text_value(const SciText& m, const ResearchView& v, std::string& out) {
  using K = SciTextKind;
  out.clear();
  switch (m.kind) {
    case K::Era:
      out += "ЭПОХА ";
      put_era(out, v);
      return true;
    case K::ActiveTech:
      if (v.current) put(out, "Исследуется: {}", tech_def(*v.current).name);
      else out += "Исследование не выбрано";
      return true;
    case K::ActiveProgress:
      if (v.current) put(out, "{:.0f}%", v.percent);
      else out += kDash;
      return true;
    case K::ResearchHint: put_research_hint(out, v); return true;
    case K::LabsSummary:
      put(out, "Лаборатории: {}/{} · готово {}/{}", v.connected_labs, v.labs, v.done, kTechs);
      if (v.labs == 0) out += " · 9 — построить";
      return true;
    case K::M4Steps12: put(out, "1 Космонавтика {} · 2 Космодром {}", mark(v.steps[0]), mark(v.steps[1])); return true;
    case K::M4Steps34:
      put(out, "3 Запуск {} · 4 Спутник на орбите {}", mark(v.steps[2]), mark(v.steps[3]));
      return true;
    case K::TreeSummary: put_tree_summary(out, v); return true;
    case K::TechState:
      if (!known_tech(m.tech)) return false;
      put_tech_state(out, m.tech, v);
      return true;
    case K::TechDetails: put_tech_details(out, v); return true;
    case K::BuildingStatus: put_building_status(out, m.building, v); return true;
    case K::FinalStats:
      put(out, "Технологий: {}/{} · Спутников: {} · Время: ", v.done, kTechs, v.state->stats.satellites_launched);
      put_play_time(out, v.state->time);
      return true;
    // Named one by one instead of under a default, so a compiler that warns about unhandled
    // enumerators will point here when a kind is added.
    case K::M4Complete:
    case K::TechName:
    case K::TechDescription:
    case K::TechMarker:
    case K::BuildingCost:
    case K::BuildingName: return false;
  }
  return false;
}

std::optional<ui::Color> sci_text_color(const SciText& m, const ResearchView& v) {
  using K = SciTextKind;
  const bool tech_kind =
      m.kind == K::TechName || m.kind == K::TechDescription || m.kind == K::TechState || m.kind == K::TechMarker;
  if (tech_kind && !known_tech(m.tech)) return std::nullopt;
  // Kinds without a technology borrow entry 0 just so the reference has something to bind to;
  // their cases below do not read `st` or `locked`.
  const TechStanding& st = v.techs[tech_kind ? m.tech : 0];
  const bool locked = !st.missing.empty();
  switch (m.kind) {
    case K::ActiveTech: return v.current ? TEXT : TEXT_SOFT;
    case K::TechName: return st.completed ? SUCCESS : locked ? TEXT_DIM : TEXT;
    case K::TechDescription: return !st.completed && locked ? TEXT_DIM : TEXT_SOFT;
    case K::TechState: return st.completed ? SUCCESS : st.current ? WARN : !locked ? SCIENCE : TEXT_DIM;
    case K::TechMarker: return m.tech == v.cursor ? INK : st.completed ? SUCCESS : TEXT_SOFT;
    case K::BuildingCost:
      if (!unlocked(v, m.building)) return TEXT_DIM;
      return can_afford_building(*v.state, m.building) ? TEXT_SOFT : ERROR;
    case K::BuildingStatus: return unlocked(v, m.building) ? TEXT_MUTED : WARN;
    case K::BuildingName:
      if (in_hand(v, m.building)) return SCIENCE;
      return unlocked(v, m.building) ? TEXT : TEXT_DIM;
    default: return std::nullopt;
  }
}

ui::Color sci_background(const SciColor& m, const ResearchView& v) {
  using K = SciColorKind;
  const std::size_t t = known_tech(m.tech) ? m.tech : 0;
  // The second known_tech test matters because an unknown number falls back to index 0: a payload
  // of 200 would otherwise light up whenever the cursor is on row 0.
  const bool at_cursor = known_tech(m.tech) && t == v.cursor;
  const TechStanding& st = v.techs[t];
  switch (m.kind) {
    case K::ResearchFill: return v.current ? SCIENCE : with_alpha(SCIENCE, 0.25f);
    case K::GoalFill: return v.goal_completed ? SUCCESS : WARN;
    case K::TechRow: return at_cursor ? with_alpha(SCIENCE, 0.10f) : kTransparent;
    case K::TechStripe: return at_cursor ? SCIENCE : kTransparent;
    // The cursor wins over completion, as it does for the marker's text, which turns INK on this
    // SCIENCE fill.
    case K::TechMarkerBox: return at_cursor ? SCIENCE : st.completed ? with_alpha(SUCCESS, 0.16f) : kCardBackground;
    case K::BuildingTile:
      if (in_hand(v, m.building)) return with_alpha(SCIENCE, 0.10f);
      return unlocked(v, m.building) ? kCardBackground : kLockedTile;
    case K::TechFill: return st.completed ? SUCCESS : st.current ? SCIENCE : TEXT_MUTED;
  }
  return kTransparent;
}

float sci_bar_percent(const SciBar& m, const ResearchView& v) {
  switch (m.kind) {
    case SciBarKind::ResearchBar: return clamp_percent(v.percent);
    case SciBarKind::GoalBar: return clamp_percent(std::clamp(v.goal_progress, 0.0f, 1.0f) * 100.0f);
    case SciBarKind::TechBar: {
      if (!known_tech(m.tech)) return 0;
      const TechStanding& st = v.techs[m.tech];
      return st.completed ? 100.0f : clamp_percent(st.fraction * 100.0f);
    }
  }
  return 0;
}

bool sci_shown(const SciVis& m, const ResearchView& v) {
  switch (m.kind) {
    case SciVisKind::TreeOverlay: return v.tree_open;
    case SciVisKind::FinalOverlay: return v.final_visible;
    case SciVisKind::GoalDoneLine: return v.goal_completed;
    // known_tech comes first so that && stops before the array is indexed.
    case SciVisKind::TechTrack: return known_tech(m.tech) && v.techs[m.tech].points > 0.0001f;
  }
  return false;
}

}  // namespace korvan::app

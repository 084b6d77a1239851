// The research scenario's first half: the demo check and the cosmodrome's site (120), the tree (121),
// «Телеметрия» with its rate and the smelter's faster cycle (122–124), «Космонавтика» with its rate, a
// pause and a resume (125–127), and the save and reload halfway through it (128).
#include <fmt/format.h>

#include <cmath>

#include "automation/interaction.h"
#include "automation/machines.h"
#include "automation/placement.h"
#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/report_figures.h"
#include "bot/research_scenario.h"
#include "bot/research_stages.h"
#include "bot/shots.h"
#include "bot/state_compare.h"
#include "research/research.h"
#include "save/save.h"
#include "shared/state_lists.h"

namespace korvan::app {

namespace {

using T = TechId;

// An empty current compares unequal to any technology, so this is false while research is paused
// or idle.
bool is_current(const GameState& s, TechId t) { return s.research.current == t; }
float progress(const GameState& s, TechId t) { return progress_of(s.research, t); }

// ---- 120: the demo and the cosmodrome's site

void demo_check(BotFrame& f) {
  // Waits one second, then does all its work in a single frame and leaves the stage, so neither
  // check is recorded twice.
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) bot_log(b, "research: демо create_research_demo(default_seed()); старт");
  if (f.t() < 1.0f) return;
  const Refs<BuildingState> labs = collect_labs(s.buildings);
  // The size test comes first and guards the two element reads: with fewer than two labs the
  // expression stops there and the check fails.
  const bool labs_ok = labs.size() == 2 && labs[0].get().connected && labs[1].get().connected;
  const bool demo_ok = s.buildings.size() == 4 && labs_ok && s.research.completed.size() == 5 && !s.research.current &&
                       s.stats.satellites_launched == 0 && s.inventory[ResourceId::iron_plate] == 14 &&
                       s.inventory[ResourceId::circuit] == 5 && can_afford_building(s, BuildingType::cosmodrome);
  record_research_check(b,
                        fmt::format("демо: построек 4 (2 Lab, обе connected), технологий 5/7, inventory "
                                    "14/8/7/5/8/6/4/8, хватает на Космодром — {}",
                                    ok_word(demo_ok)),
                        demo_ok);
  bool found = false;
  // The first spot is stored up front so that later stages have a position to use even if the
  // search finds none.
  b.cosmodrome_spot = COSMODROME_SPOTS[0];
  for (const GroundPoint& spot : COSMODROME_SPOTS) {
    // TechLocked is the wanted answer here. A spot refused for another reason, or not refused at
    // all, is passed over, and cosmonautics_done later expects the chosen spot to be accepted.
    if (validate_placement(s, BuildingType::cosmodrome, spot.first, spot.second) == PlacementError::TechLocked) {
      b.cosmodrome_spot = spot;
      found = true;
      break;
    }
  }
  record_research_check(
      b,
      fmt::format("до «Космонавтики» Космодром закрыт: validate_placement({}) == Err(TechLocked) — {}",
                  debug_form(b.cosmodrome_spot), ok_word(found)),
      found);
  // Starting values for watch_power: the minimums begin high and the maximum at zero so that real
  // readings replace them. Power is sampled before the stage handler runs, so battery and
  // satisfaction readings from this stage, this frame's included, are discarded. The demand and
  // supply peaks are kept.
  b.min_satisfaction = 2.0f;
  b.battery_min_kj = 999.0f;
  b.battery_max_kj = 0.0f;
  // The arguments are x, z, camera yaw, pitch and distance.
  f.queue(act::Teleport{0.5f, 4.5f, 0.0f, 0.37f, 10.4f});
  f.go(kResearchOpenTree);
}

// ---- 121: the tree

void open_tree(BotFrame& f) {
  // Opens the tree on the first frame and judges it at 0.85 s, once the queued toggle has had time
  // to act. The tree is deliberately left open on leaving, because start_telemetry picks in it and
  // closes it afterwards.
  BotState& b = f.bot;
  const GameState& s = f.state;
  const ResearchUi& ui = f.m3.research_ui;
  if (f.first()) {
    f.queue(act::ToggleResearch{});
    request_shot(b, f.mode.shot_dir, "15-research-tree.png", 0.45f);
    bot_log(b, "T — открываю оверлей «НАУКА · ТЕХНОЛОГИЧЕСКОЕ ДРЕВО»");
  }
  if (f.t() < 0.85f) return;
  // can_research returns an error or nothing, so the negation means "may be researched". Cursor 5
  // uses the same numbering as PickTech, where 5 is «Телеметрия» and 6 is «Космонавтика».
  const bool ok = ui.open && ui.cursor == 5 && !s.research.current && !can_research(s, T::telemetry) &&
                  !missing_prerequisites(s, T::cosmonautics).empty();
  record_research_check(b,
                        fmt::format("дерево наук (15): open={}, курсор={} (ожидалось 5 — «Телеметрия»), 5 ГОТОВО, "
                                    "«Телеметрия» ДОСТУПНО, «Космонавтика» ЗАКРЫТА (нужна «Телеметрия»), "
                                    "current=None — {}",
                                    ui.open, ui.cursor, ok_word(ok)),
                        ok);
  f.go(kResearchStartTelemetry);
}

// ---- 122–124: «Телеметрия»

void start_telemetry(BotFrame& f) {
  // Picks the technology on the first frame, then returns early until the core reports it as
  // current. The pick is not repeated; if it has no effect, the 9 s stage limit moves the run on.
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const GameState& s = f.state;
  if (f.first()) {
    f.queue(act::PickTech{5});
    bot_log(b, "1–7: PickTech(5) — «Телеметрия» (2 Lab × 1.0 очк/с = 2.0 очк/с)");
    return;
  }
  if (!is_current(s, T::telemetry)) return;
  const float p = progress(s, T::telemetry);
  // This latch makes the start clock the moment research was first seen running. Without it the
  // clock would move on every frame until progress reaches 0.6, and the log line would repeat.
  if (!m.telemetry_started) {
    m.telemetry_started = true;
    m.telemetry_start_clock = b.clock;
    bot_log(b, fmt::format("«Телеметрия» запущена: current=Telemetry, прогресс {:.2f} (ResearchStarted); 2 Lab "
                           "потребляют 2.0 кВт",
                           p));
  }
  // At 2.0 points per second, 0.6 points take about 0.3 s, so progress is proven to move before
  // the tree is closed.
  if (p < 0.6f) return;
  const Refs<BuildingState> labs = collect_labs(s.buildings);
  // The zeros only reach the log when there is no lab, since the teleport below is skipped then.
  // Otherwise the player is put 2.8 further along z than the first lab.
  const float x = labs.empty() ? 0.0f : labs[0].get().x;
  const float z = labs.empty() ? 0.0f : labs[0].get().z + 2.8f;
  f.queue(act::ToggleResearch{});
  if (!labs.empty()) f.queue(act::Teleport{x, z, 0.0f, 0.37f, 9.2f});
  // Clock and progress are taken in the same frame. The next stage divides the difference of one
  // by the difference of the other, so they must stay a pair.
  m.rate_base_clock = b.clock;
  m.rate_base_progress = p;
  bot_log(b, fmt::format("прогресс {:.2f} — закрываю дерево (T); телепорт к Lab ({:.2f}, {:.2f}), камера yaw=0, "
                         "pitch=0.37, dist=9.2",
                         p, x, z));
  f.go(kResearchTelemetryRate);
}

void telemetry_rate_and_shot(ResearchFrame& r) {
  BotFrame& f = r.f;
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const GameState& s = f.state;
  // Three steps in a fixed order, each held by a mark in research_marks: measure the rate, take
  // the shot, then leave. The shot waits for the rate mark, and the exit waits for the shot mark.
  const float p = progress(s, T::telemetry);
  const float elapsed = b.clock - m.rate_base_clock;
  // Waiting for at least 1.5 s keeps the divisor well away from zero and makes a single frame's
  // error small. From 0.6 to 3.6 points in 1.5 s gives 3.0 / 1.5 = 2.0, the middle of the accepted
  // 1.8 to 2.2.
  if (!m.telemetry_rate_checked && f.t() >= 1.1f && elapsed >= 1.5f) {
    m.telemetry_rate_checked = true;
    b.telemetry_rate = (p - m.rate_base_progress) / elapsed;
    const bool ok = std::fabs(b.telemetry_rate - 2.0f) <= 0.2f;
    record_research_check(b,
                          fmt::format("ставка «Телеметрии»: Δprogress/Δt = {:.2f} очк/с за {:.2f} с (2 Lab × 1.0; "
                                      "ожидалось 2.0 ±10%) — {}",
                                      b.telemetry_rate, elapsed, ok_word(ok)),
                          ok);
  }
  // From the base of 0.6, reaching 12.0 at 2.0 points per second takes about 5.7 s, well inside
  // the 16 s limit of this stage.
  if (m.telemetry_rate_checked && !m.progress_shot_taken && p >= 12.0f && f.t() >= 1.9f) {
    m.progress_shot_taken = true;
    m.progress_shot_clock = b.clock;
    request_shot(b, f.mode.shot_dir, "16-research-progress.png", 0.15f);
    const std::optional<InteractTarget> target = find_interact_target(s);
    // The aim is only reported in the log and decides nothing; no target, or one that is not a
    // facility, shows as a dash.
    const std::string aim = target && target->kind == InteractTargetKind::Facility ? target->id : "—";
    bot_log(b, fmt::format("кадр 16: прогресс {:.2f} (≈{:.1f} с), Lab светится, печь работает (demand {:.1f} кВт), HUD "
                           "«Телеметрия · {:.0f}% · +{:.1f} очк/с · Лаборатории 2/2», цель F — {}",
                           p, b.clock - m.telemetry_start_clock, r.demand,
                           fraction_of(s.research, T::telemetry) * 100.0f, research_rate(s), aim));
  }
  // Holding the stage for 0.7 s after the request keeps telemetry_done from opening the tree over
  // the picture.
  if (m.progress_shot_taken && b.clock >= m.progress_shot_clock + 0.7f) f.go(kResearchTelemetryDone);
}

// The smelter's four ingots under «Термообработка»: the first after 3.36 s, then one every 3.36 s.
void smelter_check(BotState& b) {
  // Works on the game-time stamps left by stamp_smeltings. Stamps of 3.40, 6.76, 10.12 and 13.48
  // pass: the first is 0.04 off 3.36, within 0.25, and the three intervals are 3.36 each. Missing
  // or extra ingots fail on the count alone.
  const std::vector<float>& t = b.smelt_times;
  std::vector<float> intervals;
  for (std::size_t i = 1; i < t.size(); ++i) intervals.push_back(t[i] - t[i - 1]);
  // The count is compared first, so t[0] is not read from an empty list.
  bool ok = t.size() == 4 && std::fabs(t[0] - 3.36f) <= 0.25f;
  for (float d : intervals) ok = ok && std::fabs(d - 3.36f) <= 0.12f;
  record_research_check(
      b,
      fmt::format("печь с «Термообработкой»: слитков {} (ожидалось 4), первый через {:.2f} с, "
                  "интервалы {} (цикл 3.36 с ±0.12; 4.2 × 0.8) — {}",
                  t.size(), t.empty() ? 0.0f : t[0], debug_form(format_f32_list(intervals)), ok_word(ok)),
      ok);
}

void telemetry_done(ResearchFrame& r) {
  BotFrame& f = r.f;
  BotState& b = f.bot;
  const GameState& s = f.state;
  // Runs once, in the first frame that sees the technology completed. It also judges the smelter,
  // whose four cycles need 4 × 3.36 = 13.44 s and should be over by then.
  if (!is_completed(s.research, T::telemetry)) return;
  bool labs_idle = true;
  for (const BuildingState& lab : collect_labs(s.buildings))
    labs_idle = labs_idle && std::fabs(lab.progress) < 0.00001f;
  // research_rate is what the labs produce now and must be zero with nothing selected, while
  // effective_lab_rate is what one lab could give and must already be 1.5. The demand is that of
  // the whole power summary, so a smelter still at work would fail this check too.
  const bool ok = !s.research.current && std::fabs(research_rate(s)) < 0.0001f && r.demand < 0.05f &&
                  std::fabs(effective_lab_rate(s) - 1.5f) < 0.0001f && labs_idle;
  record_research_check(
      b,
      fmt::format("«Телеметрия» завершена (t={:.2f} с): current=None, rate=0, effective_lab_rate=1.5, "
                  "lab.progress=0, demand=0 — {}",
                  s.time, ok_word(ok)),
      ok);
  smelter_check(b);
  // The same action opens and closes the tree, so this depends on start_telemetry having closed
  // it. A toggle added or removed in between would reverse all the later ones.
  f.queue(act::ToggleResearch{});
  bot_log(b, "T — открываю дерево; выбираю «Космонавтику»");
  f.go(kResearchStartCosmonautics);
}

// ---- 125–127: «Космонавтика», its rate, the pause and the resume

void start_cosmonautics(BotFrame& f) {
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const GameState& s = f.state;
  // The pick waits until the tree is really open, because the toggle queued by telemetry_done is
  // an action and not an immediate change. The mark keeps it from being queued again on the
  // following frames.
  if (!m.cosmonautics_picked && f.m3.research_ui.open) {
    m.cosmonautics_picked = true;
    f.queue(act::PickTech{6});
    bot_log(b, fmt::format("дерево открыто (курсор={}); PickTech(6) — «Космонавтика» (2 Lab × 1.5 = 3.0 очк/с)",
                           f.m3.research_ui.cursor));
  }
  if (!m.cosmonautics_started && is_current(s, T::cosmonautics)) {
    m.cosmonautics_started = true;
    // The base is whatever progress exists when the research is first seen running, not zero, so
    // points gained before this frame do not inflate the measured rate.
    m.rate_base_progress = progress(s, T::cosmonautics);
    m.rate_base_clock = b.clock;
    f.queue(act::ToggleResearch{});
    bot_log(b, fmt::format("«Космонавтика» запущена: current=Cosmonautics, прогресс {:.2f} (ResearchStarted); "
                           "закрываю дерево",
                           m.rate_base_progress));
  }
  // The 0.9 s are counted from entering the stage, while the rate base has its own clock; a late
  // start therefore does not shorten the measurement.
  if (m.cosmonautics_started && f.t() >= 0.9f) f.go(kResearchCosmonauticsRate);
}

void cosmonautics_rate_and_pause(BotFrame& f) {
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const float p = progress(f.state, T::cosmonautics);
  const float elapsed = b.clock - m.rate_base_clock;
  // The measurement ends long before the pause: 1.2 s bring about 3.6 points, whereas 16 points
  // need over 5 s. Pausing first would flatten the progress and spoil the rate.
  if (!m.cosmonautics_rate_checked && elapsed >= 1.2f) {
    m.cosmonautics_rate_checked = true;
    b.cosmonautics_rate = (p - m.rate_base_progress) / elapsed;
    const bool ok = std::fabs(b.cosmonautics_rate - 3.0f) <= 0.3f;
    record_research_check(b,
                          fmt::format("ставка «Космонавтики»: {:.2f} очк/с за {:.2f} с (2 Lab × 1.5; ожидалось 3.0 "
                                      "±10%) — {}",
                                      b.cosmonautics_rate, elapsed, ok_word(ok)),
                          ok);
  }
  // At 3.0 points per second the window is 2 s wide, so ordinary frames cannot jump over it. If
  // progress does get past 22, nothing here fires and the 26 s limit moves on to the next stage.
  if (p >= 16.0f && p <= 22.0f) {
    b.pause_request_progress = p;
    f.queue(act::ToggleResearch{});
    bot_log(b, fmt::format("пауза на прогрессе {:.2f}: T — открываю дерево; затем Enter (ConfirmResearch) по текущей "
                           "«Космонавтике»",
                           p));
    f.go(kResearchPauseAndResume);
  }
}

void pause_and_resume(ResearchFrame& r) {
  BotFrame& f = r.f;
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  // Confirms once to pause, watches the held progress for 0.8 s, confirms again to resume and
  // checks 0.5 s later that points are coming in. The tree stays open in between, because
  // ConfirmResearch acts in it; the last step closes it.
  const GameState& s = f.state;
  if (!m.pause_queued && f.m3.research_ui.open) {
    m.pause_queued = true;
    f.queue(act::ConfirmResearch{});
    bot_log(b, fmt::format("дерево открыто (курсор={} — текущая «Космонавтика»); ConfirmResearch → пауза",
                           f.m3.research_ui.cursor));
  }
  if (!s.research.current && !m.pause_checked) {
    const float held = progress(s, T::cosmonautics);
    // Zero stands for "not sampled yet". That works because the pause is requested at 16 points or
    // more, so the held progress is not zero itself. The clock starts at the first frame seen
    // paused, not when the action was queued.
    if (b.pause_progress == 0.0f) {
      b.pause_progress = held;
      m.pause_clock = b.clock;
    }
    if (b.clock >= m.pause_clock + 0.8f) {
      m.pause_checked = true;
      b.pause_rate = research_rate(s);
      b.pause_demand_kw = r.demand;
      // Running research would add about 2.4 points in 0.8 s, so a drift below 0.005 shows that
      // progress stands still. Rate and demand must be down as well, which means the labs have
      // stopped drawing power.
      const bool ok =
          std::fabs(b.pause_rate) < 0.0001f && std::fabs(held - b.pause_progress) < 0.005f && b.pause_demand_kw < 0.05f;
      record_research_check(
          b,
          fmt::format("пауза: current=None, прогресс {:.2f} (на паузе {:.2f}) → {:.2f} — не "
                      "меняется 0.8 с, rate={:.2f}, demand={:.2f} — {}",
                      b.pause_request_progress, b.pause_progress, held, b.pause_rate, b.pause_demand_kw, ok_word(ok)),
          ok);
      f.queue(act::ConfirmResearch{});
      b.resume_progress = held;
      m.resume_clock = b.clock;
      bot_log(b, "ConfirmResearch → возобновляю «Космонавтику» (прогресс сохранён)");
    }
  }
  // At 3.0 points per second half a second should bring about 1.5 points. Asking for just over 0.5
  // leaves room for the frames the queued action needs to take effect.
  if (m.pause_checked && !m.resume_checked && is_current(s, T::cosmonautics) && b.clock >= m.resume_clock + 0.5f) {
    m.resume_checked = true;
    const float p = progress(s, T::cosmonautics);
    const float rate = research_rate(s);
    const bool ok = p > b.resume_progress + 0.5f && std::fabs(rate - 3.0f) <= 0.3f;
    record_research_check(b,
                          fmt::format("возобновление: current=Cosmonautics, прогресс {:.2f} → {:.2f}, ставка {:.2f} "
                                      "очк/с — {}",
                                      b.resume_progress, p, rate, ok_word(ok)),
                          ok);
    f.queue(act::ToggleResearch{});
    f.go(kResearchMidwaySave);
  }
}

// ---- 128: the save and reload halfway through «Космонавтика», then its completion

void check_midway_load(BotFrame& f) {
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const GameState& s = f.state;
  // The caller has already tested that a loaded state is present; this function must not be called
  // without one.
  const GameState& loaded = *f.m3.last_loaded.state;
  // The snapshot is compared with the state as it was loaded, not with the live one, which has
  // been ticking since and would differ in time and progress. The live state only has to be no
  // further back than the save and still researching.
  const bool eq = b.mid_snapshot && states_equal(*b.mid_snapshot, loaded);
  const float held = progress_of(loaded.research, T::cosmonautics);
  const float live = progress(s, T::cosmonautics);
  const bool ok = eq && std::fabs(held - b.mid_save_progress) < 0.01f && live >= b.mid_save_progress - 0.0001f &&
                  is_current(s, T::cosmonautics);
  record_research_check(b,
                        fmt::format("load в середине «Космонавтики»: загруженное состояние == снимку до save "
                                    "(полное равенство GameState: research/inventory/buildings/stats/nodes): {}, "
                                    "current=Cosmonautics, прогресс при загрузке {:.2f} (был {:.2f}), version={} — {}",
                                    eq, held, b.mid_save_progress, s.version, ok_word(ok)),
                        ok);
  // Base values for the rate check after loading, taken from the live state in the frame of this
  // check.
  m.load_check_progress = live;
  m.load_check_clock = b.clock;
}

void cosmonautics_done(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  // Checks what the finished technologies change, asking the core's own helpers rather than
  // reading the list of completed ones. As this happens after the reload, it also shows that the
  // effects survive saving and loading.
  const auto [x, z] = b.cosmodrome_spot;
  const u32 circuits = assembly_output_amount(s, AssemblyRecipeId::circuit);
  const float buffer = generator_buffer_kj(s), lab_rate = effective_lab_rate(s), smelt = smelt_time(s),
              miner = miner_cycle_factor(s);
  // validate_placement returns nothing when the place is allowed, so the negation means success,
  // at the same spot that demo_check found locked. The 3.36 s again come from 4.2 × 0.8.
  const bool ok = !s.research.current && can_research(s, T::cosmonautics) == ResearchError::AlreadyCompleted &&
                  !validate_placement(s, BuildingType::cosmodrome, x, z) && circuits == 2 &&
                  std::fabs(buffer - 36.0f) < 0.001f && std::fabs(lab_rate - 1.5f) < 0.0001f &&
                  std::fabs(smelt - 3.36f) < 0.001f && std::fabs(miner - 0.8f) < 0.001f;
  record_research_check(b,
                        fmt::format("«Космонавтика» завершена (t={:.2f} с): current=None, can_research → "
                                    "AlreadyCompleted, validate_placement(spot) → Ok; helper'ы: Circuit×{}, буфер "
                                    "{:.0f} кДж, ставка Lab {:.1f}, печь {:.2f} с, бур {:.2f} с — {}",
                                    s.time, circuits, buffer, lab_rate, smelt, miner, ok_word(ok)),
                        ok);
  f.go(kResearchPlaceCosmodrome);
}

void midway_save_and_completion(BotFrame& f) {
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const GameState& s = f.state;
  const float p = progress(s, T::cosmonautics);
  // The window is 4 points wide, about 1.3 s at 3.0 points per second. The mark limits the save to
  // one, as a second would replace the snapshot that the load is compared with.
  if (!m.mid_saved && p >= 30.0f && p <= 34.0f) {
    m.mid_saved = true;
    m.mid_save_clock = b.clock;
    b.mid_save_progress = p;
    // The copy is taken from the same state, in the same frame, as the one given to save_game. A
    // copy made a frame later would already have moved on and full equality would fail.
    b.mid_snapshot = s;
    // save_game returns an error or nothing, so an empty result means the file was written. A
    // failed save is recorded, and the load is queued regardless.
    const bool saved = !save_game(f.mode.bot_save_path, s);
    record_research_check(b,
                          fmt::format("save в середине «Космонавтики» (прогресс {:.2f}, t={:.2f} с): "
                                      "save_game(savegame.bot.json) — {}",
                                      p, s.time, ok_word(saved)),
                          saved);
    f.queue(act::LoadBot{});
    bot_log(b, "LoadBot → load_game(savegame.bot.json); ждём WorldReset и сверяем состояние");
  }
  // The load is a queued action, so its result is looked for on later frames, at the earliest 0.25
  // s after the save.
  if (m.mid_saved && !m.mid_load_checked && f.m3.last_loaded.state && b.clock >= m.mid_save_clock + 0.25f) {
    m.mid_load_checked = true;
    check_midway_load(f);
  }
  // check_midway_load has just set this clock, so the condition cannot hold in the same frame.
  // Half a second later about 1.5 new points are expected, and more than 0.5 are required.
  if (m.mid_load_checked && !m.after_load_rate_checked && b.clock >= m.load_check_clock + 0.5f) {
    m.after_load_rate_checked = true;
    const float rate = research_rate(s);
    const bool ok = std::fabs(rate - 3.0f) <= 0.35f && p > m.load_check_progress + 0.5f;
    record_research_check(
        b,
        fmt::format("после load ставка снова {:.2f} очк/с (прогресс {:.2f} → {:.2f} за {:.2f} с) — {}", rate,
                    m.load_check_progress, p, b.clock - m.load_check_clock, ok_word(ok)),
        ok);
  }
  // Completion counts only once the load has been checked. If the load never shows up, the stage
  // ends through its 50 s limit instead of passing as done.
  if (m.mid_load_checked && is_completed(s.research, T::cosmonautics)) cosmonautics_done(f);
}

}  // namespace

void research_tree_stage(ResearchFrame& r) {
  BotFrame& f = r.f;
  // The stage is read once, so one handler runs per frame even if it moves the stage on; the next
  // handler starts on the following frame. Handlers that need the power demand take r, the others
  // just the BotFrame inside it.
  switch (f.bot.stage) {
    case kResearchFirstStage: return demo_check(f);
    case kResearchOpenTree: return open_tree(f);
    case kResearchStartTelemetry: return start_telemetry(f);
    case kResearchTelemetryRate: return telemetry_rate_and_shot(r);
    case kResearchTelemetryDone: return telemetry_done(r);
    case kResearchStartCosmonautics: return start_cosmonautics(f);
    case kResearchCosmonauticsRate: return cosmonautics_rate_and_pause(f);
    case kResearchPauseAndResume: return pause_and_resume(r);
    case kResearchMidwaySave: return midway_save_and_completion(f);
    default: return;
  }
}

}  // namespace korvan::app

// The research scenario's second half: the cosmodrome placed (129), a point where F offers the launch
// (130), the launch with one frame of F (131, 132), the flight and the final overlay (133, 134), the save
// and reload after the launch (135–137), and the verdict and the report (138).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "automation/interaction.h"
#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/report_figures.h"
#include "bot/research_report.h"
#include "bot/research_scenario.h"
#include "bot/research_stages.h"
#include "bot/shots.h"
#include "bot/sites.h"
#include "bot/state_compare.h"
#include "research/objectives.h"
#include "research/research.h"
#include "save/save.h"

namespace korvan::app {

namespace {

// Null when no cosmodrome stands. The stages look the building up again on each call and keep no
// pointer between frames, because the world changes under them and is replaced by the reload.
const BuildingState* first_cosmodrome(const GameState& s) { return first_building(s, BuildingType::cosmodrome); }

// The view offsets are relative to the building, so the same candidates work wherever it was
// placed. The index is not checked here: callers must stay inside kCosmodromeViews, and the search
// below goes no further than index 3.
GroundPoint view_of(const BuildingState& c, std::size_t i) {
  return {c.x + kCosmodromeViews[i].first, c.z + kCosmodromeViews[i].second};
}

void teleport_to_view(BotFrame& f, const BuildingState& c, std::size_t i) {
  const auto [x, z] = view_of(c, i);
  f.queue(act::Teleport{x, z, 0.0f, 0.3f, 10.5f});
}

// ---- 129, 130: the cosmodrome and a point with its launch prompt

void place_cosmodrome(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  // The placement is queued on the stage's first frame only, so the cost is not requested twice.
  // Later frames poll until the building exists; the stage has no failure branch of its own and
  // otherwise ends by its time limit.
  if (f.first()) {
    const auto [x, z] = b.cosmodrome_spot;
    f.queue(act::PlaceAt{static_cast<u8>(BuildingType::cosmodrome), x, z, 0, 0, kAllowed});
    bot_log(b, fmt::format("PlaceAt: Космодром «Заря» ({:.2f}, {:.2f}) — списание 5 пластин / 2 шестерни / 2 схемы / 2 "
                           "провода / 4 камня",
                           x, z));
  }
  const BuildingState* c = first_cosmodrome(s);
  if (!c) return;
  const Inventory& inv = s.inventory;
  // These are exact leftovers, not minimums, so they hold only if the stock before placement was
  // 14 plates, 7 gears, 5 circuits, 8 wire and 8 stone. Anything that changes the earlier stages'
  // stock or the building's price must change these numbers and the message below: 14 − 5 = 9
  // plates, 8 − 4 = 4 stone.
  const bool cost_ok = inv[ResourceId::iron_plate] == 9 && inv[ResourceId::gear] == 5 &&
                       inv[ResourceId::circuit] == 3 && inv[ResourceId::copper_wire] == 6 &&
                       inv[ResourceId::stone] == 4;
  const u32 placed = s.stats.buildings_placed[BuildingType::cosmodrome];
  const bool ok = cost_ok && placed == 1 && c->connected && !c->launch_started && c->progress == 0.0f;
  record_research_check(
      b,
      fmt::format("Космодром построен ({:.2f}, {:.2f}): списание OK (пластины 14→9, шестерни 7→5, "
                  "схемы 5→3, провод 8→6, камень 8→4)={}, buildings_placed.cosmodrome={}, "
                  "connected={}, launch_started={}, progress={:.2f} — {}",
                  c->x, c->z, cost_ok, placed, c->connected, c->launch_started, c->progress, ok_word(ok)),
      ok);
  // The search state is set before the stage changes: candidate 0 is the viewpoint being
  // teleported to now, and view_clock starts its waiting time. find_view_point relies on both.
  b.view_candidate = 0;
  b.research_marks.view_clock = b.clock;
  teleport_to_view(f, *c, 0);
  const auto [vx, vz] = view_of(*c, 0);
  bot_log(b,
          fmt::format("телепорт к Космодрому: кандидат 0 ({:.2f}, {:.2f}), yaw=0, pitch=0.30, dist=10.5 — ищу точку, "
                      "где find_interact_target = Космодром и prompt «Запустить «Зарю-1»» (key=F)",
                      vx, vz));
  f.go(kResearchFindViewPoint);
}

// Tests the current viewpoint on every frame and moves to the next candidate when the wait runs
// out. Both the interaction target and the prompt must fit, as either could match without the
// other. Success and exhaustion both lead to the launch stage, but exhaustion records a failed
// check, so the run cannot pass.
void find_view_point(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  const BuildingState* c = first_cosmodrome(s);
  if (!c) return;
  const std::optional<InteractTarget> target = find_interact_target(s);
  const bool target_ok = target && target->kind == InteractTargetKind::Facility && target->id == c->id;
  const std::optional<InteractionPrompt> prompt = interaction_prompt(s);
  const bool prompt_ok = prompt && prompt_offers_launch(*prompt);
  if (target_ok && prompt_ok) {
    b.view_point = GroundPoint{s.player.x, s.player.z};
    record_research_check(b,
                          fmt::format("у Космодрома: точка ({:.2f}, {:.2f}), find_interact_target = Космодром, prompt "
                                      "«{}» (key={}, detail «{}») — OK",
                                      s.player.x, s.player.z, prompt->text, debug_form(prompt->key), prompt->detail),
                          true);
    f.go(kResearchLaunch);
    return;
  }
  // Each candidate gets 0.32 s of bot clock before it is given up, which leaves the queued
  // teleport and the player's position time to take effect.
  if (b.clock < b.research_marks.view_clock + 0.32f) return;
  b.research_marks.view_clock = b.clock;
  // `i` is the candidate that has just failed. Failures of 0, 1 and 2 teleport to 1, 2 and 3; when
  // 3 fails the search ends, so four viewpoints are tried in about 1.3 s and the index never
  // passes 3.
  const std::uint64_t i = b.view_candidate;
  b.view_candidate = i + 1;
  if (i >= 3) {
    record_research_check(b,
                          fmt::format("НЕ нашли точку у Космодрома с prompt «Запустить «Зарю-1»» / key=F "
                                      "(target_ok={}, prompt_ok={})",
                                      target_ok, prompt_ok),
                          false);
    f.go(kResearchLaunch);
    return;
  }
  teleport_to_view(f, *c, i + 1);
  const auto [vx, vz] = view_of(*c, i + 1);
  bot_log(b, fmt::format("точка ({:.2f}, {:.2f}) не дала prompt Космодрома (target_ok={}, prompt_ok={}) — кандидат {} "
                         "({:.2f}, {:.2f})",
                         s.player.x, s.player.z, target_ok, prompt_ok, i + 1, vx, vz));
}

// ---- 131–134: the launch, the flight, the final overlay

void launch(ResearchFrame& r) {
  BotFrame& f = r.f;
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const GameState& s = f.state;
  // The interact flag is raised on the stage's first frame only, giving a single press instead of
  // a held key. The early return leaves the result to be looked for on later frames.
  if (f.first()) {
    bot_log(b, "F (intent.frame.interact=true — один кадр): запуск «Зари-1»");
    r.launch_frame = true;
    return;
  }
  const BuildingState* c = first_cosmodrome(s);
  if (c && c->launch_started && c->progress > 0.0f) {
    // The enclosing condition stays true for many frames, so this flag keeps the start check from
    // being recorded more than once.
    if (!m.launch_seen) {
      m.launch_seen = true;
      // The start time is taken when progress is first seen above zero, not when F was pressed.
      // launch_complete subtracts it to state how long the preparation took.
      b.launch_f_time = s.time;
      // The start counts only if the event arrived, the building draws its 3 kW at full power and
      // research has stopped. The demand may be off by less than 0.1, so 2.95 passes and 2.8
      // fails.
      const bool ok = f.m3.counters.launch_started != 0 && std::fabs(r.demand - 3.0f) < 0.1f &&
                      c->power_fraction > 0.99f && std::fabs(research_rate(s)) < 0.0001f;
      record_research_check(b,
                            fmt::format("F на Космодроме: launch_started=true, progress {:.2f} (растёт), "
                                        "LaunchStarted; demand {:.1f} кВт, power_fraction {:.2f}, ставка науки 0 — {}",
                                        c->progress, r.demand, c->power_fraction, ok_word(ok)),
                            ok);
    }
    // Waiting for 8% gives the picture visible preparation instead of an empty bar. The clock
    // stored here holds the stage for another 0.7 s, so the shot is requested well before the next
    // stage moves the camera.
    if (!m.launch_shot_taken && c->progress >= 0.08f) {
      m.launch_shot_taken = true;
      m.launch_shot_clock = b.clock;
      request_shot(b, f.mode.shot_dir, "17-research-cosmodrome.png", 0.15f);
      const float pct = c->progress * 100.0f;
      bot_log(b, fmt::format("кадр 17: подготовка {:.0f}% (progress {:.2f}), ракета на плите, пар; HUD «Подготовка к "
                             "запуску · {:.0f}% · 3.0 кВт», готово 7/7",
                             pct, c->progress, pct));
    }
  }
  if (m.launch_shot_taken && b.clock >= m.launch_shot_clock + 0.7f) f.go(kResearchLaunchComplete);
}

void launch_complete(ResearchFrame& r) {
  BotFrame& f = r.f;
  BotState& b = f.bot;
  const GameState& s = f.state;
  const BuildingState* c = first_cosmodrome(s);
  // The stage polls here until the preparation is full. Since smaller values have already
  // returned, the tolerance test below serves to reject an overshoot: 1.01 gets past this line and
  // then fails the check.
  if (!c || c->progress < 1.0f) return;
  // This game time is the zero point for the flight stage, which measures its 1.35 s from it;
  // launch_done tells that stage the value is valid.
  b.launch_time = s.time;
  b.research_marks.launch_done = true;
  const EventCounters& n = f.m3.counters;
  const bool goal = cosmic_goal(s).completed;
  const bool ok = std::fabs(c->progress - 1.0f) < 0.00001f && c->launch_started && s.stats.satellites_launched == 1 &&
                  n.satellite_launched != 0 && n.m4_completed != 0 && goal && r.demand < 0.05f;
  record_research_check(
      b,
      fmt::format("запуск завершён (t={:.2f} с, подготовка {:.2f} с): progress=1.0, "
                  "launch_started=true, satellites_launched=1, события SatelliteLaunched={} + "
                  "M4Completed={}, cosmic_goal.completed={}, demand=0 — {}",
                  s.time, s.time - b.launch_f_time, n.satellite_launched, n.m4_completed, goal, ok_word(ok)),
      ok);
  // The camera is moved now rather than in the next stage, so it is in place before the flight
  // shot falls due. The larger distance, 15.5 against 10.5 for the prompt search, makes room for
  // the rocket's climb.
  const float x = c->x + 2.0f, z = c->z + 6.0f;
  f.queue(act::Teleport{x, z, 0.0f, 0.1f, 15.5f});
  bot_log(b, fmt::format("телепорт для кадров 18–19 (широкий): ({:.2f}, {:.2f}), yaw=0, pitch=0.10, dist=15.5; ждём "
                         "t=launch+1.35 с (до оверлея 2.2 с)",
                         x, z));
  f.go(kResearchFlightShots);
}

void flight_shots(BotFrame& f) {
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const M4Overlay& overlay = f.m3.m4_overlay;
  const float d = f.state.time - b.launch_time;
  // The shot has one attempt, hence two flags: `tried` closes this branch for good, while `taken`
  // is set only if the overlay was not yet showing. The delay is in game time, so it follows the
  // flight and not the bot's clock.
  if (!m.flight_shot_tried && m.launch_done && d >= 1.35f) {
    m.flight_shot_tried = true;
    // Too late for the flight: the overlay already covers it, and the stage ends by its limit.
    if (overlay.visible) return;
    m.flight_shot_taken = true;
    request_shot(b, f.mode.shot_dir, "18-research-launch.png", 0.1f);
    bot_log(b, fmt::format("кадр 18: t=launch+{:.2f} с (<2.2 — оверлея ещё нет), ракета в полёте (t≈{:.1f} < 2.4), "
                           "шлейф, спутник появляется (t≥1.2), тост «Спутник «Заря-1» выведен на орбиту!»",
                           d, d));
    return;
  }
  // Shot 19 needs shot 18 before it. A missed flight shot leaves `taken` false, so this way out of
  // the stage stays shut even while the overlay is visible.
  if (m.flight_shot_taken && overlay.visible) {
    request_shot(b, f.mode.shot_dir, "19-research-complete.png", 0.35f);
    bot_log(b,
            fmt::format("M4Overlay.visible (pending 2.2 с → visible): кадр 19 — «СПУТНИК НА ОРБИТЕ», спутник на небе, "
                        "7/7, цель M4 зелёная (timer {:.2f})",
                        overlay.timer));
    f.go(kResearchDismissOverlay);
  }
}

void dismiss_overlay(BotFrame& f) {
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const M4Overlay& overlay = f.m3.m4_overlay;
  // The dismissal is queued once, after the overlay has been up for at least 0.8 s. The timer is
  // copied into the bot state first, because the check recorded after closing is given nothing but
  // that state.
  if (!m.dismiss_queued && overlay.visible && overlay.timer >= 0.8f) {
    m.dismiss_queued = true;
    b.overlay_visible_time = overlay.timer;
    f.queue(act::DismissM4Overlay{});
    bot_log(b, fmt::format("DismissM4Overlay (оверлей виден {:.2f} с, авто-скрытие 12 с не ждали) — закрываю; 0.4 с",
                           overlay.timer));
    return;
  }
  // Both flags must be clear: an overlay still pending is not visible yet but could appear later,
  // over the stages that follow.
  if (m.dismiss_queued && !overlay.visible && !overlay.pending) {
    record_overlay_check(b);
    f.go(kResearchSaveAfterLaunch);
  }
}

// ---- 135–137: the save and reload after the launch

struct LoadedLaunch {
  // The defaults stand for a load that failed: no version, progress −1.00 and every flag false.
  // The report line can then be printed without a special case, and its values cannot be mistaken
  // for a launched cosmodrome.
  std::optional<u32> version;
  std::size_t completed = 0;
  u32 satellites = 0;
  float cosmodrome_progress = -1.0f;
  bool launch_started = false, goal = false, eq = false;
};

LoadedLaunch read_back(const BotState& b, const SaveResult<GameState>& loaded) {
  LoadedLaunch out;
  if (!loaded.ok()) return out;
  const GameState& l = loaded.value();
  out.version = l.version;
  out.completed = l.research.completed.size();
  out.satellites = l.stats.satellites_launched;
  if (const BuildingState* c = first_cosmodrome(l)) {
    out.cosmodrome_progress = c->progress;
    out.launch_started = c->launch_started;
  }
  out.goal = cosmic_goal(l).completed;
  // Testing the snapshot first keeps an unset optional from being dereferenced; without a snapshot
  // the result is simply unequal.
  out.eq = b.launch_snapshot && states_equal(l, *b.launch_snapshot);
  return out;
}

void save_after_launch(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  // Waits until the overlay is gone and 0.45 s of the stage have passed. From here to the stage
  // change everything happens in one call, so the snapshot, the text and the file all come from
  // the same state.
  if (f.m3.m4_overlay.visible || f.t() < 0.45f) return;
  // The event counts are kept from before the reload. orbit_checks compares against them to prove
  // that loading a launched save does not fire the launch or goal events again, so they must be
  // taken before LoadBot is queued.
  b.base_satellite_launched = f.m3.counters.satellite_launched;
  b.base_m4_completed = f.m3.counters.m4_completed;
  b.launch_snapshot = s;
  const std::string text = serialize_state(s);
  // save_game returns something truthy on an error, so the negation means success.
  const bool saved = !save_game(f.mode.bot_save_path, s);
  record_research_check(b, fmt::format("save после запуска: save_game(savegame.bot.json) — {}", ok_word(saved)), saved);
  // The save is tested along two paths: through the file on disk, and from the serialized text
  // straight back through the parser. This load only fills a result for comparison; the running
  // world is replaced later, by LoadBot.
  const LoadedLaunch l = read_back(b, load_game(f.mode.bot_save_path));
  const SaveResult<GameState> parsed = parse_save(text);
  const bool parse_eq = parsed.ok() && state_matches(*b.launch_snapshot, parsed.value());
  // Comparing an empty optional with 7 gives false, so a failed load fails here without a separate
  // test. The 7 is the state version being written; a newer format needs it raised here and in the
  // message.
  const bool ok = l.eq && l.version == 7u && parse_eq;
  record_research_check(
      b,
      fmt::format("load после запуска: version={} ({}), completed={}, satellites_launched={}, progress "
                  "Космодрома={:.2f}, launch_started={}, cosmic_goal.completed={}, GameState == "
                  "снимку (полное равенство): {}, save→parse == снимок: {} — {}",
                  debug_form(l.version), 7, l.completed, l.satellites, l.cosmodrome_progress, l.launch_started, l.goal,
                  l.eq, parse_eq, ok_word(ok)),
      ok);
  b.research_marks.reload_clock = b.clock;
  f.queue(act::LoadBot{});
  bot_log(b,
          "LoadBot → загружаю состояние после запуска (WorldReset: LaunchFx/оверлеи сбрасываются; ракета не летит, "
          "спутник на небе)");
  f.go(kResearchAfterReload);
}

void after_reload(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  // LoadBot is only queued by the previous stage, so this one waits for the loaded state to
  // appear. The test also makes the dereference below valid.
  if (!f.m3.last_loaded.state || f.t() < 0.3f) return;
  // The comparison uses the state as it was loaded, not the running one, which has been ticking
  // since and would differ at least in its time.
  const bool eq = b.launch_snapshot && states_equal(*b.launch_snapshot, *f.m3.last_loaded.state);
  const BuildingState* c = first_cosmodrome(s);
  const bool sky = c && c->progress >= 1.0f && c->launch_started;
  const bool overlay_closed = !f.m3.m4_overlay.visible, tree_closed = !f.m3.research_ui.open;
  const bool ok = eq && overlay_closed && tree_closed && sky;
  record_research_check(b,
                        fmt::format("LoadBot после запуска: загруженное состояние == снимку до save (полное равенство "
                                    "GameState): {}, оверлей закрыт ({}), дерево закрыто ({}), спутник на небе "
                                    "(progress==1.0: {}), version={} — {}",
                                    eq, overlay_closed, tree_closed, sky, s.version, ok_word(ok)),
                        ok);
  if (c) {
    f.queue(act::Teleport{c->x, c->z + 1.8f, 0.0f, 0.26f, 11.2f});
    bot_log(b,
            fmt::format("телепорт к Космодрому (точка обзора {:.2f}, {:.2f}), yaw=0, pitch=0.26, dist=11.2 — проверяю "
                        "prompt и карточку после загрузки; спутник на небе (+6.2 м)",
                        c->x, c->z + 1.8f));
  }
  // The 1.6 s observation in orbit_checks is counted from here, after the reload has been
  // confirmed.
  b.research_marks.reload_clock = b.clock;
  f.go(kResearchOrbitChecks);
}

void orbit_checks(BotFrame& f) {
  BotState& b = f.bot;
  ResearchMarks& m = b.research_marks;
  const GameState& s = f.state;
  // The first of two steps, run once at 0.55 s so that the teleport to the cosmodrome has settled.
  // The prompt must now report the satellite in orbit and no longer offer a launch.
  if (!m.orbit_prompt_checked && f.t() >= 0.55f) {
    m.orbit_prompt_checked = true;
    const std::optional<InteractTarget> target = find_interact_target(s);
    const bool target_ok =
        target && target->kind == InteractTargetKind::Facility && cosmodrome_with_id(s.buildings, target->id);
    const std::optional<InteractionPrompt> prompt = interaction_prompt(s);
    // An empty prompt stands in when there is none, so the message can still be formatted; the
    // check itself tests the optional and fails.
    const InteractionPrompt shown = prompt.value_or(InteractionPrompt{});
    const bool ok = prompt && prompt_shows_orbit(*prompt) && target_ok && s.stats.satellites_launched == 1;
    record_research_check(b,
                          fmt::format("после загрузки запущенного: prompt «{}» (key={}, detail «{}»), "
                                      "find_interact_target = Космодром: {}, satellites_launched={} — {}",
                                      shown.text, debug_form(shown.key), shown.detail, target_ok,
                                      s.stats.satellites_launched, ok_word(ok)),
                          ok);
  }
  // The second step waits for the prompt check and for 1.6 s since the reload, time in which a
  // repeated event or overlay would show itself.
  if (!m.orbit_prompt_checked || b.clock < m.reload_clock + 1.6f) return;
  const EventCounters& n = f.m3.counters;
  const M4Overlay& overlay = f.m3.m4_overlay;
  // Equality with the counts from before the save is the point of this check: one satellite and
  // one completed goal before the reload must still be one of each after it. `pending` is tested
  // too, to catch an overlay that is scheduled but not shown.
  const bool ok = s.stats.satellites_launched == 1 && n.satellite_launched == b.base_satellite_launched &&
                  n.m4_completed == b.base_m4_completed && !overlay.visible && !overlay.pending;
  record_research_check(
      b,
      fmt::format("после загрузки 1.5 с тика: SatelliteLaunched/M4Completed не повторились "
                  "(счётчики {}/{}, было {}/{}), satellites_launched==1, оверлей не показан повторно "
                  "— {}",
                  n.satellite_launched, n.m4_completed, b.base_satellite_launched, b.base_m4_completed, ok_word(ok)),
      ok);
  request_shot(b, f.mode.shot_dir, "20-research-save-load.png", 0.15f);
  bot_log(b,
          "кадр 20: после загрузки запущенного — оверлей закрыт, спутник на небе, «готово 7/7», цель M4 выполнена, "
          "карточка «Космодром «Заря» · Спутник «Заря-1» на орбите · запуск выполнен»");
  f.go(kResearchFinal);
}

// ---- 138: the verdict, the report, the exit

void research_final(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  // The pause follows the request for shot 20 in the stage before, because the files are measured
  // on disk below. final_done keeps the report and the exit request from being issued twice.
  if (b.research_marks.final_done || f.t() < 1.15f) return;
  b.research_marks.final_done = true;
  const std::vector<std::string> size_lines = shot_size_lines(f.mode.shot_dir, RESEARCH_SHOTS);
  const bool png_ok = named_shots_good(b, f.mode.shot_dir, RESEARCH_SHOTS);
  // This count goes into the log line alone and accepts any non-empty file. The verdict uses
  // png_ok, so the log can say 6/6 while the screenshots still fail.
  const auto present = std::count_if(RESEARCH_SHOTS.begin(), RESEARCH_SHOTS.end(), [&](std::string_view name) {
    return shot_file_size((f.mode.shot_dir / std::string(name)).string()) != 0;
  });
  Verdict v = judge(b.research_checks, kResearchMinChecks, png_ok, b.fps_samples);
  // A stage that timed out recorded no check, and a run of 23 checks still has 18 without it: without
  // this the report would call the run passed with the overlay never closed.
  v.pass = v.pass && b.research_timeouts == 0;
  v.report_time = msk_clock_now();
  bot_log(b,
          fmt::format("финал research: проверок {}/{}, PNG {}/6, склад технологий {}/7, спутников {}, FPS avg {:.1f} / "
                      "min {:.1f} → {}",
                      v.checks_ok, v.checks_total, present, s.research.completed.size(), s.stats.satellites_launched,
                      v.fps.average, v.fps.minimum, v.pass ? "PASS" : "FAIL"));
  // The verdict and its time must be complete by now, since the report is written from `v`. The
  // exit request comes last and carries the result as the process code: 0 for a pass, 1 for a
  // failure.
  write_research_report(b, f.mode, s, v, size_lines, f.m3.counters);
  f.go(kBotFinished);
  f.exit.send(ecs::AppExit{v.pass ? 0 : 1});
}

}  // namespace

// Runs one handler per call, chosen by the stored stage; handlers move the run on by calling go,
// normally in the order of the cases. The two launch handlers take the whole ResearchFrame because
// they need the power demand or set the launch key, and the others need just the BotFrame inside
// it. Stages not listed here are ignored.
void research_launch_stage(ResearchFrame& r) {
  BotFrame& f = r.f;
  switch (f.bot.stage) {
    case kResearchPlaceCosmodrome: return place_cosmodrome(f);
    case kResearchFindViewPoint: return find_view_point(f);
    case kResearchLaunch: return launch(r);
    case kResearchLaunchComplete: return launch_complete(r);
    case kResearchFlightShots: return flight_shots(f);
    case kResearchDismissOverlay: return dismiss_overlay(f);
    case kResearchSaveAfterLaunch: return save_after_launch(f);
    case kResearchAfterReload: return after_reload(f);
    case kResearchOrbitChecks: return orbit_checks(f);
    case kResearchFinal: return research_final(f);
    default: return;
  }
}

}  // namespace korvan::app

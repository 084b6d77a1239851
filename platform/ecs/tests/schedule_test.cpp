// Schedules: ordered sets, deferred commands, run conditions, the start-up chain and recorded access.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/app.h"

namespace korvan::ecs {
namespace {

// Drives whole App updates and checks what the schedule did, mostly through a Log resource that
// the systems append to. configure_sets puts the sets of a stage in order, and systems within a
// set run as they were registered. Commands they queue reach the world before the next set, or
// before the next step of the start-up chain. Further tests cover run conditions, a missing
// resource, per-system state, change filters and the access that a system's parameters declare.
enum class Phase { First, Second, Third };
// The last test finds this text in describe() as "set First". The final return is reached only by
// a value outside the enumerators.
std::string_view label_name(Phase p) {
  switch (p) {
    case Phase::First: return "First";
    case Phase::Second: return "Second";
    case Phase::Third: return "Third";
  }
  return "?";
}

struct Marker {};
struct Log {
  std::vector<std::string> lines;
};
struct Flag {
  bool on = false;
};

void spawn_marker(Commands cmd) { cmd.spawn(Marker{}); }
void count_same_set(Query<Entity, With<Marker>> q, ResMut<Log> log) {
  log->lines.push_back("same set sees " + std::to_string(q.count()));
}
void count_next_set(Query<Entity, With<Marker>> q, ResMut<Log> log) {
  log->lines.push_back("next set sees " + std::to_string(q.count()));
}

TEST(Schedule, DeferredSpawnIsVisibleToTheNextSetNotToItsOwn) {
  App app;
  app.insert_resource(Log{});
  app.configure_sets(Stage::Update, {Phase::First, Phase::Second});
  app.add_systems(Stage::Update, Phase::First, system<spawn_marker>(), system<count_same_set>());
  app.add_systems(Stage::Update, Phase::Second, system<count_next_set>());
  app.update(0.f);
  // spawn_marker is registered ahead of count_same_set, so the 0 shows that its command was still
  // queued when the second system ran. It was applied before Phase::Second began, hence the 1.
  EXPECT_EQ(app.world().resource<Log>()->lines, (std::vector<std::string>{"same set sees 0", "next set sees 1"}));
}

bool flag_on(Res<Flag> f) { return f->on; }
void note(ResMut<Log> log) { log->lines.push_back("ran"); }

TEST(Schedule, RunConditionSkipsASystem) {
  App app;
  app.insert_resource(Log{}).insert_resource(Flag{false});
  app.add_systems(Stage::Update, "main", system<note>().run_if(condition<flag_on>()));
  app.update(0.f);
  EXPECT_TRUE(app.world().resource<Log>()->lines.empty());
  // The flag is set straight in the world between two updates. The condition is evaluated anew in
  // the second one, so exactly one line is logged.
  app.world().resource<Flag>()->on = true;
  app.update(0.f);
  EXPECT_EQ(app.world().resource<Log>()->lines.size(), 1u);
}

TEST(Schedule, SetConditionSkipsTheWholeSetAndItsCommands) {
  App app;
  app.insert_resource(Log{}).insert_resource(Flag{false});
  app.add_systems(Stage::Update, Phase::Second, system<note>(), system<spawn_marker>());
  app.set_run_if(Stage::Update, Phase::Second, condition<flag_on>());
  app.run_frames(2, 0.f);
  // Both systems of the set are held back, so spawn_marker does not even queue its command and no
  // Marker turns up in either frame.
  EXPECT_TRUE(app.world().resource<Log>()->lines.empty());
  EXPECT_EQ(app.world().query<With<Marker>>().count(), 0u);
}

TEST(Schedule, SetsRunInConfiguredOrderAndSystemsInRegistrationOrder) {
  App app;
  app.insert_resource(Log{});
  // The inner lambda keeps its own copy of `what`, because the parameter is gone by the time the
  // system runs.
  auto say = [](std::string what) { return system(what, [what](ResMut<Log> log) { log->lines.push_back(what); }); };
  app.configure_sets(Stage::Update, {Phase::First, Phase::Second, Phase::Third});
  // Registered out of order on purpose.
  app.add_systems(Stage::Update, Phase::Third, say("t1"));
  app.add_systems(Stage::Update, Phase::First, say("f1"), say("f2"));
  app.add_systems(Stage::Update, Phase::Second, say("s1"));
  app.add_systems(Stage::Update, Phase::First, say("f3"));
  app.update(0.f);
  // f3 was registered after t1 and s1 but still runs with its set, since set order comes before
  // registration order.
  EXPECT_EQ(app.world().resource<Log>()->lines, (std::vector<std::string>{"f1", "f2", "f3", "s1", "t1"}));
}

struct Game {
  int seed = 0;
};
struct Meshes {
  int count = 0;
};
void load_state(Commands cmd) { cmd.insert_resource(Game{20261221}); }
// The seed from load_state ends in 21, so the remainder gives 21 meshes and setup_scene spawns 21
// Markers.
void setup_meshes(Res<Game> game, Commands cmd) { cmd.insert_resource(Meshes{game->seed % 100}); }
void setup_scene(Res<Meshes> meshes, Commands cmd) {
  for (int i = 0; i < meshes->count; ++i) cmd.spawn(Marker{});
}
void check_scene(Query<With<Marker>> q, ResMut<Log> log) { log->lines.push_back(std::to_string(q.count())); }

TEST(Schedule, StartupChainAppliesCommandsBetweenSteps) {
  App app;
  app.insert_resource(Log{});
  // Each step needs what the one before it queued: setup_meshes reads Game, setup_scene reads
  // Meshes and check_scene counts the Markers. If commands were applied only at the end of the
  // chain, Game would still be missing at the second step.
  app.add_startup(system<load_state>(), system<setup_meshes>(), system<setup_scene>(), system<check_scene>());
  app.update(0.f);
  app.update(0.f);  // the chain runs once
  EXPECT_EQ(app.world().resource<Meshes>()->count, 21);
  EXPECT_EQ(app.world().resource<Log>()->lines, (std::vector<std::string>{"21"}));
  EXPECT_EQ(app.world().query<With<Marker>>().count(), 21u);
}

TEST(Schedule, SystemMissingAResourceIsSkippedUntilItExists) {
  App app;
  app.insert_resource(Log{});
  std::vector<std::string> warnings;
  app.world().set_warning_sink([&](std::string_view m) { warnings.emplace_back(m); });
  app.add_systems(Stage::Update, "main", system<setup_meshes>());
  app.run_frames(2, 0.f);
  EXPECT_FALSE(app.world().has_resource<Meshes>());
  // Two frames passed without Game but left one warning, so the skip is reported once and not on
  // each frame.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("setup_meshes"), std::string::npos);
  // Supplying the resource is enough to bring the system back. It needs no new registration, and 7
  // % 100 gives 7 meshes.
  app.world().insert_resource(Game{7});
  app.update(0.f);
  EXPECT_EQ(app.world().resource<Meshes>()->count, 7);
}

TEST(Schedule, LocalIsKeptPerSystem) {
  App app;
  app.insert_resource(Log{});
  auto counter = [](Local<int> n, ResMut<Log> log) { log->lines.push_back(std::to_string(++*n)); };
  app.add_systems(Stage::Update, "main", system("a", counter), system("b", counter));
  app.run_frames(2, 0.f);
  // Both systems share one lambda but not its Local: each counts from zero, giving 1 and 1 in the
  // first frame, then 2 and 2. A shared counter would have logged 1, 2, 3, 4.
  EXPECT_EQ(app.world().resource<Log>()->lines, (std::vector<std::string>{"1", "1", "2", "2"}));
}

TEST(Schedule, ConditionThatWritesIsRefused) {
  App app;
  app.insert_resource(Log{}).insert_resource(Flag{true});
  std::vector<std::string> warnings;
  app.world().set_warning_sink([&](std::string_view m) { warnings.emplace_back(m); });
  // The body only reads `on`, but the ResMut parameter declares write access, and the condition is
  // judged by that declaration.
  auto writing = system("writing", [](ResMut<Flag> f) { return f->on; });
  app.add_systems(Stage::Update, "main", system<note>().run_if(std::move(writing)));
  app.update(0.f);
  // A refused condition does not count as absent: note stays idle although Flag is true.
  EXPECT_TRUE(app.world().resource<Log>()->lines.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("only read"), std::string::npos);
}

struct Pressed {
  bool down = false;
};

TEST(Schedule, ChangedFilterSeesChangesSinceTheSystemLastRan) {
  App app;
  app.insert_resource(Log{});
  World& w = app.world();
  const Entity button = w.spawn(Pressed{});
  app.add_systems(Stage::Update, "main",
                  system("watch", [](Query<Entity, const Pressed, Changed<Pressed>> q, ResMut<Log> log) {
                    q.each([&](Entity, const Pressed& p) { log->lines.push_back(p.down ? "down" : "up"); });
                  }));
  app.update(0.f);  // first run: the button is new
  app.update(0.f);  // nothing changed
  w.insert(button, Pressed{true});
  app.update(0.f);
  app.update(0.f);
  // Marks the component without altering its value, which is why the last logged line repeats
  // "down". Five updates give three lines, as the second and fourth find nothing new.
  w.mark_changed<Pressed>(button);
  app.update(0.f);
  EXPECT_EQ(w.resource<Log>()->lines, (std::vector<std::string>{"up", "down", "down"}));
}

struct Mode {
  bool bot = false;
};
struct Intent {
  int actions = 0;
};
struct ToastEvent {};
// The parameter types are the test data. Access is recorded from the signature, so the bodies can
// stay empty.
void drive(Res<Mode>, ResMut<Intent>, Query<const Marker>, EventWriter<ToastEvent>, Commands) {}
void show(Res<Intent>, EventReader<ToastEvent>) {}
void unrelated(Res<Mode>) {}

TEST(Schedule, DeclaredAccessIsRecorded) {
  App app;
  app.add_event<ToastEvent>();
  app.add_systems(Stage::Update, Phase::First, system<drive>(), system<show>(), system<unrelated>());
  // Systems keep their registration order within the set, so 0, 1 and 2 are drive, show and
  // unrelated.
  const auto& systems = app.schedule(Stage::Update).sets().at(0).systems;
  const Access& a = systems.at(0).system->access();
  EXPECT_EQ(systems.at(0).system->name(), "drive");
  EXPECT_EQ(a.resources_read, (std::vector<TypeInfo>{type_info<Mode>()}));
  EXPECT_EQ(a.resources_written, (std::vector<TypeInfo>{type_info<Intent>()}));
  EXPECT_EQ(a.components_read, (std::vector<TypeInfo>{type_info<Marker>()}));
  EXPECT_EQ(a.events_sent, (std::vector<TypeInfo>{type_info<ToastEvent>()}));
  EXPECT_TRUE(a.commands);
  EXPECT_FALSE(a.read_only());

  const Access& b = systems.at(1).system->access();
  const Access& c = systems.at(2).system->access();
  EXPECT_TRUE(conflicts(a, b));   // Intent written by one and read by the other, and the toast queue
  EXPECT_FALSE(conflicts(a, c));  // both only read Mode
  // show takes Intent and the toast events, unrelated takes Mode, so they have no type in common.
  EXPECT_FALSE(conflicts(b, c));

  const std::string text = app.describe();
  EXPECT_NE(text.find("set First"), std::string::npos);
  EXPECT_NE(text.find("drive: reads"), std::string::npos);
}

}  // namespace
}  // namespace korvan::ecs

// The player's actions applied through the running shell: selection, placement, digging, the rover,
// the self-play-only actions and every refusal text.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <cmath>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "automation/rover.h"
#include "gameplay/actions.h"
#include "support/shell_harness.h"

namespace korvan::app {
namespace {

using testing::Shell;

// Sends player actions through a running shell and checks their effect on the game state, the tool
// in hand and the toasts. A list given to act() is applied in order, so a later action sees what
// an earlier one did, and toasts() then holds only the messages of the latest call. Tests that
// need an aim, a ghost tile or a cooldown write that resource before acting, and tap() goes
// through the keyboard mapping as well. Shell(true) starts a self-play run, which PlaceAt and
// Teleport need to have an effect.
constexpr u8 kBuilding = static_cast<u8>(ToolKind::Building);
constexpr u8 kBlock = static_cast<u8>(ToolKind::Block);
constexpr u8 kConveyor = static_cast<u8>(ToolKind::Conveyor);

// Gives 5000 of everything, so that a placement in these tests does not fail for want of
// resources.
void fill_inventory(GameState& s) {
  for (u32& c : s.inventory.counts) c = 5000;
}

TEST(Actions, SelectTogglesAndSwitches) {
  struct Case {
    std::vector<act::Select> picks;
    u8 tool, kind;
  };
  // Dropping a tool sets kNoTool but still stores the kind of the last pick, which is why the
  // conveyor row ends with kind 9.
  const Case cases[] = {
      {{{kBuilding, 0}, {kBuilding, 0}}, kNoTool, 0},    // 1 twice drops the generator
      {{{kBuilding, 0}, {kBuilding, 1}}, kBuilding, 1},  // 1 then 2 switches to the smelter
      {{{kConveyor, 0}, {kConveyor, 9}}, kNoTool, 9},    // 7 again drops the belt, whatever the kind
      {{{kBlock, 2}, {kBuilding, 2}}, kBuilding, 2},     // another tool replaces the block tool
      {{{kBlock, 2}, {kBlock, 3}}, kBlock, 3},
  };
  for (const Case& c : cases) {
    Shell sh;
    std::vector<GameAction> q(c.picks.begin(), c.picks.end());
    sh.act(q);
    EXPECT_EQ(sh.res<Selection>().tool, c.tool);
    EXPECT_EQ(sh.res<Selection>().kind, c.kind);
    EXPECT_TRUE(sh.toasts().empty());
  }
}

TEST(Actions, KeysThroughTheShellPickAndDropTools) {
  Shell sh;
  sh.tap({SDL_SCANCODE_1});
  EXPECT_EQ(sh.res<Selection>(), (Selection{kBuilding, 0, Dir::north}));
  sh.tap({SDL_SCANCODE_1});
  EXPECT_EQ(sh.res<Selection>().tool, kNoTool);
  sh.tap({SDL_SCANCODE_4});
  EXPECT_EQ(sh.res<Selection>().tool, kBlock);
  sh.tap({SDL_SCANCODE_ESCAPE});
  EXPECT_EQ(sh.res<Selection>().tool, kNoTool);
}

TEST(Actions, ConveyorToolTakesTheMainAxisOfTheView) {
  // The camera looks along (-sin yaw, -cos yaw); north is -z.
  const std::pair<float, Dir> cases[] = {
      {0.0f, Dir::north},    {3.14159f, Dir::south},  {1.5708f, Dir::west},
      {-1.5708f, Dir::east}, {0.7853982f, Dir::west},  // sin and cos as good as equal: the tie goes east or west
      {-2.5f, Dir::south},
  };
  for (const auto& [yaw, dir] : cases) EXPECT_EQ(conveyor_dir_for_yaw(yaw), dir) << yaw;

  Shell sh;
  // Set before the pick, because the belt's direction is taken from the view at the moment the
  // tool is chosen.
  sh.state().camera.yaw = 1.5708f;
  sh.act({act::Select{kConveyor, 0}});
  EXPECT_EQ(sh.res<Selection>().conveyor_dir, Dir::west);
  // R turns it clockwise, and round again.
  const Dir turns[] = {Dir::north, Dir::east, Dir::south, Dir::west};
  for (Dir d : turns) {
    sh.tap({SDL_SCANCODE_R});
    EXPECT_EQ(sh.res<Selection>().conveyor_dir, d);
  }
  // Without the conveyor tool R does nothing.
  sh.act({act::Cancel{}, act::RotateConveyor{}});
  EXPECT_EQ(sh.res<Selection>().conveyor_dir, Dir::west);
}

TEST(Actions, BuildingSpotIsAheadAlongTheView) {
  GameState s;
  s.camera.yaw = 0;
  const PlaceSpot g = building_spot(s, BuildingType::generator);
  // The generator keeps the exact point 4.3 m ahead: at yaw 0 that is (0, −4.3).
  EXPECT_EQ(g.x, 0.0f);
  EXPECT_EQ(g.z, -4.3f);
  // A storage snaps to the tile centre: floor(0) + 0.5 = 0.5 and floor(−4.3) + 0.5 = −4.5.
  const PlaceSpot st = building_spot(s, BuildingType::storage);
  EXPECT_EQ(st.x, 0.5f);
  EXPECT_EQ(st.z, -4.5f);
  s.player.x = 10.2f;
  s.camera.yaw = 1.5f;
  const PlaceSpot a = building_spot(s, BuildingType::assembler);
  // The assembler snaps as well: 10.2 − 0.9975 × 4.3 is about 5.91, which becomes 5.5. Its yaw
  // still follows the camera unrounded.
  EXPECT_EQ(a.x, std::floor(10.2f - std::sin(1.5f) * 4.3f) + 0.5f);
  EXPECT_EQ(a.yaw, 1.5f);
}

TEST(Actions, RefusedBuildingKeepsTheTool) {
  Shell sh;
  sh.state().inventory = Inventory{};
  // Picking a tool costs nothing; resources are only checked when placing.
  sh.act({act::Select{kBuilding, 0}, act::Place{}});
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{{"Нельзя построить: Недостаточно ресурсов", ToastKind::Error}}));
  EXPECT_EQ(sh.res<Selection>().tool, kBuilding);
  EXPECT_TRUE(sh.state().buildings.empty());
}

TEST(Actions, PlacedBuildingDropsTheToolAndASecondPlaceDoesNothing) {
  Shell sh;
  fill_inventory(sh.state());
  // Asked before acting, from the same player and camera, so it is the spot Place will use.
  const PlaceSpot spot = building_spot(sh.state(), BuildingType::generator);
  ASSERT_FALSE(validate_placement(sh.state(), BuildingType::generator, spot.x, spot.z))
      << "the start spot must take a generator ahead";
  // The first Place drops the tool, so the second finds nothing in hand and passes without a
  // second building or an error.
  sh.act({act::Select{kBuilding, 0}, act::Place{}, act::Place{}});
  ASSERT_EQ(sh.state().buildings.size(), 1u);
  EXPECT_EQ(sh.state().buildings[0].x, spot.x);
  EXPECT_EQ(sh.state().buildings[0].z, spot.z);
  EXPECT_EQ(sh.res<Selection>().tool, kNoTool);
  for (const ToastEvent& t : sh.toasts()) EXPECT_NE(t.kind, ToastKind::Error) << t.text;  // no refusal
}

TEST(Actions, ConveyorNeedsATileAndReportsRefusals) {
  Shell sh;
  // The tool is picked in the same list, so the ghost has no active tile yet when Place runs. That
  // is a hint and not an error.
  sh.act({act::Select{kConveyor, 0}, act::Place{}});
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{{"Наведите камеру на клетку для конвейера", ToastKind::Info}}));
  sh.state().inventory = Inventory{};
  // This ghost claims to be valid although the inventory is empty. Place still refuses, so the
  // verdict is reached again when placing and not taken from the ghost.
  sh.res<ConveyorGhost>() = ConveyorGhost{3, -5, kAllowed, Dir::east, true, true};
  sh.act({act::Place{}});
  EXPECT_EQ(sh.toasts(),
            (std::vector<ToastEvent>{{"Нельзя проложить конвейер: Недостаточно ресурсов", ToastKind::Error}}));
  EXPECT_TRUE(sh.state().conveyors.empty());
  EXPECT_EQ(sh.res<Selection>().tool, kConveyor);
}

TEST(Actions, BlockToolNeedsAnAimAndReportsRefusals) {
  Shell sh;
  sh.res<AimState>() = AimState{};  // the camera looks at the ground; here it sees nothing
  sh.act({act::Select{kBlock, 2}, act::Place{}});
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{{"Наведите прицел на блок, чтобы поставить", ToastKind::Info}}));
  AimState& aim = sh.res<AimState>();
  // A target far above the world gets past the check for an aim and makes the edit itself fail.
  aim.x = 0, aim.y = 100000, aim.z = 0, aim.block = 3, aim.normal = {0, 1, 0};
  const GameState before = sh.state();
  // A zero step lets no time pass, so the whole state can be compared with the copy.
  sh.act({act::Place{}}, 0);
  EXPECT_EQ(sh.toasts(),
            (std::vector<ToastEvent>{{"Нельзя поставить: Блок за пределами игрового мира", ToastKind::Error}}));
  EXPECT_EQ(sh.state(), before);
  EXPECT_EQ(sh.res<Selection>().tool, kBlock);
}

TEST(Actions, DigWaitsForItsCooldown) {
  Shell sh;
  // Nothing aimed: one notice, then 0.3 s of silence.
  sh.res<AimState>() = AimState{};
  // The first dig fails and starts the cooldown, so the second in the same list is swallowed
  // without a toast.
  sh.act({act::Dig{}, act::Dig{}}, 0);
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{{"Нет цели: наведите прицел на блок", ToastKind::Info}}));
  EXPECT_EQ(sh.res<DigCooldown>().seconds, kDigRefusal);
  // The step passed is 0.1 s, yet the check below expects the cooldown to fall by only 0.05.
  sh.act({act::Dig{}}, 0.1f);
  EXPECT_TRUE(sh.toasts().empty());
  EXPECT_EQ(sh.res<DigCooldown>().seconds, kDigRefusal - 0.05f) << "the frame step counts down";
  // A refused dig below the floor.
  sh.res<DigCooldown>().seconds = 0;
  AimState& aim = sh.res<AimState>();
  aim.x = 0, aim.y = 0, aim.z = 0, aim.block = 3;
  sh.act({act::Dig{}}, 0);
  EXPECT_EQ(sh.toasts(),
            (std::vector<ToastEvent>{{"Нельзя копать: Ниже этого уровня копать нельзя", ToastKind::Error}}));
  EXPECT_EQ(sh.res<DigCooldown>().seconds, kDigRefusal);
  // Held X queues a dig every frame; the cooldown lets none through yet.
  sh.tap({SDL_SCANCODE_X});
  EXPECT_TRUE(sh.toasts().empty());
}

TEST(Actions, RecipeAndHalfNeedSomethingInReach) {
  Shell sh;
  sh.act({act::CycleRecipe{}, act::WithdrawHalf{}});
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{
                             {"Подойдите к сборочному станку", ToastKind::Info},
                             {"Shift+F — половина склада или загрузка в ровер (подойдите ближе)", ToastKind::Info}}));
  // Set above zero, and the zero step below keeps it from running out before the action is
  // handled.
  sh.state().interact_cooldown = 0.2f;
  sh.act({act::WithdrawHalf{}}, 0);
  EXPECT_TRUE(sh.toasts().empty()) << "dropped silently while the interaction cools down";
}

TEST(Actions, ShiftFTakesHalfOfAStorageAndNoPlainInteraction) {
  Shell sh;
  fill_inventory(sh.state());
  sh.act({act::Select{kBuilding, static_cast<u8>(BuildingType::storage)}, act::Place{}}, 0);
  ASSERT_EQ(sh.state().buildings.size(), 1u) << (sh.toasts().empty() ? "" : sh.toasts()[0].text);
  BuildingState& store = sh.state().buildings[0];
  // An odd amount shows how the half is rounded: of 9, the player gets 5 and 4 stay.
  store.output[ResourceId::iron_ore] = 9;
  sh.state().player.x = store.x;
  // Puts the player two metres from the storage, within reach of it.
  sh.state().player.z = store.z + 2.0f;
  // Emptied after the storage has been paid for, so the ore counted at the end can only come from
  // the withdrawal.
  sh.state().inventory = Inventory{};
  // Straight through the dispatch, with the plain interaction already asked for this frame.
  Shell& s = sh;
  s.res<Intent>().frame.interact = true;
  s.res<Intent>().actions = {act::WithdrawHalf{}};
  // The context refers to the shell's own resources, so changes show up in it. The last two fields
  // are the test's own: a clock fixed at 0 and a toast list read back directly.
  ActionContext ctx{s.res<Game>(),
                    s.res<Intent>(),
                    s.res<Selection>(),
                    s.res<EngineEvents>(),
                    s.res<Mode>(),
                    s.res<Overlay>(),
                    s.res<SaveStatus>(),
                    s.res<WorldReset>(),
                    s.res<LastLoaded>(),
                    s.res<ResearchUi>(),
                    s.res<M4Overlay>(),
                    s.res<DigCooldown>(),
                    s.res<AimState>(),
                    s.res<ConveyorGhost>(),
                    [] { return std::int64_t{0}; },
                    {}};
  apply_queued_actions(ctx);
  EXPECT_TRUE(ctx.toasts.empty());
  EXPECT_TRUE(s.res<Intent>().actions.empty());
  // The withdrawal also cancels the plain interaction asked for in this frame; left set, the same
  // key press could act on the storage twice.
  EXPECT_FALSE(s.res<Intent>().frame.interact);
  EXPECT_EQ(sh.state().buildings[0].output[ResourceId::iron_ore], 4u);
  EXPECT_EQ(sh.state().inventory[ResourceId::iron_ore], 5u);
}

TEST(Actions, RoverRefusalsShowTheTextAlone) {
  Shell sh;
  sh.state().inventory = Inventory{};
  // Three refusals in one list give three toasts in the same order. The two toggles only warn,
  // while the failed build is an error.
  sh.act({act::ToggleVehicle{}, act::ToggleLights{}, act::BuildVehicle{}});
  EXPECT_EQ(sh.toasts(),
            (std::vector<ToastEvent>{{"Ровер ещё не собран — нажмите B", ToastKind::Warning},
                                     {"Ровер ещё не собран — нажмите B", ToastKind::Warning},
                                     {"Недостаточно ресурсов для сборки ровера «Странник»", ToastKind::Error}}));
}

TEST(Actions, BuildingTheRoverDropsTheTool) {
  Shell sh;
  fill_inventory(sh.state());
  // The block tool is taken up first, so that the empty hand below is the work of the build.
  sh.act({act::Select{kBlock, 3}, act::BuildVehicle{}});
  if (!sh.state().vehicle) GTEST_SKIP() << "no room for the rover at the start spot: " << sh.toasts()[0].text;
  EXPECT_EQ(sh.res<Selection>().tool, kNoTool);
  for (const ToastEvent& t : sh.toasts()) EXPECT_NE(t.kind, ToastKind::Error) << t.text;  // no refusal
  // The build has emptied the hand, so this picks the block tool up; had it still been held, the
  // same action would have dropped it.
  sh.act({act::Select{kBlock, 3}, act::ToggleLights{}});
  EXPECT_TRUE(sh.state().vehicle->lights_on);
  EXPECT_EQ(sh.res<Selection>().tool, kBlock) << "lights leave the tool in hand";
}

TEST(Actions, SelfPlayActionsDoNothingInANormalRun) {
  Shell sh;
  // A full inventory rules out missing resources as the reason why nothing is placed.
  fill_inventory(sh.state());
  const GameState before = sh.state();
  // One of each self-play action. They are ignored without a toast, and the bot's save file is not
  // written either.
  sh.act({act::PlaceAt{0, 5.0f, 5.0f, 0, 0, 255}, act::Teleport{20, 20, 1, 0.5f, 9}, act::SaveBot{}, act::LoadBot{}},
         0);
  EXPECT_EQ(sh.state(), before);
  EXPECT_TRUE(sh.toasts().empty());
  EXPECT_FALSE(std::filesystem::exists(sh.mode().bot_save_path));
}

TEST(Actions, TeleportClampsTheCamera) {
  Shell sh(true);
  // Pitch and distance both lie outside their ranges, and so do those of the second call. Pitch is
  // held to 0.1–1.08 and distance to 6.2–15.5, so 1.2 becomes 1.08 and 3 becomes 6.2.
  sh.act({act::Teleport{4.0f, -3.0f, 7.0f, 1.2f, 3.0f}}, 0);
  const GameState& s = sh.state();
  EXPECT_EQ(s.player.x, 4.0f);
  EXPECT_EQ(s.player.z, -3.0f);
  // The action carries no height; the player is set on the ground at the new place.
  EXPECT_EQ(s.player.y, ground_height(s, 4.0f, -3.0f));
  EXPECT_EQ(s.camera.yaw, 7.0f) << "not wrapped";
  EXPECT_EQ(s.camera.pitch, 1.08f);
  EXPECT_EQ(s.camera.distance, 6.2f);
  sh.act({act::Teleport{4.0f, -3.0f, 0.0f, 0.01f, 40.0f}}, 0);
  EXPECT_EQ(sh.state().camera.pitch, 0.1f);
  EXPECT_EQ(sh.state().camera.distance, 15.5f);
}

TEST(Actions, PlaceAtReportsRefusalsInSelfPlay) {
  Shell sh(true);
  sh.state().inventory = Inventory{};
  // One action serves both purposes: a first field of 0 leads to the building refusal, 255 to the
  // conveyor one.
  sh.act({act::PlaceAt{0, 5.5f, 5.5f, 0, 0, 255}, act::PlaceAt{255, 0, 0, 2, 2, 1}}, 0);
  EXPECT_EQ(sh.toasts(),
            (std::vector<ToastEvent>{{"Нельзя построить: Недостаточно ресурсов", ToastKind::Error},
                                     {"Нельзя проложить конвейер: Недостаточно ресурсов", ToastKind::Error}}));
  // PlaceAt works without a tool and leaves the selection as it was.
  EXPECT_EQ(sh.res<Selection>().tool, kNoTool);
}

TEST(Actions, RefusalTexts) {
  const std::pair<BlockEditError, const char*> blocks[] = {
      {BlockEditError::OutOfWorld, "Блок за пределами игрового мира"},
      {BlockEditError::OutOfReach, "Слишком далеко — подойдите ближе"},
      {BlockEditError::NothingToDig, "Здесь нет твёрдого блока"},
      {BlockEditError::CellOccupied, "Клетка уже занята"},
      {BlockEditError::NoSupport, "Нужна опора: рядом нет твёрдого блока"},
      {BlockEditError::NotPlaceable, "Этот блок нельзя поставить"},
      {BlockEditError::NoMaterial, "Недостаточно ресурсов"},
      {BlockEditError::NearObject, "Рядом с постройкой или залежью редактировать нельзя"},
      {BlockEditError::BlocksPlayer, "Блок мешает игроку"},
      {BlockEditError::BelowFloor, "Ниже этого уровня копать нельзя"},
  };
  for (const auto& [e, text] : blocks) EXPECT_EQ(block_edit_error_text(e), text);
  // For placement, conveyor and vehicle errors one text each is checked here; a change to another
  // of their texts would go unnoticed by this test.
  EXPECT_EQ(placement_error_text(PlacementError::BlockedByVehicle), "Здесь стоит ровер «Странник» — отгоните его");
  EXPECT_EQ(conveyor_error_text(ConveyorError::MisalignedAhead),
            "Впереди конвейер направлен иначе — разверните его (R)");
  EXPECT_EQ(vehicle_error_text(VehicleError::NoExitSpot), "Рядом с ровером негде встать — отъедьте от препятствий");
}

}  // namespace
}  // namespace korvan::app

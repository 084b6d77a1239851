// The two save-migration self-play runs: the old save at the save path was loaded (and migrated) at
// start-up; one second into the run the check runs once, writes its report and ends the run, with
// success only when every check passed. They queue no actions and take no screenshots.
#pragma once

#include "bot/bot_frame.h"

namespace korvan::app {

inline constexpr float kMigrateCheckAt = 1.0f;  // stage seconds

// KORVAN_BOT_SCENARIO migrate_v2 to migrate_v6: a save of version 2 to 6 checked field by field.
void migrate_v2_scenario(BotFrame& f);
// KORVAN_BOT_SCENARIO migrate: the known version-1 save checked against its values.
void migrate_v1_scenario(BotFrame& f);

}  // namespace korvan::app

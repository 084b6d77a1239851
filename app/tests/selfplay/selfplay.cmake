# The self-play scenarios as tests: the game in a real window under a private Xvfb, one scenario per
# test, each in its own temporary working directory with its own time-out (run_scenario.sh). Only in
# the optimised build: under the sanitizers the software renderer is too slow for whole scenarios.
# The scenarios run side by side with the other tests, each with a share of llvmpipe's threads.
set(KORVAN_SELFPLAY_THREADS 4 CACHE STRING "llvmpipe threads for each self-play scenario")

# korvan_selfplay(<test name> SCENARIO <KORVAN_BOT_SCENARIO value> REPORT <report file> TIMEOUT <s>
#                 [SAVE <save file the run starts from>] SHOTS <expected screenshot>...)
function(korvan_selfplay name)
  cmake_parse_arguments(P "" "SCENARIO;REPORT;TIMEOUT;SAVE" "SHOTS" ${ARGN})
  add_test(NAME selfplay_${name}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/selfplay/run_scenario.sh $<TARGET_FILE:korvan>
                   "${P_SCENARIO}" ${P_REPORT} ${P_TIMEOUT} ${CMAKE_CURRENT_BINARY_DIR}/selfplay/${name} ${P_SHOTS})
  math(EXPR outer "${P_TIMEOUT} + 60")
  set(environment "LP_NUM_THREADS=${KORVAN_SELFPLAY_THREADS}")
  if(P_SAVE)
    list(APPEND environment "KORVAN_SELFPLAY_SAVE=${P_SAVE}")
  endif()
  # The longest tests of the suite: a high cost makes ctest start them first rather than last, on a fresh
  # build tree too (where it has no timings yet), so the rest of the suite runs beside them.
  set_tests_properties(selfplay_${name} PROPERTIES TIMEOUT ${outer} LABELS selfplay ENVIRONMENT "${environment}"
                       COST ${P_TIMEOUT})
endfunction()

# One line per scenario.
korvan_selfplay(full SCENARIO "" REPORT bot-report.txt TIMEOUT 900
                SHOTS 01-start.png 02-gather.png 03-build-generator.png 03b-build-smelter.png 04-smelt.png
                      05-complete.png 06-ingot-collected.png 07-dig-voxel.png 08-place-block.png 09-voxel-build.png)
korvan_selfplay(automation SCENARIO automation REPORT bot-automation-report.txt TIMEOUT 900
                SHOTS 10-automation-ghost.png 11-automation-line.png 12-automation-press.png
                      13-automation-storage.png 14-automation-save-load.png)
korvan_selfplay(research SCENARIO research REPORT bot-research-report.txt TIMEOUT 900
                SHOTS 15-research-tree.png 16-research-progress.png 17-research-cosmodrome.png 18-research-launch.png
                      19-research-complete.png 20-research-save-load.png)
korvan_selfplay(transport SCENARIO transport REPORT bot-transport-report.txt TIMEOUT 900
                SHOTS 21-rover-base.png 22-rover-cargo.png 23-rover-drive.png 24-rover-night.png 25-rover-unload.png)

# The save-migration checks, one run per old save version, each from its hand-written save.
set(old_saves ${CMAKE_CURRENT_SOURCE_DIR}/tests/bot/saves)
korvan_selfplay(migrate SCENARIO migrate REPORT migrate-report.txt TIMEOUT 180 SAVE ${old_saves}/v1.json)
foreach(v 2 3 4 5 6)
  korvan_selfplay(migrate_v${v} SCENARIO migrate_v${v} REPORT migrate-v${v}-report.txt TIMEOUT 180
                  SAVE ${old_saves}/v${v}.json)
endforeach()

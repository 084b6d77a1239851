# The floors of the core, bottom to top. A file includes its own floor and the floors below it, never
# one above, and every folder of core/src stands on one floor:
#   engine/model  the plain model everything reads: ids, inventory, state, events, names, geometry
#   content       the content tables
#   research      technologies and objectives
#   voxel         terrain and voxel edits (an edit may complete an objective)
#   automation    interaction, placement, power, machines, conveyors, veins, the rover
#   engine        the rules over them all: new game, the step, walking, demos, prompts, status texts
#   save          the save file, which checks and rebuilds all of the above
# Run as `cmake -DSRC=<core/src> -P`.
cmake_minimum_required(VERSION 3.25)
set(floors engine/model content research voxel automation engine save)

# The floor of a path under core/src ("engine/model/state.h" is on engine/model, "engine/step.h" on engine).
function(floor_of path out)
  if(path MATCHES "^engine/model/")
    set(floor engine/model)
  else()
    string(REGEX REPLACE "/.*" "" floor "${path}")
  endif()
  list(FIND floors "${floor}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

set(failures "")
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
foreach(file IN LISTS files)
  floor_of("${file}" own)
  if(own LESS 0)
    list(APPEND failures "${file}: on no floor")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
    floor_of("${included}" floor)
    if(floor LESS 0)
      list(APPEND failures "${file}: ${line} (on no floor)")
    elseif(floor GREATER own)
      list(APPEND failures "${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "includes that run up a floor:\n  ${text}")
endif()

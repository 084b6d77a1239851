# The doors between the app's modules. Every folder of src is a module of the table below, and a file
# includes its own module, the modules its row names (plus core and platform), and nothing else. The
# doors run one way: the table must not make a circle. src/shared holds the few declarations whose own
# module would close one (app/NOTES.md says which and why); main builds the application from all of them.
# Run as `cmake -DSRC=<app/src> -DCORE=<core/src> -P`.
cmake_minimum_required(VERSION 3.25)

# module        may include
set(doors
  "shared      :"
  "theme       :"
  "world       : theme shared"
  "voxel       : world shared"
  "actors      : world shared"
  "factory     : actors world shared"
  "gameplay    : factory actors voxel world shared"
  "hud         : gameplay factory voxel theme shared"
  "research_ui : hud gameplay theme shared"
  "winwatch    : gameplay shared"
  "bot         : gameplay factory voxel winwatch shared"
  "main        : bot winwatch research_ui hud gameplay factory actors voxel world theme shared"
)

set(failures "")
set(modules "")
foreach(row IN LISTS doors)
  string(REGEX MATCH "^([a-z_]+) *:(.*)$" _ "${row}")
  set(module "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" opens)
  separate_arguments(opens UNIX_COMMAND "${opens}")
  list(APPEND modules ${module})
  set(opens_${module} ${opens})
endforeach()
foreach(module IN LISTS modules)
  foreach(other IN LISTS opens_${module})
    if(NOT other IN_LIST modules)
      list(APPEND failures "the row of ${module} names ${other}, which is no module")
    endif()
  endforeach()
endforeach()

# One way: take away every module whose doors lead only to modules already taken away; what is left
# stands on a circle.
set(left ${modules})
set(progress TRUE)
while(progress)
  set(progress FALSE)
  foreach(module IN LISTS left)
    set(open FALSE)
    foreach(other IN LISTS opens_${module})
      if(other IN_LIST left)
        set(open TRUE)
      endif()
    endforeach()
    if(NOT open)
      list(REMOVE_ITEM left ${module})
      set(progress TRUE)
    endif()
  endforeach()
endwhile()
if(left)
  list(JOIN left ", " text)
  list(APPEND failures "the doors make a circle (these modules stand on it or above it): ${text}")
endif()

file(GLOB folders RELATIVE "${SRC}" "${SRC}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${SRC}/${folder}" AND NOT folder IN_LIST modules)
    list(APPEND failures "src/${folder} is no module of the table")
  endif()
endforeach()

# An include names a module when the file is in src; "voxel/voxel.h" is the core's voxel module, which
# shares its folder name with the app's. A file of the app that the core has too would hide one of them.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
foreach(file IN LISTS files)
  if(EXISTS "${CORE}/${file}")
    list(APPEND failures "src/${file} has the path of a core file")
  endif()
  string(REGEX REPLACE "/.*" "" own "${file}")
  if(NOT file MATCHES "/")
    list(APPEND failures "src/${file} is in no module")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^#include \"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"(([a-z_]+)/[^\"]*)\".*" "\\1" included "${line}")
    string(REGEX REPLACE "/.*" "" module "${included}")
    if(EXISTS "${SRC}/${included}" AND NOT module STREQUAL own AND NOT module IN_LIST opens_${own})
      list(APPEND failures "${file}: ${line}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the doors between the app's modules:\n  ${text}")
endif()

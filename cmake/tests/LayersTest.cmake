# The layer check on a small tree of its own, built with the same functions as the system: run as
# `cmake -DWORK=<folder> -DGENERATOR=<generator> -P LayersTest.cmake`. A tree whose includes keep to their
# layers builds and its programs run; an include that reaches up, within a library or across two, fails
# the build, and an area named before it is declared or a file in no area fails the configuration.
cmake_minimum_required(VERSION 3.25)
get_filename_component(modules ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(tree ${WORK}/tree)
set(build ${WORK}/build)
file(REMOVE_RECURSE ${WORK})

function(write path text)
  file(WRITE ${tree}/${path} "${text}\n")
endfunction()

# A header declaring `int function();`, below its includes.
function(header path function)
  set(text "#pragma once")
  foreach(included IN LISTS ARGN)
    string(APPEND text "\n#include \"${included}\"")
  endforeach()
  write(${path} "${text}\nint ${function}();")
endfunction()

write(CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(Layers LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
list(APPEND CMAKE_MODULE_PATH ${modules})
include(UninstallLibrary)
add_subdirectory(platform)
add_subdirectory(kit)
add_subdirectory(core)
add_subdirectory(tool)")
# platform: one library and one unit.
write(platform/CMakeLists.txt "uninstall_library(platform)")
header(platform/Base.h base)
write(platform/Base.cpp "#include \"platform/Base.h\"\nint base() { return 0; }")
# kit: one library whose folders are areas.
write(kit/CMakeLists.txt "uninstall_library(kit LINKS platform)\nuninstall_area(low)\nuninstall_area(high USES low)")
header(kit/low/Low.h low platform/Base.h)
write(kit/low/Low.cpp "#include \"kit/low/Low.h\"\nint low() { return 1; }")
header(kit/high/High.h high kit/low/Low.h)
write(kit/high/High.cpp "#include \"kit/high/High.h\"\nint high() { return 2; }")
# core: a static library per area.
write(core/CMakeLists.txt "uninstall_area(paths USES kit)\nuninstall_area(finder USES paths)\nuninstall_areas_library(core)")
header(core/paths/Paths.h paths kit/high/High.h)
write(core/paths/Paths.cpp "#include \"core/paths/Paths.h\"\nint paths() { return high(); }")
header(core/finder/Finder.h finder core/paths/Paths.h)
write(core/finder/Finder.cpp "#include \"core/finder/Finder.h\"\nint finder() { return paths() - 2; }")
# tool: a library and a program over it.
write(tool/CMakeLists.txt "uninstall_library(tool LINKS core PROGRAM decider)")
header(tool/Decide.h decide core/finder/Finder.h)
write(tool/Decide.cpp "#include \"tool/Decide.h\"\nint decide() { return finder(); }")
write(tool/main.cpp "#include \"tool/Decide.h\"\nint main() { return decide(); }")

# Configures and builds the tree; `expected` is "built", or a line of the failure that must be shown.
function(expect case expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${GENERATOR}
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  if(NOT failed)
    execute_process(COMMAND ${build}/tool/decider RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  if(expected STREQUAL "built")
    if(failed)
      message(FATAL_ERROR "${case}: expected to build and run, but:\n${output}")
    endif()
  elseif(NOT failed)
    message(FATAL_ERROR "${case}: expected to fail with \"${expected}\", but it built")
  else()
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${case}: expected \"${expected}\" in:\n${output}")
    endif()
  endif()
endfunction()

expect("Includes that keep to their layers" "built")

# Each probe reaches up from a lower unit and is taken back before the next.
set(probes
  "kit/low/Low.h|kit/high/High.h|kit/low reaches past its layer"
  "platform/Base.h|kit/low/Low.h|platform reaches past its layer"
  "core/paths/Paths.h|core/finder/Finder.h|core/paths reaches past its layer"
  "kit/high/High.h|core/paths/Paths.h|kit/high reaches past its layer"
  "core/finder/Finder.h|tool/Decide.h|core/finder reaches past its layer")
foreach(probe IN LISTS probes)
  string(REPLACE "|" ";" probe "${probe}")
  list(GET probe 0 file)
  list(GET probe 1 included)
  list(GET probe 2 expected)
  file(READ ${tree}/${file} kept)
  file(APPEND ${tree}/${file} "#include \"${included}\"\n")
  expect("${file} including ${included}" "${expected}")
  file(WRITE ${tree}/${file} "${kept}")
endforeach()
expect("Every probe taken back" "built")

write(kit/CMakeLists.txt "uninstall_library(kit LINKS platform)\nuninstall_area(high USES low)\nuninstall_area(low)")
expect("An area naming one declared below it"
  "The area high uses low, which is neither an area declared above it nor a library")
write(kit/CMakeLists.txt "uninstall_library(kit LINKS platform)\nuninstall_area(low)")
expect("A file in no area" "These files of kit lie in none of its areas: kit/high/High.cpp kit/high/High.h")

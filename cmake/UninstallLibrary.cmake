# The libraries, their areas and the test programs, and the layers they form.
#
# Every library, area and test program is a unit named by its folder below the source root
# ("testsupport", "UninstallCore/finder", "TessaryUI/quick/Glass", "UninstallCore/tests") and says which
# units it uses. A library's name ("UninstallCore", "TessaryKit") stands for its areas, or for its one
# unit when it has none, and a name that is no unit but a folder holding units for every unit in it but
# its tests. The uses may form no cycle, and a file may include headers only of its own unit and of the
# units its unit uses, directly or through others: the build checks each unit's includes before it
# compiles the unit, because static libraries that reach up into each other still link.
# A dropped result that may carry a failure (`[[nodiscard]]`) does not compile.
# GCC 12 optimising `"text" + std::move(string)` sees the library's own copy inside std::string as
# overlapping (GCC bug 105651, mended in 13) and warns at every such line; that one check stays off there.
set(_uninstall_gcc12 $<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>)
set(UNINSTALL_WARNINGS -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Werror=unused-result
    $<${_uninstall_gcc12}:-Wno-restrict>)
set(UNINSTALL_CHECK_LAYERS ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)
set(UNINSTALL_LAYERS_FILE ${CMAKE_BINARY_DIR}/layers/layers.cmake)

# The code files of a folder: headers, sources and X-macro lists, without the tests/ folder and the
# named folders below it.
function(_uninstall_code_files out folder recurse)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(patterns ${folder}/*.h ${folder}/*.cpp ${folder}/*.def)
  if(recurse)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB files CONFIGURE_DEPENDS ${patterns})
  endif()
  list(FILTER files EXCLUDE REGEX "^${folder}/(.*/)?tests/")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${folder}/${excluded}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Records a unit; `target`, when given, is the target whose build checks the unit's includes first.
function(_uninstall_unit unit)
  cmake_parse_arguments(ARG "" "TARGET" "USES;FILES" ${ARGN})
  get_property(units GLOBAL PROPERTY UNINSTALL_UNITS)
  if(unit IN_LIST units)
    message(FATAL_ERROR "The unit ${unit} is declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY UNINSTALL_UNITS ${unit})
  string(MAKE_C_IDENTIFIER "${unit}" id)
  set_property(GLOBAL PROPERTY UNINSTALL_UNIT_${id}_USES ${ARG_USES})
  set_property(GLOBAL PROPERTY UNINSTALL_UNIT_${id}_FILES ${ARG_FILES})
  if(NOT ARG_TARGET)
    return()
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/layers/${id}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYERS=${UNINSTALL_LAYERS_FILE} -DUNIT=${unit} -DSTAMP=${stamp}
            -P ${UNINSTALL_CHECK_LAYERS}
    DEPENDS ${ARG_FILES} ${UNINSTALL_LAYERS_FILE} ${UNINSTALL_CHECK_LAYERS}
    COMMENT "Checking the includes of ${unit}"
    VERBATIM)
  # Named for the unit: the areas of one library share its target.
  add_custom_target(${id}_layers ALL DEPENDS ${stamp})
  get_target_property(type ${ARG_TARGET} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(${ARG_TARGET} ${id}_layers)
  endif()
endfunction()

# With UNINSTALL_UNITY, a target's sources compile in batches of sixteen, each batch one file that
# includes them in turn, so the headers they share (the standard library, GoogleTest, nlohmann-json) are
# read once per batch; those of Qt cost more, and the Qt side's modules and test programs (with
# UNINSTALL_QT_BATCH) take twenty-four. The test programs of the libraries read GoogleTest besides and
# instantiate its templates again in every batch: they take thirty-two (UNINSTALL_TEST_BATCH). File-local
# names must then differ across the files of a target. GCC takes the included files for headers, and
# warns of every test fixture in an anonymous namespace.
set(UNINSTALL_QT_BATCH 24)
set(UNINSTALL_TEST_BATCH 32)
function(_uninstall_unity target)
  if(UNINSTALL_UNITY)
    set(size 16)
    if(ARGC GREATER 1)
      set(size ${ARGV1})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A static library of the given sources, or an interface library when there are none yet, which still
# passes on its include path and links.
function(_uninstall_add_library name sources links)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${UNINSTALL_WARNINGS})
    target_link_libraries(${name} PUBLIC ${links})
    _uninstall_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${links})
  endif()
endfunction()

# A library declared in this folder: its areas may follow (uninstall_area), and once the folder is read
# it is checked as its areas, every code file in one of them, or as one unit when it has none.
function(_uninstall_library_declared name unit files uses)
  set_property(GLOBAL PROPERTY UNINSTALL_LIBRARY_${name}_UNIT ${unit})
  set_property(GLOBAL PROPERTY UNINSTALL_LIBRARY_${name}_FILES ${files})
  set_property(GLOBAL PROPERTY UNINSTALL_LIBRARY_${name}_USES ${uses})
  set_property(DIRECTORY PROPERTY UNINSTALL_LIBRARY ${name})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _uninstall_finish_library [[${name}]])")
endfunction()

function(_uninstall_finish_library name)
  get_property(unit GLOBAL PROPERTY UNINSTALL_LIBRARY_${name}_UNIT)
  get_property(files GLOBAL PROPERTY UNINSTALL_LIBRARY_${name}_FILES)
  get_property(areas GLOBAL PROPERTY UNINSTALL_LIBRARY_${name}_AREAS)
  if(NOT areas)
    get_property(uses GLOBAL PROPERTY UNINSTALL_LIBRARY_${name}_USES)
    _uninstall_unit(${unit} TARGET ${name} USES ${uses} FILES ${files})
    set_property(GLOBAL PROPERTY UNINSTALL_GROUP_${name} ${unit})
    return()
  endif()
  set(strays)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
    set(found FALSE)
    foreach(area IN LISTS areas)
      if(shown MATCHES "^${area}/")
        set(found TRUE)
        break()
      endif()
    endforeach()
    if(NOT found)
      list(APPEND strays ${shown})
    endif()
  endforeach()
  if(strays)
    list(JOIN strays "\n  " strays)
    message(FATAL_ERROR "These files of ${name} lie in none of its areas:\n  ${strays}\n"
                        "Move them into an area, or declare their folder with uninstall_area.")
  endif()
  set_property(GLOBAL PROPERTY UNINSTALL_GROUP_${name} ${areas})
endfunction()

# One static library per top folder (or, with FOLDER, per folder below it); its sources are every .cpp
# below the folder except tests/ and the folders a library names as programs or resources of their own.
# With PROGRAM, the program of that name is built of MAIN (main.cpp when not named), which the library
# leaves out, over the library.
function(uninstall_library name)
  cmake_parse_arguments(ARG "" "FOLDER;PROGRAM;MAIN" "EXCLUDE;LINKS" ${ARGN})
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FOLDER)
    set(folder ${folder}/${ARG_FOLDER})
  endif()
  file(RELATIVE_PATH unit ${CMAKE_SOURCE_DIR} ${folder})
  _uninstall_code_files(files ${folder} TRUE EXCLUDE ${ARG_EXCLUDE})
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(ARG_PROGRAM)
    if(NOT ARG_MAIN)
      set(ARG_MAIN main.cpp)
    endif()
    list(REMOVE_ITEM sources ${folder}/${ARG_MAIN})
  endif()
  _uninstall_add_library(${name} "${sources}" "${ARG_LINKS}")
  if(ARG_PROGRAM)
    add_executable(${ARG_PROGRAM} ${folder}/${ARG_MAIN})
    target_compile_options(${ARG_PROGRAM} PRIVATE ${UNINSTALL_WARNINGS})
    target_link_libraries(${ARG_PROGRAM} PRIVATE ${name})
  endif()
  _uninstall_library_declared(${name} ${unit} "${files}" "${ARG_LINKS}")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    if(IS_DIRECTORY ${folder}/${excluded} AND NOT excluded MATCHES "\\.bundle$")
      # Known, so that an include of it counts against the library, which does not use it.
      set_property(GLOBAL APPEND PROPERTY UNINSTALL_PLACEHOLDERS ${unit}/${excluded})
    endif()
  endforeach()
endfunction()

# Turns the ahead-of-time C++ of a QML module's files off when UNINSTALL_QML_AOT is: they compile to
# bytecode alone then.
function(uninstall_qml_compilation target)
  if(NOT UNINSTALL_QML_AOT)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
endfunction()

# Finds the Qt components a folder builds with; when the build leaves out the Qt side (UNINSTALL_QT off),
# leaves out the rest of the calling folder instead. A macro, so that its return() ends the folder's list.
macro(uninstall_find_qt)
  if(NOT UNINSTALL_QT)
    return()
  endif()
  find_package(Qt6 6.4 REQUIRED COMPONENTS ${ARGN})
  _uninstall_claim_cores_at_end()
endmacro()

# The tests of the Qt side each keep a core busy, but for those labelled `waits`, which spend their time
# waiting on the programs they start: run with a resource file that offers one slot of `cores` per core
# (scripts/test writes it) and one test more than there are cores, ctest runs a waiting test beside as
# many busy ones as there are cores. Without a resource file ctest lets this be.
function(_uninstall_claim_cores_at_end)
  get_property(deferred DIRECTORY PROPERTY UNINSTALL_CLAIMS_CORES)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY UNINSTALL_CLAIMS_CORES ON)
    cmake_language(DEFER CALL _uninstall_claim_cores)
  endif()
endfunction()

function(_uninstall_claim_cores)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    if(NOT "waits" IN_LIST labels)
      set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "cores:1")
    endif()
  endforeach()
endfunction()

# The Qt Quick module URI, the library <name> of the .qml files and the C++ glue in every folder below
# this one but tests/, linked statically into each program that shows it. Its folders are areas, as a
# library's are; a type keeps its name in whichever folder its file lies. DEPENDENCIES names the QML
# modules it imports besides QtQuick.
function(uninstall_qml_module name)
  if(NOT UNINSTALL_QT)
    message(FATAL_ERROR "The QML module ${name} is declared in a build without the Qt side: "
                        "declare it below uninstall_find_qt, which leaves the folder out then")
  endif()
  cmake_parse_arguments(ARG "" "URI" "LINKS;DEPENDENCIES" ${ARGN})
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH unit ${CMAKE_SOURCE_DIR} ${folder})
  _uninstall_code_files(files ${folder} TRUE)
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
  file(GLOB_RECURSE views RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.qml)
  list(FILTER views EXCLUDE REGEX "(^|/)tests/")
  # The generated type registration includes the glue headers by their bare names.
  set(header_folders)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      get_filename_component(header_folder ${source} DIRECTORY)
      list(APPEND header_folders ${header_folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_folders)
  string(REPLACE "." "/" path ${ARG_URI})
  set(CMAKE_AUTOMOC ON)
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    STATIC
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${path}
    QML_FILES ${views}
    SOURCES ${sources}
    DEPENDENCIES QtQuick ${ARG_DEPENDENCIES})
  uninstall_qml_compilation(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${header_folders})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  # Our warnings and sanitizers apply to the whole module, most of the code Qt generates beside our
  # sources too: options given to single sources would keep each of them out of the batches, and most
  # Qt sources cost their headers, not their lines (those that do not follow). The programs that link
  # the module link the sanitizers' runtime.
  target_compile_options(${name} PRIVATE ${UNINSTALL_WARNINGS} ${UNINSTALL_QT_SANITIZE})
  target_link_options(${name} INTERFACE ${UNINSTALL_QT_SANITIZE})
  _uninstall_unity(${name} ${UNINSTALL_QT_BATCH})
  # The C++ that qmlcachegen compiles the views to is Qt's own code: neither checked nor batched. Compiled
  # to bytecode only, a view is an array of bytes in a namespace of its own, which costs nothing but the
  # header it includes: those batch with the rest.
  get_target_property(module_sources ${name} SOURCES)
  list(FILTER module_sources INCLUDE REGEX "/\\.rcc/qmlcache/")
  if(NOT UNINSTALL_QML_AOT)
    list(FILTER module_sources EXCLUDE REGEX "_qml\\.cpp$")
  endif()
  set_source_files_properties(${module_sources} PROPERTIES COMPILE_OPTIONS "-w;-fno-sanitize=all")
  # Two files Qt writes for a module cost far more than their lines: the registration of its types
  # and the meta-object code of its classes, where Qt's registration and meta-type templates are
  # instantiated for every type (each over half a minute of the build with the sanitizer's checks and
  # debug information in them). They are Qt's own code too: each compiles on its own, unchecked and
  # without debug information, at half the cost.
  get_target_property(registrations ${name} SOURCES)
  list(FILTER registrations INCLUDE REGEX "_qmltyperegistrations\\.cpp$")
  set_source_files_properties(${registrations} ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES COMPILE_OPTIONS "-w;-fno-sanitize=all;-g0")
  _uninstall_library_declared(${name} ${unit} "${files}" "${ARG_LINKS}")
endfunction()

# One area of a library: a folder of it, declared in the library's folder, lowest first, with what it
# uses. USES names the areas of the library declared above it, so that the uses cannot form a cycle, and
# the libraries, or areas of other libraries, it uses besides platform, which every area uses. Where the
# folder declares a library (uninstall_library, uninstall_qml_module), its areas share its target and
# are told apart by their includes; elsewhere (the core) each area is the static library
# <folder>_<area> of the .cpp files in <area>/, and uninstall_areas_library stands for them all.
function(uninstall_area area)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  get_property(library DIRECTORY PROPERTY UNINSTALL_LIBRARY)
  if(library)
    get_property(folder GLOBAL PROPERTY UNINSTALL_LIBRARY_${library}_UNIT)
    set(prefix ${library})
    get_property(declared GLOBAL PROPERTY UNINSTALL_LIBRARY_${library}_AREAS)
  else()
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${folder}" prefix)
    get_property(declared DIRECTORY PROPERTY UNINSTALL_AREA_UNITS)
  endif()
  set(links)
  set(uses)
  if(NOT folder STREQUAL "platform")
    set(links platform)
    set(uses platform)
  endif()
  get_property(units GLOBAL PROPERTY UNINSTALL_UNITS)
  foreach(used IN LISTS ARG_USES)
    if("${folder}/${used}" IN_LIST declared)
      list(APPEND uses ${folder}/${used})
      list(APPEND links ${prefix}_${used})
    elseif(TARGET ${used})
      list(APPEND uses ${used})
      list(APPEND links ${used})
    elseif(used IN_LIST units)
      # An area of another library, which comes with linking that library.
      list(APPEND uses ${used})
    else()
      message(FATAL_ERROR "The area ${area} uses ${used}, which is neither an area declared above it nor a library; "
                          "areas are declared lowest first, so that their uses cannot form a cycle")
    endif()
  endforeach()
  _uninstall_code_files(files ${CMAKE_SOURCE_DIR}/${folder}/${area} TRUE)
  if(library)
    _uninstall_unit(${folder}/${area} TARGET ${library} USES ${uses} FILES ${files})
    set_property(GLOBAL APPEND PROPERTY UNINSTALL_LIBRARY_${library}_AREAS ${folder}/${area})
    return()
  endif()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  _uninstall_add_library(${prefix}_${area} "${sources}" "${links}")
  _uninstall_unit(${folder}/${area} TARGET ${prefix}_${area} USES ${uses} FILES ${files})
  # A library that links the area's target alone (`UninstallCore_trashwatch`) uses the area alone.
  set_property(GLOBAL PROPERTY UNINSTALL_GROUP_${prefix}_${area} ${folder}/${area})
  set_property(DIRECTORY APPEND PROPERTY UNINSTALL_AREAS ${prefix}_${area})
  set_property(DIRECTORY APPEND PROPERTY UNINSTALL_AREA_UNITS ${folder}/${area})
endfunction()

# The library that stands for every area declared in this folder so far.
function(uninstall_areas_library library)
  get_property(areas DIRECTORY PROPERTY UNINSTALL_AREAS)
  add_library(${library} INTERFACE)
  target_link_libraries(${library} INTERFACE ${areas})
  get_property(units DIRECTORY PROPERTY UNINSTALL_AREA_UNITS)
  set_property(GLOBAL PROPERTY UNINSTALL_GROUP_${library} ${units})
endfunction()

# A unit of the given files that no library declares (a QML module of its own, the tests of a Qt
# program), checked before `target` is built.
function(uninstall_unit unit)
  cmake_parse_arguments(ARG "" "TARGET" "USES;FILES" ${ARGN})
  _uninstall_unit(${unit} TARGET ${ARG_TARGET} USES ${ARG_USES} FILES ${ARG_FILES})
endfunction()

# The sources of a unity-built target, each compiled on its own only to check it (see CompileAlone.sh),
# in the target <target>_alone, which the target tests_alone gathers. A file that uses what only an earlier
# file of its batch includes compiles in a batch; alone, it fails. A build without unity that makes
# tests_alone has then compiled every source on its own, the test programs' included, without building them.
set(UNINSTALL_COMPILE_ALONE ${CMAKE_CURRENT_LIST_DIR}/CompileAlone.sh)
function(_uninstall_alone target links)
  if(NOT TARGET tests_alone)
    add_custom_target(tests_alone)
  endif()
  get_target_property(sources ${target} SOURCES)
  add_library(${target}_alone OBJECT EXCLUDE_FROM_ALL ${sources})
  set_target_properties(${target}_alone PROPERTIES UNITY_BUILD OFF CXX_COMPILER_LAUNCHER ${UNINSTALL_COMPILE_ALONE})
  target_link_libraries(${target}_alone PRIVATE ${links})
  target_compile_definitions(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  add_dependencies(tests_alone ${target}_alone)
endfunction()

# The tests of a library: every .cpp in its tests/ folder, one executable, each test known to CTest. They
# use the library, what it uses and the file and byte helpers of testsupport; FIXTURE_MAC adds the fixture
# Mac, which only the tests of the core and above may use. MAIN names the test program's main when it lies
# in the tests of a library it uses, so that two rooms that start their tests alike share one.
function(uninstall_tests name)
  if(NOT UNINSTALL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "FIXTURE_MAC" "MAIN" "LIBRARIES" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT sources)
    return()
  endif()
  if(ARG_MAIN)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${ARG_MAIN})
  endif()
  set(support testsupport)
  if(ARG_FIXTURE_MAC)
    set(support testsupport_mac testsupport)
  endif()
  add_executable(${name}_tests ${sources})
  target_compile_options(${name}_tests PRIVATE ${UNINSTALL_WARNINGS})
  # AddressSanitizer's check of locals used past their scope guards every local of every test body, and
  # the test macros make many; UndefinedBehaviorSanitizer's checks of each use of a pointer (null,
  # alignment, pointer arithmetic that wraps) guard every access the test macros expand to. Together they
  # cost the test programs a third of their building, while the libraries under test keep them, and
  # AddressSanitizer still stops a test that uses a null pointer.
  if(UNINSTALL_SANITIZE)
    target_compile_options(${name}_tests PRIVATE -fno-sanitize-address-use-after-scope
      -fno-sanitize=alignment,null,pointer-overflow)
  endif()
  _uninstall_unity(${name}_tests ${UNINSTALL_TEST_BATCH})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_LIBRARIES} ${support} GTest::gtest GTest::gmock GTest::gtest_main)
  set(uses ${name} ${ARG_LIBRARIES} testsupport)
  if(ARG_FIXTURE_MAC)
    list(APPEND uses testsupport/mac)
  endif()
  _uninstall_unit(${folder}/tests TARGET ${name}_tests USES ${uses} FILES ${sources} ${headers})
  _uninstall_alone(${name}_tests "${name};${ARG_LIBRARIES};${support};GTest::gtest;GTest::gmock")
  # One test process per library: starting a sanitized process per case costs more than the cases.
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "UNINSTALL_TESTING=1" TIMEOUT 900)
endfunction()

# A test program's run as the test <name>, or, with SHARDS above one, as the tests <name>_1 to
# <name>_<SHARDS>, among which GoogleTest's sharding deals its cases, each to exactly one: a long run under
# valgrind then keeps every core busy. COST, shared among the shards, starts the longest runs first.
function(uninstall_sharded_test name)
  cmake_parse_arguments(ARG "" "SHARDS;COST;TIMEOUT" "COMMAND;ENVIRONMENT;LABELS" ${ARGN})
  if(NOT ARG_SHARDS OR ARG_SHARDS EQUAL 1)
    add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" COST ${ARG_COST} TIMEOUT ${ARG_TIMEOUT}
      LABELS "${ARG_LABELS}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  math(EXPR cost "${ARG_COST} / ${ARG_SHARDS}")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    add_test(NAME ${name}_${number} COMMAND ${ARG_COMMAND})
    set_tests_properties(${name}_${number} PROPERTIES
      ENVIRONMENT "${ARG_ENVIRONMENT};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}" COST ${cost}
      TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
  endforeach()
endfunction()

# A library's resource bundle ("<folder>/<name>.bundle" below the library) copied beside every program
# at build time, before the library is built.
function(uninstall_resource_bundle library bundle)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${bundle})
  get_filename_component(name ${bundle} NAME)
  set(output ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/*)
  add_custom_command(OUTPUT ${output}/.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${output}
    COMMAND ${CMAKE_COMMAND} -E touch ${output}/.stamp
    DEPENDS ${files}
    COMMENT "Copying the resource bundle ${name}")
  add_custom_target(${library}Bundle ALL DEPENDS ${output}/.stamp)
  add_dependencies(${library} ${library}Bundle)
endfunction()

# Once every unit is known: each unit's uses are spelled out as the units they stand for, checked for
# cycles, closed over, and written with each unit's files for the include checks.
function(_uninstall_write_layers)
  get_property(units GLOBAL PROPERTY UNINSTALL_UNITS)
  get_property(placeholders GLOBAL PROPERTY UNINSTALL_PLACEHOLDERS)
  foreach(placeholder IN LISTS placeholders)
    if(NOT placeholder IN_LIST units)
      list(APPEND units ${placeholder})
    endif()
  endforeach()
  set(remaining)
  foreach(unit IN LISTS units)
    string(MAKE_C_IDENTIFIER "${unit}" id)
    get_property(named GLOBAL PROPERTY UNINSTALL_UNIT_${id}_USES)
    set(uses)
    foreach(name IN LISTS named)
      get_property(group GLOBAL PROPERTY UNINSTALL_GROUP_${name})
      if(group)
        list(APPEND uses ${group})
      elseif(name IN_LIST units)
        list(APPEND uses ${name})
      else()
        foreach(candidate IN LISTS units)
          if(candidate MATCHES "^${name}/" AND NOT candidate MATCHES "/tests$")
            list(APPEND uses ${candidate})
          endif()
        endforeach()
      endif()
    endforeach()
    list(REMOVE_ITEM uses ${unit})
    list(REMOVE_DUPLICATES uses)
    set(uses_${id} ${uses})
    list(APPEND remaining ${unit})
  endforeach()

  # Lowest first: a unit is closed once every unit it uses is; what is left at the end lies on a cycle.
  set(contents "set(UNINSTALL_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\nset(UNITS \"${units}\")\n")
  while(remaining)
    set(progress FALSE)
    foreach(unit IN LISTS remaining)
      string(MAKE_C_IDENTIFIER "${unit}" id)
      set(ready TRUE)
      set(closure ${uses_${id}})
      foreach(used IN LISTS uses_${id})
        if(used IN_LIST remaining)
          set(ready FALSE)
          break()
        endif()
        string(MAKE_C_IDENTIFIER "${used}" usedID)
        list(APPEND closure ${closure_${usedID}})
      endforeach()
      if(ready)
        list(REMOVE_DUPLICATES closure)
        set(closure_${id} ${closure})
        list(REMOVE_ITEM remaining ${unit})
        set(progress TRUE)
        get_property(files GLOBAL PROPERTY UNINSTALL_UNIT_${id}_FILES)
        string(APPEND contents "set(UNIT_${id}_USES \"${closure}\")\nset(UNIT_${id}_FILES \"${files}\")\n")
      endif()
    endforeach()
    if(NOT progress)
      # Units that only use the cycle, and that no unit left uses, are not part of it.
      set(pruned TRUE)
      while(pruned)
        set(pruned FALSE)
        foreach(unit IN LISTS remaining)
          set(used FALSE)
          foreach(other IN LISTS remaining)
            string(MAKE_C_IDENTIFIER "${other}" otherID)
            if(unit IN_LIST uses_${otherID})
              set(used TRUE)
            endif()
          endforeach()
          if(NOT used)
            list(REMOVE_ITEM remaining ${unit})
            set(pruned TRUE)
          endif()
        endforeach()
      endwhile()
      set(cycle)
      foreach(unit IN LISTS remaining)
        string(MAKE_C_IDENTIFIER "${unit}" id)
        set(kept)
        foreach(used IN LISTS uses_${id})
          if(used IN_LIST remaining)
            list(APPEND kept ${used})
          endif()
        endforeach()
        list(JOIN kept ", " kept)
        list(APPEND cycle "  ${unit} uses ${kept}")
      endforeach()
      list(JOIN cycle "\n" cycle)
      message(FATAL_ERROR "These units use each other in a cycle:\n${cycle}")
    endif()
  endwhile()

  # Written only when it changes, so that configuring again does not check every unit again.
  set(old "")
  if(EXISTS ${UNINSTALL_LAYERS_FILE})
    file(READ ${UNINSTALL_LAYERS_FILE} old)
  endif()
  if(NOT old STREQUAL contents)
    file(WRITE ${UNINSTALL_LAYERS_FILE} "${contents}")
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _uninstall_write_layers)

# One static library per top folder; its sources are every .cpp below the folder except tests/ and the
# folders a library names as programs of their own.
set(UNINSTALL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)

function(uninstall_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${folder}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${UNINSTALL_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    # A library without sources of its own yet still passes on its include path and links.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# The tests of a library: every .cpp in its tests/ folder, one executable, each test known to CTest.
function(uninstall_tests name)
  if(NOT UNINSTALL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_compile_options(${name}_tests PRIVATE ${UNINSTALL_WARNINGS})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_LIBRARIES} testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  # One test process per library: starting a sanitized process per case costs more than the cases.
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "UNINSTALL_TESTING=1" TIMEOUT 900)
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

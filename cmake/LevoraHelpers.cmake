# Shared compile settings for every target of the project.
add_library(levora_options INTERFACE)
target_compile_features(levora_options INTERFACE cxx_std_20)
target_include_directories(levora_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(levora_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports moves of std::variant holding strings as "maybe uninitialized"
# at -O2 (a known false positive); the warning stays on for other compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(levora_options INTERFACE -Wno-maybe-uninitialized)
endif()
if(LEVORA_WERROR)
  target_compile_options(levora_options INTERFACE -Werror)
endif()
if(LEVORA_SANITIZE)
  target_compile_options(levora_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(levora_options INTERFACE -fsanitize=address,undefined)
endif()

if(LEVORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LEVORA_FUZZ needs clang (libFuzzer)")
  endif()
  target_compile_options(levora_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(levora_options INTERFACE -fsanitize=address,undefined)
endif()

# levora_add_library(name SOURCES ... [DEPS ...])
function(levora_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC levora_options ${ARG_DEPS})
endfunction()

# Every test ends within its timeout, so a test that hangs (a box nobody
# answers, a lock waited on for ever) fails by its name instead of holding the
# run until CI gives up on it; ctest's own default is ten million seconds.
# A timeout is a few times the test's run under the sanitizers on a busy
# 2-core machine, which is several times its plain run on a free one.
# every_test_has_a_timeout (tests/scripts) fails on a test registered without.
set(LEVORA_TEST_TIMEOUT 120)

# levora_add_test(name [QT] [TIMEOUT seconds] SOURCES ... [DEPS ...]
#                 [OWN_PROCESS filters ...]):
# one GoogleTest program, registered with CTest as one test that runs all its
# cases in one process. Starting a process (with Qt, fonts and the sanitizers)
# costs more than most cases; a failing case is named in the program's output,
# which `ctest --output-on-failure` shows. QT gives it the main that creates
# Qt's application object for tests that open windows. TIMEOUT, for a program
# that needs longer than LEVORA_TEST_TIMEOUT, holds for each of its runs.
#
# A case that needs a process of its own (one that forks and kills, or leaves
# the process in a state it cannot undo) is named under OWN_PROCESS by a gtest
# filter ("Suite.Case", "Suite.*"): each filter runs as the CTest test
# <name>.<filter>, and every other run of the program leaves it out.
function(levora_add_test name)
  cmake_parse_arguments(ARG "QT" "TIMEOUT" "SOURCES;DEPS;OWN_PROCESS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(LEVORA_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC holds a fixture in an unnamed namespace against a test class only
    # when the source is not the main file, which in a batch it no longer is.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_link_libraries(${name} PRIVATE levora_options ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE levora_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_property(TARGET ${name} PROPERTY LEVORA_OWN_PROCESS "${ARG_OWN_PROCESS}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${LEVORA_TEST_TIMEOUT})
  endif()
  set_property(TARGET ${name} PROPERTY LEVORA_TEST_TIMEOUT ${ARG_TIMEOUT})
  levora_run_test(${name} ${name})
  foreach(filter IN LISTS ARG_OWN_PROCESS)
    levora_run_test(${name}.${filter} ${name} FILTER ${filter})
  endforeach()
endfunction()

# levora_run_test(test program [FILTER filter] [TIMEOUT seconds]
#                 [ENVIRONMENT var=value ...]):
# registers one run of a levora_add_test program with CTest: the cases the
# gtest filter selects (all by default), less the program's OWN_PROCESS cases
# unless the filter names them. A run that selects no case fails, so a filter
# that no longer matches is not a silent pass. The run has the program's
# timeout unless it names its own.
function(levora_run_test test program)
  cmake_parse_arguments(ARG "" "FILTER;TIMEOUT" "ENVIRONMENT" ${ARGN})
  get_property(own TARGET ${program} PROPERTY LEVORA_OWN_PROCESS)
  set(filter "*")
  if(ARG_FILTER)
    set(filter "${ARG_FILTER}")
  endif()
  if(own AND NOT ARG_FILTER IN_LIST own)
    list(JOIN own ":" excluded)
    string(APPEND filter "-${excluded}")
  endif()
  if(NOT ARG_TIMEOUT)
    get_property(ARG_TIMEOUT TARGET ${program} PROPERTY LEVORA_TEST_TIMEOUT)
  endif()
  add_test(NAME ${test} COMMAND ${program} "--gtest_filter=${filter}")
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}"
    FAIL_REGULAR_EXPRESSION "Running 0 tests from"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()

# levora_add_x_test(name program TIMEOUT seconds SCREENS size...): registers
# runs of a test program in a virtual X server of each screen size, with a
# window manager (scripts/in-x-server.sh starts and stops both), as the CTest
# tests name@size.
function(levora_add_x_test name program)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SCREENS" ${ARGN})
  if(NOT ARG_TIMEOUT OR NOT ARG_SCREENS)
    message(FATAL_ERROR "levora_add_x_test(${name}) needs a TIMEOUT and SCREENS")
  endif()
  foreach(screen IN LISTS ARG_SCREENS)
    add_test(NAME ${name}@${screen}
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/in-x-server.sh ${screen}
              $<TARGET_FILE:${program}>)
    set_tests_properties(${name}@${screen} PROPERTIES
      ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8" TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()

# levora_check_folder_list(base skip folders...): stops the configure with a
# plain message when a listed folder has no CMakeLists.txt, or when a folder
# under base (but not under skip) has one and is missing from the list, which
# would otherwise leave it out of the build without a word.
function(levora_check_folder_list base skip)
  set(listed ${ARGN})
  foreach(folder IN LISTS listed)
    if(NOT EXISTS ${base}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR
        "The folder list in ${base}/CMakeLists.txt names \"${folder}\", but "
        "${base}/${folder}/CMakeLists.txt does not exist. Add that file, or take "
        "\"${folder}\" out of the list.")
    endif()
  endforeach()
  file(GLOB found RELATIVE ${base} ${base}/*/CMakeLists.txt ${base}/*/*/CMakeLists.txt
       ${base}/*/*/*/CMakeLists.txt)
  foreach(file IN LISTS found)
    get_filename_component(folder ${file} DIRECTORY)
    if(folder MATCHES "^(build|${skip})(/|$)" OR folder IN_LIST listed)
      continue()
    endif()
    message(FATAL_ERROR
      "${base}/${folder} has a CMakeLists.txt but is not in the folder list of "
      "${base}/CMakeLists.txt, so nothing in it would be built. Add \"${folder}\" "
      "to that list.")
  endforeach()
endfunction()

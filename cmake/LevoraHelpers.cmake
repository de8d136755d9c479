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

# levora_add_test(name [QT] SOURCES ... [DEPS ...]): one GoogleTest executable
# registered with CTest. QT gives it the main that creates Qt's application
# object for tests that open windows.
function(levora_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE levora_options ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE levora_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen")
endfunction()
include(GoogleTest)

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

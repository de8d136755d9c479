# Run in script mode at build time: writes a C++ source that holds every
# blank-database script as a string, so the programs need no file at run time.
#   cmake -DSOURCE_DIR=<this folder> -DOUTPUT=<file.cpp> -P EmbedScripts.cmake
include(${SOURCE_DIR}/BlankDatabaseList.cmake)

set(delimiter "levora_sql")
set(code "// Generated from data/blank/*.sql by EmbedScripts.cmake. Do not edit.\n")
string(APPEND code "#include \"data/blank/BlankDatabases.h\"\n\n")
string(APPEND code "namespace levora::blank {\nnamespace {\n\n")
string(APPEND code "constexpr BlankDatabase kDatabases[] = {\n")
foreach(entry IN LISTS LEVORA_BLANK_DATABASES)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} fileName)
  math(EXPR scriptStart "${bar} + 1")
  string(SUBSTRING "${entry}" ${scriptStart} -1 scriptName)
  file(READ ${SOURCE_DIR}/${scriptName} script)
  string(FIND "${script}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${scriptName} holds the text )${delimiter}\" and cannot be embedded")
  endif()
  string(APPEND code "    {\"${fileName}\",\n     R\"${delimiter}(${script})${delimiter}\"},\n")
endforeach()
string(APPEND code "};\n\n}  // namespace\n\n")
string(APPEND code "std::span<const BlankDatabase> blankDatabases() noexcept { return kDatabases; }\n\n")
string(APPEND code "}  // namespace levora::blank\n")

# Rewrite only on a change, so that an unchanged script compiles nothing again.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL code)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${code}")

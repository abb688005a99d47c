# The program links none of what only the analysis windows need; their plugin does, and
# links none of Tarvo's own libraries, which it takes from the program.
# Run as: cmake -DPROGRAM=... -DPLUGIN=... -P check_program_libraries.cmake
cmake_minimum_required(VERSION 3.25)
find_program(READELF readelf REQUIRED)
find_program(NM nm REQUIRED)

# The shared libraries that `file` names as needed.
function(needed file result)
  execute_process(COMMAND "${READELF}" --dynamic "${file}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${file}")
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" entries "${dynamic}")
  list(TRANSFORM entries REPLACE "Shared library: \\[([^]]+)\\]" "\\1")
  set(${result} "${entries}" PARENT_SCOPE)
endfunction()

needed("${PROGRAM}" program)
needed("${PLUGIN}" plugin)
if(NOT "libQt6Widgets.so.6" IN_LIST program)
  message(FATAL_ERROR "the program does not name Qt Widgets: ${program}")
endif()
foreach(analysisOnly libQt6Charts.so.6 libQt6Svg.so.6 libQt6OpenGL.so.6 libQt6OpenGLWidgets.so.6)
  if(analysisOnly IN_LIST program)
    message(FATAL_ERROR "the program links ${analysisOnly}, which only the analysis windows need")
  endif()
endforeach()
foreach(analysisNeeds libQt6Charts.so.6 libQt6Svg.so.6)
  if(NOT analysisNeeds IN_LIST plugin)
    message(FATAL_ERROR "the analysis windows' plugin does not link ${analysisNeeds}: ${plugin}")
  endif()
endforeach()

# Tarvo's own libraries live in the program only. Were they linked into the plugin too,
# it would define their functions and variables (T, D, B) a second time, with a second
# copy of their process-wide state (the decimal separator, the program's title).
# Inline functions and vtables (W, V, u) may be in both: they hold no state of their own.
function(strongsymbols file result)
  execute_process(COMMAND "${NM}" --dynamic --defined-only "${file}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${file}")
  endif()
  string(REGEX MATCHALL "[0-9a-f]+ [TDBR] _ZN5tarvo[^\n]*" entries "${listing}")
  list(TRANSFORM entries REPLACE "^[0-9a-f]+ [TDBR] " "")
  set(${result} "${entries}" PARENT_SCOPE)
endfunction()

strongsymbols("${PROGRAM}" programSymbols)
strongsymbols("${PLUGIN}" pluginSymbols)
if(NOT "_ZN5tarvo16decimalseparatorB5cxx11Ev" IN_LIST programSymbols)
  message(FATAL_ERROR "the program does not export the decimal separator: the plugin could not find it")
endif()
set(twice ${pluginSymbols})
list(FILTER twice INCLUDE REGEX ".")
foreach(symbol IN LISTS pluginSymbols)
  if(NOT symbol IN_LIST programSymbols)
    list(REMOVE_ITEM twice "${symbol}")
  endif()
endforeach()
if(twice)
  message(FATAL_ERROR "the analysis windows' plugin defines again what the program defines: ${twice}")
endif()

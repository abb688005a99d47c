# Installs the build into a fresh prefix and checks that a Linux desktop finds the
# program there, and the program its analysis windows: the executables, the desktop
# entry, both icon sizes, the manual page and the analysis windows' plugin; then runs the
# plugin test from the installed program's folder, where it must load the installed plugin.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DPLUGIN_DIR=... -DPLUGIN_FILE=...
#               -DPLUGIN_TEST=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE installResult OUTPUT_QUIET)
if(NOT installResult EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installResult}")
endif()
foreach(installed
    ${BINDIR}/Tarvo
    ${BINDIR}/tarvo-cli
    ${PLUGIN_DIR}/${PLUGIN_FILE}
    share/applications/tarvo.desktop
    share/icons/hicolor/scalable/apps/tarvo.svg
    share/icons/hicolor/32x32/apps/tarvo.png
    share/man/man1/tarvo-cli.1.gz)
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/tarvo.desktop" entry)
foreach(line "Exec=Tarvo" "Icon=tarvo" "Type=Application")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "tarvo.desktop lacks ${line}")
  endif()
endforeach()
# The plugin lies in the plugin folder only; the plugin test, copied beside the installed
# program, finds it there as the program does.
if(EXISTS "${PREFIX}/${BINDIR}/${PLUGIN_FILE}")
  message(FATAL_ERROR "the plugin is installed beside the program, not in ${PLUGIN_DIR}")
endif()
file(COPY "${PLUGIN_TEST}" DESTINATION "${PREFIX}/${BINDIR}")
get_filename_component(pluginTest "${PLUGIN_TEST}" NAME)
execute_process(COMMAND "${PREFIX}/${BINDIR}/${pluginTest}" RESULT_VARIABLE testResult OUTPUT_VARIABLE testOutput
  ERROR_VARIABLE testOutput)
if(NOT testResult EQUAL 0)
  message(FATAL_ERROR "the plugin test failed in the installed tree:\n${testOutput}")
endif()

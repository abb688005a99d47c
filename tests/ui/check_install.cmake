# Installs the build into a fresh prefix and checks that a Linux desktop finds the
# program there: the executables, the desktop entry, both icon sizes and the manual page.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE installResult OUTPUT_QUIET)
if(NOT installResult EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installResult}")
endif()
foreach(installed
    bin/Tarvo
    bin/tarvo-cli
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

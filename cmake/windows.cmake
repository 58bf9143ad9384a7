# The Windows program as it ships: orvane.exe with its icon and version
# information, and beside it everything it loads, so that the installed
# folder (`cmake --install`) runs on a PC with nothing else installed.
# CPack zips it (`cmake --build build-windows --target package`), and
# scripts/windows.sh makes the installer of the same installed folder.
enable_language(RC)

set_target_properties(orvane PROPERTIES WIN32_EXECUTABLE ON)

# The one name of the program in its version information, the installer
# and the list of installed programs.
set(ORVANE_PRODUCT_NAME "三角形の内角 (Orvane)")

# The icon at the sizes Explorer, the Start menu and the taskbar ask for,
# rendered from the program's SVG; the largest is kept as PNG inside the .ico.
find_program(ORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ORVANE_ICOTOOL icotool REQUIRED)
set(svg ${PROJECT_SOURCE_DIR}/data/org.orvane.Orvane.svg)
set(ORVANE_ICON ${CMAKE_BINARY_DIR}/orvane.ico)
set(pngs)
foreach(size 16 24 32 48 64 256)
  set(png ${CMAKE_BINARY_DIR}/icon/${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
    COMMAND ${ORVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND pngs ${png})
endforeach()
list(POP_BACK pngs large)
add_custom_command(OUTPUT ${ORVANE_ICON}
  COMMAND ${ORVANE_ICOTOOL} -c -o ${ORVANE_ICON} ${pngs} --raw=${large}
  DEPENDS ${pngs} ${large} VERBATIM)

configure_file(${PROJECT_SOURCE_DIR}/data/windows/orvane.rc.in ${CMAKE_BINARY_DIR}/orvane.rc @ONLY)
target_sources(orvane PRIVATE ${CMAKE_BINARY_DIR}/orvane.rc)
add_custom_target(orvane_icon DEPENDS ${ORVANE_ICON})
add_dependencies(orvane orvane_icon)

# Qt's libraries and the plugins the program loads: the Windows platform
# and the Windows style.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# The compiler's runtime, which the program and Qt link.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know ${dll}")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()

# Qt's Japanese texts (dialog buttons and the like), from Debian's
# qt6-translations-l10n: Qt looks for them in translations/ beside the exe.
find_file(ORVANE_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)
install(FILES ${ORVANE_QTBASE_JA} DESTINATION translations)

# uninstall.exe, which the installer puts beside the program (not in the
# zip): it runs the uninstaller and waits for it.
add_executable(orvane_uninstall WIN32 ${PROJECT_SOURCE_DIR}/data/windows/uninstall.cpp)
set_target_properties(orvane_uninstall PROPERTIES OUTPUT_NAME uninstall)
target_link_options(orvane_uninstall PRIVATE -static -municode)

# What scripts/windows.sh needs to name and make the installer.
configure_file(${PROJECT_SOURCE_DIR}/data/windows/installer.nsi ${CMAKE_BINARY_DIR}/installer.nsi @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/package.env
  CONTENT "version=${PROJECT_VERSION}\nicon=${ORVANE_ICON}\nuninstall=$<TARGET_FILE:orvane_uninstall>\n")

# Every exe and DLL installed, stripped of its debugging information and its
# symbol table, also those installed as plain files (Qt's, the compiler's
# runtime), which an install with --strip would leave as they are.
install(CODE "set(ORVANE_STRIP \"${CMAKE_STRIP}\")")
install(CODE [[
  set(binaries ${CMAKE_INSTALL_MANIFEST_FILES})
  list(FILTER binaries INCLUDE REGEX "\\.(exe|dll)$")
  execute_process(COMMAND ${ORVANE_STRIP} --strip-all ${binaries} COMMAND_ERROR_IS_FATAL ANY)
]])

# The zip: one folder, orvane-VERSION-windows-x64, holding the installed
# program.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR Tellimo)
set(CPACK_PACKAGE_FILE_NAME orvane-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)

# The Debian package built by `cmake --build build --target package` (or
# `cpack --config build/CPackConfig.cmake`): the installed program with its
# desktop files under /usr. dpkg-shlibdeps finds the libraries the program
# links (Qt, the C++ runtime); libcups, which it loads at the first print,
# the fonts it asks for by name and Qt's Japanese translations, which it
# loads at start, come on top, as nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR Tellimo)
set(CPACK_PACKAGE_CONTACT Tellimo)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interior angles of a triangle, for the classroom")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "The pupil drags the vertices of a triangle; after every movement the"
  "program measures the three angles to the whole degree, paints a coloured"
  "sector at each vertex and shows the angles and their total, 180. With a"
  "grid, a memo pen, straight and auxiliary lines, letters to drag and"
  "printing with the pupil's name.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-base-abi: the program tells screen readers through Qt's private
# accessibility bridge (ui/platform/screen_reader_news_linux.cpp), which is
# bound to the Qt release it was built with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcups2, fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n, qt6-base-abi (= ${Qt6_VERSION})")
include(CPack)

# The Debian package: cpack -G DEB in the build tree makes
# dravik_<version>_<architecture>.deb of everything `cmake --install` puts in
# place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravik)
set(CPACK_PACKAGE_VENDOR "Dravik team")
set(DRAVIK_PACKAGE_MAINTAINER "Dravik team <maintainers@dravik.invalid>"
  CACHE STRING "The Debian package's maintainer, \"name <address>\"")
set(CPACK_PACKAGE_CONTACT "${DRAVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "invoice track maintenance window for a Firebird database")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "libDravik.so is a plug-in library with one entry, ShowForm, that opens a
modal window in which the invoice tracks of each year and month are kept in
the table INV_WORD of a Firebird 3 database. The package holds the library
with a plain host program beside it, the library's C header, example
connection settings and the table's SQL.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

# The libraries the files link (Qt 6, the C and C++ runtimes, xcb) are found
# by dpkg-shlibdeps. Loaded at run time, and so listed here: the Firebird
# client library, and Qt's platform plugins, without which no window opens.
# The window's Traditional Chinese texts need a font that has them, and Qt's
# own texts (the cell editor's menu) under a zh_TW locale Qt's translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming, qt6-translations-l10n")

include(CPack)

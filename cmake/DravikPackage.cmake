# What a host's builder finds of an installed tree: the CMake package
# (find_package(Dravik), cmake/package/DravikConfig.cmake.in) and dravik.pc
# for pkg-config, both in the library directory of the prefix installed to.
include(CMakePackageConfigHelpers)
set(DRAVIK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Dravik)
install(EXPORT DravikTargets NAMESPACE Dravik:: DESTINATION ${DRAVIK_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/DravikConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/DravikConfig.cmake
  INSTALL_DESTINATION ${DRAVIK_CMAKE_DIR}
  PATH_VARS DRAVIK_INSTALL_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/DravikConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/DravikConfig.cmake ${PROJECT_BINARY_DIR}/package/DravikConfigVersion.cmake
  DESTINATION ${DRAVIK_CMAKE_DIR})

# pkg-config has no relative prefix of its own, so dravik.pc is written when
# it is installed, naming the prefix installed to (cmake --install --prefix,
# the package's /usr); each destination has its own copy, as installs to
# several (cpack and an install beside it) may run at once.
set(DRAVIK_PC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/package/dravik.pc.in)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(DRAVIK_INSTALL_DIR \"${DRAVIK_INSTALL_DIR}\")
  set(PROJECT_DESCRIPTION \"${PROJECT_DESCRIPTION}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(pc_file \"${PROJECT_BINARY_DIR}/package/pc-\${destination}/dravik.pc\")
  configure_file(\"${DRAVIK_PC_TEMPLATE}\" \"\${pc_file}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
    TYPE FILE FILES \"\${pc_file}\")
")

# The licence and the release history, where Debian keeps them: the
# copyright file in the machine-readable format (LICENSE is the MIT licence,
# "Expat" in that format's names) and the changelog compressed as dpkg's
# tools expect (gzip -9, no timestamp).
set(DRAVIK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/dravik)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" licence_terms "${licence}")
string(STRIP "${licence_terms}" licence_terms)
string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " licence_terms "${licence_terms}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package/copyright @ONLY CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Dravik

Files: *
Copyright: 2027 The Dravik developers
License: Expat

License: Expat
 @licence_terms@
]])
set(changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/package/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/package/changelog
  COMMENT "Compressing the changelog")
add_custom_target(dravik_changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_BINARY_DIR}/package/copyright ${changelog} DESTINATION ${DRAVIK_DOC_DIR})

# The Debian package: cpack -G DEB in the build tree makes
# dravik_<version>_<architecture>.deb of everything `cmake --install` puts in
# place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravik)
set(CPACK_PACKAGE_VENDOR "The Dravik developers")
set(DRAVIK_PACKAGE_MAINTAINER "Dravik team <maintainers@dravik.invalid>"
  CACHE STRING "The Debian package's maintainer, \"name <address>\"")
set(CPACK_PACKAGE_CONTACT "${DRAVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "invoice track maintenance window for a Firebird database")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "libDravik.so is a plug-in library with one entry, ShowForm, that opens a
modal window in which the invoice tracks of each year and month are kept in
the table INV_WORD of a Firebird 3 database. The package holds the library
with a plain host program beside it, the library's C header, a CMake package
and a pkg-config file for hosts, example connection settings and the
table's SQL.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

# The libraries the files link (Qt 6, the C and C++ runtimes, xcb) are found
# by dpkg-shlibdeps. Loaded at run time, and so listed here: the Firebird
# client library, and Qt's platform plugins, without which no window opens.
# The window's Traditional Chinese texts need a font that has them, and Qt's
# own texts (the cell editor's menu) under a zh_TW locale Qt's translations.
# A plain file path as the database opens it with the embedded engine, which
# is Firebird's server package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server-core")

include(CPack)

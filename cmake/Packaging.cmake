# A Debian package of the installed tree: cpack -G DEB in the build directory.
add_custom_command(OUTPUT changelog.Debian.gz
    COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > changelog.Debian.gz
    DEPENDS packaging/changelog)
add_custom_target(debian-changelog ALL DEPENDS changelog.Debian.gz)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package is not uploaded to Debian, so its changelog closes no Debian bugs.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME kwirlo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kwirlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kwirlo developers <developers@kwirlo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practise arithmetic by trying")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kwirlo.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the platform plugins, the font and Qt's German texts are loaded at run time
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-comic-neue, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION "Kwirlo poses one arithmetic task at a time: addition, subtraction,
multiplication, division with remainder, or all four mixed. The child
types the result and asks whether it is right, and Kwirlo answers on a
bright colour: right, a little off, or wrong. The largest numbers that
may occur can be set. The interface is German.")
include(CPack)

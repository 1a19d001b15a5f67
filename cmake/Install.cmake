# Installs Kwirlo like a desktop program: binary, menu entry with launcher, AppStream metadata,
# icons in the hicolor theme and the manual page.
include(GNUInstallDirs)

set(KWIRLO_APP_ID org.kwirlo.kwirlo)
set(KWIRLO_LAUNCHER "${CMAKE_INSTALL_FULL_LIBEXECDIR}/kwirlo/kwirlo-launcher")
# relative, so the launcher finds the program under any prefix
file(RELATIVE_PATH KWIRLO_BINDIR_FROM_LAUNCHER
    "${CMAKE_INSTALL_FULL_LIBEXECDIR}/kwirlo" "${CMAKE_INSTALL_FULL_BINDIR}")

configure_file(data/kwirlo-launcher.in kwirlo-launcher @ONLY)
configure_file(data/${KWIRLO_APP_ID}.desktop.in ${KWIRLO_APP_ID}.desktop @ONLY)

install(TARGETS kwirlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/kwirlo-launcher
    DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kwirlo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KWIRLO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${KWIRLO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES res/kwirlo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${KWIRLO_APP_ID}.svg)
foreach(size 48 128)
    install(FILES res/kwirlo-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${KWIRLO_APP_ID}.png)
endforeach()

# Debian wants manual pages compressed, reproducibly.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT kwirlo.6.gz
    COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/data/kwirlo.6 > kwirlo.6.gz
    DEPENDS data/kwirlo.6)
add_custom_target(manpage ALL DEPENDS kwirlo.6.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kwirlo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

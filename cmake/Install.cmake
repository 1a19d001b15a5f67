# Installs Kwirlo like a desktop program: binary, menu entry with launcher, AppStream metadata,
# icons in the hicolor theme and the manual page.
include(GNUInstallDirs)

set(KWIRLO_APP_ID org.kwirlo.kwirlo)
# relative, so the launcher finds the program under any prefix
file(RELATIVE_PATH KWIRLO_BINDIR_FROM_LAUNCHER
    "${CMAKE_INSTALL_FULL_LIBEXECDIR}/kwirlo" "${CMAKE_INSTALL_FULL_BINDIR}")

configure_file(data/kwirlo-launcher.in kwirlo-launcher @ONLY)
# The menu entry names the launcher by its full path, so it is written when the prefix is known
# for certain: at install time (cmake --install --prefix, cpack).
set(KWIRLO_INSTALLED_DESKTOP_FILE ${CMAKE_CURRENT_BINARY_DIR}/install/${KWIRLO_APP_ID}.desktop)
install(CODE "
    set(KWIRLO_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/kwirlo/kwirlo-launcher\")
    if(IS_ABSOLUTE \"${CMAKE_INSTALL_LIBEXECDIR}\")
        set(KWIRLO_LAUNCHER \"${CMAKE_INSTALL_LIBEXECDIR}/kwirlo/kwirlo-launcher\")
    endif()
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/data/${KWIRLO_APP_ID}.desktop.in\"
        \"${KWIRLO_INSTALLED_DESKTOP_FILE}\" @ONLY)
")

install(TARGETS kwirlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/kwirlo-launcher
    DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kwirlo)
install(FILES ${KWIRLO_INSTALLED_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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

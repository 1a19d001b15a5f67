# The Windows tests run under Wine, in a Wine prefix of the build tree's own: a first test makes
# it (Windows 10, no Mono or Gecko dialogs, no display), a last one ends its server and what still
# runs in it.
find_program(WINE wine REQUIRED)
find_program(WINESERVER wineserver REQUIRED)
set(KWIRLO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-offscreen)
# a copy of it made once its server has ended, before any test uses it, for the tests that take a
# prefix of their own
set(KWIRLO_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
set(KWIRLO_WINE_ENVIRONMENT WINEPREFIX=${KWIRLO_WINE_PREFIX} WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml=")
add_test(NAME wine_prefix COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.sh
    ${KWIRLO_WINE_TEMPLATE})
# "wineserver -k" fails where the server has already ended by itself
add_test(NAME wine_end COMMAND sh -c "${WINESERVER} -k 2>/dev/null; exit 0")
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine_end PROPERTIES FIXTURES_CLEANUP wine)
set_property(TEST wine_prefix wine_end PROPERTY ENVIRONMENT ${KWIRLO_WINE_ENVIRONMENT})

# A test program for Windows: with the offscreen platform, which the static Qt does not link by
# itself, run by Wine.
function(kwirlo_test_under_wine name)
    qt_import_plugins(${name} INCLUDE Qt6::QOffscreenIntegrationPlugin)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
        ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/wine_test.sh)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${KWIRLO_WINE_ENVIRONMENT})
endfunction()

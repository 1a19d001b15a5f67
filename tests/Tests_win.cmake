# The tests of what only Windows has, built for Windows and run under Wine: read-only and held
# files, and the save in a folder that takes no new file, prepared from outside.
kwirlo_test(tst_systemfiles QT_PRIVATE Fixture.h)
add_test(NAME tst_systemfiles_locked_folder COMMAND
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/locked_folder.sh
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_test.sh $<TARGET_FILE:tst_systemfiles>
    saveInAFolderPreparedFromOutside)
set_tests_properties(tst_systemfiles_locked_folder PROPERTIES TIMEOUT 300
    FIXTURES_REQUIRED wine ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${KWIRLO_WINE_ENVIRONMENT}")

# kwirlo.exe itself under Wine, in Wine's virtual desktop on an X server of its own, at 96 and at
# 144 dpi; the installer, a 32-bit program, runs in the emulated PCs (guest/).
function(kwirlo_wine_test name script)
    add_test(NAME ${name} COMMAND ${KWIRLO_DESKTOP_PYTHON}
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/${script} $<TARGET_FILE:kwirlo>
        ${KWIRLO_WINE_TEMPLATE} ${ARGN})
    # the harness of the X desktops, which Wine's desktop runs on too
    set_tests_properties(${name} PROPERTIES LABELS desktop TIMEOUT 600 FIXTURES_REQUIRED wine
        ENVIRONMENT "KWIRLO_TEST_TIMEOUT=600;${KWIRLO_DESIGNED_ENVIRONMENT};PYTHONPATH=${CMAKE_CURRENT_SOURCE_DIR}/desktop")
endfunction()
# ends the session as Windows does, for the cases of the session's end
add_executable(session_end windows/session_end.cpp)
foreach(dpi 96 144)
    kwirlo_wine_test(desktop_wine_${dpi} test_wine.py ${dpi})
    set_property(TEST desktop_wine_${dpi} APPEND PROPERTY ENVIRONMENT
        KWIRLO_SESSION_END=$<TARGET_FILE:session_end>)
endforeach()
# what Windows sees of the file: a GUI program, its imports, icon and version information
add_test(NAME windows_exe COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/exe_test.sh
    $<TARGET_FILE:kwirlo> ${PROJECT_VERSION})
# and of the 32-bit program the packages carry
if(KWIRLO_WINDOWS32_EXE)
    add_test(NAME windows_exe32 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/exe_test.sh
        ${KWIRLO_WINDOWS32_EXE} ${PROJECT_VERSION} i686)
    # and both of them in the zip and in the installer
    add_test(NAME windows_packages COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/packages_test.sh
        ${CMAKE_BINARY_DIR}/Kwirlo-${PROJECT_VERSION}-Windows.zip
        ${CMAKE_BINARY_DIR}/KwirloSetup-${PROJECT_VERSION}.exe $<TARGET_FILE:kwirlo>
        ${KWIRLO_WINDOWS32_EXE})
endif()
# signed with the certificate given, where one is: the program and the installer here, the
# uninstaller as the installer writes it
if(KWIRLO_SIGN_CERT)
    add_test(NAME windows_signatures COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/signature_test.sh
        ${KWIRLO_SIGN_CERT} ${KWIRLO_SIGN_PASSWORD_FILE} $<TARGET_FILE:kwirlo>
        ${KWIRLO_WINDOWS32_EXE} ${CMAKE_BINARY_DIR}/KwirloSetup-${PROJECT_VERSION}.exe)
endif()

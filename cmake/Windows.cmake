# The Windows program's own parts: its icon, version information and manifest inside kwirlo.exe,
# and what it carries because Windows lacks it: Qt's German texts and the window's stand-in font.
enable_language(RC)

# The icon in the sizes Windows asks for (16 to 256 px), drawn from the one picture.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icon)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_pictures)
foreach(size 16 20 24 32 40 48 64 256)
    set(picture ${CMAKE_CURRENT_BINARY_DIR}/icon/kwirlo-${size}.png)
    add_custom_command(OUTPUT ${picture}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${picture}
            ${CMAKE_CURRENT_SOURCE_DIR}/res/kwirlo.svg
        DEPENDS res/kwirlo.svg)
    list(APPEND icon_pictures ${picture})
endforeach()
# 256 px is stored as PNG, the smaller ones as bitmaps, as Windows' own icons are
list(POP_BACK icon_pictures largest_picture)
set(KWIRLO_ICON ${CMAKE_CURRENT_BINARY_DIR}/kwirlo.ico)
add_custom_command(OUTPUT ${KWIRLO_ICON}
    COMMAND ${ICOTOOL} -c -o ${KWIRLO_ICON} ${icon_pictures} --raw=${largest_picture}
    DEPENDS ${icon_pictures} ${largest_picture})
set(KWIRLO_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/kwirlo.manifest)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(KWIRLO_PROCESSOR_ARCHITECTURE amd64)
else()
    set(KWIRLO_PROCESSOR_ARCHITECTURE x86)
endif()
configure_file(data/windows/kwirlo.manifest.in ${KWIRLO_MANIFEST} @ONLY)
configure_file(data/windows/kwirlo.rc.in kwirlo.rc @ONLY)
target_sources(kwirlo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kwirlo.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kwirlo.rc PROPERTIES
    OBJECT_DEPENDS "${KWIRLO_ICON};${KWIRLO_MANIFEST}")

# Carried in the window's library, so the tests under Wine see what the program sees.
set(KWIRLO_CARRIED_FONT /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
    CACHE FILEPATH "Comic Neue Bold (fonts-comic-neue), carried for where Comic Sans MS is missing")
set(KWIRLO_QT_GERMAN /usr/share/qt6/translations/qtbase_de.qm
    CACHE FILEPATH "Qt's German texts (qt6-translations-l10n)")
foreach(carried KWIRLO_CARRIED_FONT KWIRLO_QT_GERMAN)
    if(NOT EXISTS "${${carried}}")
        message(FATAL_ERROR "${${carried}} is missing: scripts/windows installs it")
    endif()
endforeach()
set_source_files_properties(${KWIRLO_CARRIED_FONT} PROPERTIES
    QT_RESOURCE_ALIAS fonts/ComicNeue-Bold.otf)
set_source_files_properties(${KWIRLO_QT_GERMAN} PROPERTIES
    QT_RESOURCE_ALIAS translations/qtbase_de.qm)
qt_add_resources(kwirlo_core carried PREFIX /kwirlo FILES ${KWIRLO_CARRIED_FONT}
    ${KWIRLO_QT_GERMAN})

# Authenticode signatures, where a code-signing certificate is named (scripts/windows names it from
# the environment): kwirlo.exe as it is linked, and the uninstaller and the installer as NSIS makes
# them.
set(KWIRLO_SIGN_CERT "" CACHE FILEPATH "PKCS#12 file with the code-signing certificate and key")
set(KWIRLO_SIGN_PASSWORD_FILE "" CACHE FILEPATH "A file holding the PKCS#12 file's password")
set(KWIRLO_SIGN_TIMESTAMP "" CACHE STRING "The URL of an RFC 3161 timestamp server (optional)")
set(KWIRLO_NSIS_SIGNING "; unsigned")
if(KWIRLO_SIGN_CERT)
    find_program(OSSLSIGNCODE osslsigncode REQUIRED)
    set(timestamp -)
    if(KWIRLO_SIGN_TIMESTAMP)
        set(timestamp ${KWIRLO_SIGN_TIMESTAMP})
    endif()
    set(sign ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/sign.sh ${KWIRLO_SIGN_CERT}
        ${KWIRLO_SIGN_PASSWORD_FILE} ${timestamp})
    add_custom_command(TARGET kwirlo POST_BUILD COMMAND ${sign} $<TARGET_FILE:kwirlo>)
    list(JOIN sign "\" \"" quoted)
    set(command "'\"${quoted}\" \"%1\"'")
    set(KWIRLO_NSIS_SIGNING "!finalize ${command}\n!uninstfinalize ${command}")
endif()

# The packages for parents, made in the 64-bit tree with the 32-bit program of a tree of its own
# beside this tree's (scripts/windows builds that one first): a zip with both programs in folders
# named for their Windows, a German read-me and the licences (Qt's, with where its sources are and
# how to build the program again, since Qt is linked in, and the font's), and one installer for
# both, itself a 32-bit program, made with NSIS.
set(KWIRLO_WINDOWS32_EXE "" CACHE FILEPATH "The 32-bit kwirlo.exe the packages carry")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    return()
endif()
if(NOT KWIRLO_WINDOWS32_EXE)
    message(STATUS "No Windows packages: KWIRLO_WINDOWS32_EXE names no 32-bit kwirlo.exe")
    return()
endif()
find_program(ZIP zip REQUIRED)
find_program(MAKENSIS makensis REQUIRED)
set(QT_VERSION ${Qt6_VERSION})
set(QT_DEBIAN_VERSION 6.4.2+dfsg-10)
set(package ${CMAKE_CURRENT_BINARY_DIR}/package)
set(licences ${package}/LIZENZEN)
file(MAKE_DIRECTORY ${licences})
configure_file(packaging/windows/LIESMICH.txt ${package}/LIESMICH.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/windows/Qt.txt ${licences}/Qt.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(/usr/share/common-licenses/LGPL-3 ${licences}/LGPL-3.txt COPYONLY)
configure_file(/usr/share/common-licenses/GPL-3 ${licences}/GPL-3.txt COPYONLY)
configure_file(/usr/share/doc/fonts-comic-neue/copyright ${licences}/Comic-Neue.txt COPYONLY)
set(source_zip ${licences}/kwirlo-${PROJECT_VERSION}-quelltext.zip)
set(source_parts .clang-format CMakeLists.txt CMakePresets.json README.md bench cmake data docs
    packaging res scripts src tests)
add_custom_command(OUTPUT ${source_zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${source_zip}
    COMMAND ${ZIP} -q -r -X ${source_zip} ${source_parts}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DEPENDS ${source_parts})

set(KWIRLO_ZIP ${CMAKE_CURRENT_BINARY_DIR}/Kwirlo-${PROJECT_VERSION}-Windows.zip)
set(KWIRLO_FOLDER64 "Windows 64 Bit")
set(KWIRLO_FOLDER32 "Windows 32 Bit")
set(KWIRLO_EXE64 "${package}/${KWIRLO_FOLDER64}/kwirlo.exe")
set(KWIRLO_EXE32 "${package}/${KWIRLO_FOLDER32}/kwirlo.exe")
add_custom_command(OUTPUT ${KWIRLO_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package}/${KWIRLO_FOLDER64}
        ${package}/${KWIRLO_FOLDER32}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kwirlo> ${KWIRLO_EXE64}
    COMMAND ${CMAKE_COMMAND} -E copy ${KWIRLO_WINDOWS32_EXE} ${KWIRLO_EXE32}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${KWIRLO_ZIP}
    COMMAND ${ZIP} -q -r -X ${KWIRLO_ZIP} ${KWIRLO_FOLDER64} ${KWIRLO_FOLDER32} LIESMICH.txt
        LIZENZEN
    WORKING_DIRECTORY ${package}
    DEPENDS kwirlo ${KWIRLO_WINDOWS32_EXE} ${source_zip}
    VERBATIM)

set(KWIRLO_SETUP ${CMAKE_CURRENT_BINARY_DIR}/KwirloSetup-${PROJECT_VERSION}.exe)
set(KWIRLO_README ${package}/LIESMICH.txt)
set(KWIRLO_LICENCES ${licences})
configure_file(packaging/windows/kwirlo.nsi.in kwirlo.nsi @ONLY)
add_custom_command(OUTPUT ${KWIRLO_SETUP}
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_CURRENT_BINARY_DIR}/kwirlo.nsi
    DEPENDS ${KWIRLO_ZIP} ${KWIRLO_ICON} ${CMAKE_CURRENT_BINARY_DIR}/kwirlo.nsi)
add_custom_target(windows_packages ALL DEPENDS ${KWIRLO_ZIP} ${KWIRLO_SETUP})

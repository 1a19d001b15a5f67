# The tests of what only Linux has: pipes, devices, links and signals.
kwirlo_test(tst_systemfiles Fixture.h)

# The real program on its own X server (Xvfb), without and with a window manager, driven through
# XTest by the system's python3 with python3-xlib. Each test is told its time, so that shortly
# before it runs out the test says what it waits for. They mostly wait, so the desktop stage runs
# many at a time; KWin counts for more, and Orca runs alone.
function(kwirlo_desktop_test name script timeout)
    add_test(NAME ${name} COMMAND ${KWIRLO_DESKTOP_PYTHON}
        ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${script} $<TARGET_FILE:kwirlo> ${ARGN})
    set(weight 1)
    if(name MATCHES "kwin|orca")
        set(weight 2)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS desktop TIMEOUT ${timeout} PROCESSORS ${weight}
        ENVIRONMENT "KWIRLO_TEST_TIMEOUT=${timeout};${KWIRLO_DESIGNED_ENVIRONMENT}")
    # Orca answers key events through the accessibility bus in time only on a quiet machine
    if(name MATCHES "orca")
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

foreach(wm none openbox)
    kwirlo_desktop_test(desktop_${wm} test_desktop.py 600 ${wm})
endforeach()
# under the test's own window manager, in each of the ways a window manager tells the frame
kwirlo_desktop_test(desktop_framing test_framing.py 600)
# Where the window appears and how large, start after start: each window manager at each display
# scale, all cases of one pair on one X server; "framing" is the test's own window manager, which
# tells the frame only after mapping. Under the sanitizers, the cases that reach most of the frame
# code: a frame told after mapping, and frames measured from a window manager's windows.
set(geometry_managers framing blackbox pekwm)
set(geometry_scales 2)
if(NOT KWIRLO_SANITIZE)
    set(geometry_managers none openbox xfwm4 icewm metacity kwin_x11 fluxbox wmaker evilwm blackbox
        pekwm framing)
    set(geometry_scales 1 1.5 2)
endif()
foreach(wm IN LISTS geometry_managers)
    foreach(scale IN LISTS geometry_scales)
        kwirlo_desktop_test(desktop_geometry_${wm}_x${scale} test_geometry.py 600 ${wm} ${scale})
    endforeach()
endforeach()
# Where the window appears on a desktop of several monitors, under openbox and under the test's own
# window manager, at each display scale.
if(NOT KWIRLO_SANITIZE)
    foreach(wm openbox framing)
        foreach(scale 1 1.5 2)
            kwirlo_desktop_test(desktop_monitors_${wm}_x${scale} test_monitors.py 600 ${wm} ${scale})
        endforeach()
    endforeach()
endif()
# An idle window asks its X server nothing: with a window manager that publishes its frames, with
# two that publish none, and with none.
foreach(wm none openbox blackbox pekwm)
    kwirlo_desktop_test(desktop_idle_${wm} test_idle.py 300 ${wm})
endforeach()
# The same program through the accessibility stack (AT-SPI), as a screen reader uses it.
kwirlo_desktop_test(desktop_accessibility test_accessibility.py 300)
# The same program with the screen reader Orca, heard and read through Orca's speech and braille
# logs.
kwirlo_desktop_test(desktop_orca test_orca.py 900)

# Every file that states the version states the project's.
add_test(NAME version_test COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/version_test.sh ${PROJECT_VERSION}
    ${PROJECT_SOURCE_DIR})

# The installed tree and the Debian package.
foreach(script install_test package_test)
    add_test(NAME ${script} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/${script}.sh ${CMAKE_BINARY_DIR}
        ${CMAKE_INSTALL_PREFIX})
    set_tests_properties(${script} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS install)
endforeach()

# The part of the MinGW-w64 toolchain files that both architectures share; each sets
# CMAKE_SYSTEM_PROCESSOR and KWIRLO_MINGW_TRIPLE, then includes this.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${KWIRLO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KWIRLO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KWIRLO_MINGW_TRIPLE}-windres)

# Headers, libraries and CMake packages come from the MinGW tree (and from the roots a Qt toolchain
# file adds), never from the Linux host: a host libzstd or libpng found by accident links a Linux
# library into a Windows program. Programs (moc, rcc, uic, perl) come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KWIRLO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No pkg-config across the border: its .pc files describe the host.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "")

# One self-contained .exe: libstdc++, libgcc and winpthreads linked in, so no MinGW DLL has to be
# found next to the program (under Wine a foreign libstdc++-6.dll on the path crashes Qt programs).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

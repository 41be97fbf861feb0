# Cross toolchain for the windows preset: Debian's mingw-w64 g++ with the win32 thread model.
# Gives a 64-bit Windows target whose programs run under wine through wineRun.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTriple x86_64-w64-mingw32)

# The -win32 names are the win32 thread model explicitly; the plain names follow
# update-alternatives, which may point at the posix model that needs winpthread.
find_program(mingwCxx NAMES ${mingwTriple}-g++-win32 ${mingwTriple}-g++ REQUIRED)
find_program(mingwCc NAMES ${mingwTriple}-gcc-win32 ${mingwTriple}-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${mingwCxx})
set(CMAKE_C_COMPILER ${mingwCc})
set(CMAKE_RC_COMPILER ${mingwTriple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingwTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program and DLL of this build carries its own C and C++ runtime, so nothing but
# system DLLs (and the hook, for the plug-in) has to sit beside it, on a player's machine or
# under wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the .exe targets of add_test through wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wineRun.sh)

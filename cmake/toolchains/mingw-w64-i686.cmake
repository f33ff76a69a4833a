# Cross build for 32-bit Windows (x86) with MinGW-w64 (Debian: g++-mingw-w64-i686,
# binutils-mingw-w64-i686):
#   cmake -S . -B build/windows-x86 \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
# The exports are __stdcall there (TEMPRIX_CALL in temprix.h); src/ links the
# DLL with src/frame/temprix-x86.def and --kill-at, so that it exports the
# names undecorated, and makes the import library with dlltool.
# Prefers the win32 threads flavour of the compiler: the library needs no
# std::thread or std::mutex (its shared state uses std::atomic only), and that
# flavour links without libwinpthread, so the DLL imports system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(TEMPRIX_MINGW_TRIPLE i686-w64-mingw32)

find_program(TEMPRIX_MINGW_CC NAMES ${TEMPRIX_MINGW_TRIPLE}-gcc-win32 ${TEMPRIX_MINGW_TRIPLE}-gcc)
find_program(TEMPRIX_MINGW_CXX NAMES ${TEMPRIX_MINGW_TRIPLE}-g++-win32 ${TEMPRIX_MINGW_TRIPLE}-g++)
find_program(TEMPRIX_MINGW_WINDRES NAMES ${TEMPRIX_MINGW_TRIPLE}-windres)
if(NOT TEMPRIX_MINGW_CC OR NOT TEMPRIX_MINGW_CXX OR NOT TEMPRIX_MINGW_WINDRES)
  message(FATAL_ERROR "MinGW-w64 for ${TEMPRIX_MINGW_TRIPLE} not found "
          "(install g++-mingw-w64-i686 and binutils-mingw-w64-i686)")
endif()

set(CMAKE_C_COMPILER ${TEMPRIX_MINGW_CC})
set(CMAKE_CXX_COMPILER ${TEMPRIX_MINGW_CXX})
set(CMAKE_RC_COMPILER ${TEMPRIX_MINGW_WINDRES})

# Headers and libraries come from the MinGW sysroot only; programs (cmake's
# own helpers) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TEMPRIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

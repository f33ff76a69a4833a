# What the two MinGW-w64 cross builds share, included by
# mingw-w64-i686.cmake and mingw-w64-x86_64.cmake after they set
# CMAKE_SYSTEM_PROCESSOR, TEMPRIX_MINGW_TRIPLE and TEMPRIX_MINGW_PACKAGES
# (the Debian packages named when the compiler is missing).
# Prefers the win32 threads flavour of the compiler: the library needs no
# std::thread or std::mutex (its shared state uses std::atomic only), and that
# flavour links without libwinpthread, so the DLL imports system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)

find_program(TEMPRIX_MINGW_CC NAMES ${TEMPRIX_MINGW_TRIPLE}-gcc-win32 ${TEMPRIX_MINGW_TRIPLE}-gcc)
find_program(TEMPRIX_MINGW_CXX NAMES ${TEMPRIX_MINGW_TRIPLE}-g++-win32 ${TEMPRIX_MINGW_TRIPLE}-g++)
find_program(TEMPRIX_MINGW_WINDRES NAMES ${TEMPRIX_MINGW_TRIPLE}-windres)
if(NOT TEMPRIX_MINGW_CC OR NOT TEMPRIX_MINGW_CXX OR NOT TEMPRIX_MINGW_WINDRES)
  message(FATAL_ERROR "MinGW-w64 for ${TEMPRIX_MINGW_TRIPLE} not found "
          "(install ${TEMPRIX_MINGW_PACKAGES})")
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

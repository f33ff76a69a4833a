# Cross build for 32-bit Windows (x86) with MinGW-w64 (Debian: g++-mingw-w64-i686,
# binutils-mingw-w64-i686):
#   cmake -S . -B build/windows-x86 \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
# The exports are __stdcall there (TEMPRIX_CALL in temprix.h); src/ links the
# DLL with src/frame/temprix-x86.def and --kill-at, so that it exports the
# names undecorated, and makes the import library with dlltool.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TEMPRIX_MINGW_TRIPLE i686-w64-mingw32)
set(TEMPRIX_MINGW_PACKAGES "g++-mingw-w64-i686 and binutils-mingw-w64-i686")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

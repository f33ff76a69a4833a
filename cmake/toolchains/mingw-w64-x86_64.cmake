# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64,
# binutils-mingw-w64-x86-64):
#   cmake -S . -B build/windows \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TEMPRIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(TEMPRIX_MINGW_PACKAGES "g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

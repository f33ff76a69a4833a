# CPack settings for the Debian package (cpack -G DEB): one package,
# "temprix", holding everything the install rules install, under /usr.
# Its run-time dependencies (libc6, libstdc++6, ...) are worked out by
# dpkg-shlibdeps from the installed binaries, and it carries a shlibs file
# so that packages built against it depend on it in turn.

set(CPACK_PACKAGE_NAME "temprix")
set(CPACK_PACKAGE_VENDOR "TEMPRIX developers")
set(CPACK_PACKAGE_CONTACT "TEMPRIX developers <maintainers@temprix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Shared library and programs are stripped by CPack; the static library is
# left to packaging/strip-static.cmake, which keeps its symbols and drops
# only the debug information, as Debian does.
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/strip-static.cmake")
set(CPACK_TEMPRIX_STRIP "${CMAKE_STRIP}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # temprix_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The long description; CPack puts the summary line above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "TEMPRIX checks date text typed in the user's short-date format, turns it
into a day number and prints day numbers and date parts back, and answers
calendar questions (leap years, month lengths, weekdays, month ends).

This package holds the shared and static libraries, the C header
temprix.h, the C++ layer temprix.hpp, a CMake package and a pkg-config
file.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

include(CPack)

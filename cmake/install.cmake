# Install rules and the package files that let other projects use the
# library: the headers, the shared library (with its SONAME links) and the
# static one, a CMake package (find_package(temprix 1.0 CONFIG)) and a
# pkg-config file.  Included last from the top-level CMakeLists.txt, so that
# every target the project defines exists by then.
#
# Everything is placed by GNUInstallDirs and nothing installed names an
# absolute path, so an installed tree can be moved or packaged as it is.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TEMPRIX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/temprix")

install(FILES
    "${PROJECT_SOURCE_DIR}/include/temprix.h"
    "${PROJECT_SOURCE_DIR}/include/temprix.hpp"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

# The shared library installs as libtemprix.so.1.0.0 with the links
# libtemprix.so.1 (its SONAME) and libtemprix.so; the static one as
# libtemprix.a.
install(TARGETS temprix temprix_static
  EXPORT temprixTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

# The exported targets keep their in-tree names: temprix::temprix (shared)
# and temprix::temprix_static.
install(EXPORT temprixTargets
  NAMESPACE temprix::
  FILE temprixTargets.cmake
  DESTINATION "${TEMPRIX_CMAKE_DIR}")

configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/temprixConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/temprixConfig.cmake"
  INSTALL_DESTINATION "${TEMPRIX_CMAKE_DIR}")
# 1.x releases keep the binary interface, so any 1.y satisfies a request
# for 1.0; a 2.0 would not.
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/temprixConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}"
  COMPATIBILITY SameMajorVersion)
install(FILES
    "${PROJECT_BINARY_DIR}/temprixConfig.cmake"
    "${PROJECT_BINARY_DIR}/temprixConfigVersion.cmake"
  DESTINATION "${TEMPRIX_CMAKE_DIR}")

# pkg-config: the prefix is found from the .pc file's own place
# (${pcfiledir}), so the file stays right wherever the tree is installed or
# moved to.  An absolute libdir or includedir given by the user is kept as
# it is.
set(TEMPRIX_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${TEMPRIX_PC_DIR}")
  set(TEMPRIX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH TEMPRIX_PC_UP "/prefix/${TEMPRIX_PC_DIR}" "/prefix")
  set(TEMPRIX_PC_PREFIX "\${pcfiledir}/${TEMPRIX_PC_UP}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(TEMPRIX_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(TEMPRIX_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file("${PROJECT_SOURCE_DIR}/cmake/temprix.pc.in"
  "${PROJECT_BINARY_DIR}/temprix.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/temprix.pc" DESTINATION "${TEMPRIX_PC_DIR}")

include("${PROJECT_SOURCE_DIR}/packaging/cpack.cmake")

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
# libtemprix.a.  The targets name "include" as their installed include
# directory themselves; another CMAKE_INSTALL_INCLUDEDIR is added to it.
if(NOT CMAKE_INSTALL_INCLUDEDIR STREQUAL "include")
  set(TEMPRIX_INCLUDES_DESTINATION INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
endif()
install(TARGETS temprix temprix_static
  EXPORT temprixTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ${TEMPRIX_INCLUDES_DESTINATION})

# The debug information of the objects names the source and build
# directories.  libtemprix.a and the programs are installed with it, so
# every target the project compiles writes them relative (as Debian's own
# builds do), and no installed file keeps a path of the machine that built
# it.  A debugger finds the sources from the top of the source tree.
function(temprix_relative_debug_paths dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
      target_compile_options(${target} PRIVATE
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build"
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    temprix_relative_debug_paths("${sub}")
  endforeach()
endfunction()
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  temprix_relative_debug_paths("${PROJECT_SOURCE_DIR}")
endif()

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
  string(REGEX REPLACE "/$" "" TEMPRIX_PC_UP "${TEMPRIX_PC_UP}")  # "../.."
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

# The files an install must hold, relative to the prefix, for the packaging
# check (scripts/check.d/40-packaging.sh) to look for in the installed tree
# and in the .deb.  The command-line tool installs itself when it is built.
set(TEMPRIX_MANIFEST
  "${CMAKE_INSTALL_INCLUDEDIR}/temprix.h"
  "${CMAKE_INSTALL_INCLUDEDIR}/temprix.hpp"
  "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:temprix>")
# A platform without shared libraries (Emscripten) builds temprix as a
# static library, which has no SONAME link.
get_target_property(TEMPRIX_LIBRARY_TYPE temprix TYPE)
if(TEMPRIX_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  list(APPEND TEMPRIX_MANIFEST
    "${CMAKE_INSTALL_LIBDIR}/$<TARGET_SONAME_FILE_NAME:temprix>"
    "${CMAKE_INSTALL_LIBDIR}/$<TARGET_LINKER_FILE_NAME:temprix>")
endif()
list(APPEND TEMPRIX_MANIFEST
  "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:temprix_static>"
  "${TEMPRIX_CMAKE_DIR}/temprixConfig.cmake"
  "${TEMPRIX_CMAKE_DIR}/temprixConfigVersion.cmake"
  "${TEMPRIX_CMAKE_DIR}/temprixTargets.cmake"
  "${TEMPRIX_PC_DIR}/temprix.pc"
  "${CMAKE_INSTALL_MANDIR}/man3/temprix.3${TEMPRIX_MAN_SUFFIX}")
if(TARGET temprix_cli)
  list(APPEND TEMPRIX_MANIFEST "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:temprix_cli>")
  list(APPEND TEMPRIX_MANIFEST "${CMAKE_INSTALL_MANDIR}/man1/temprix.1${TEMPRIX_MAN_SUFFIX}")
endif()
if(TARGET temprix_sqlite)
  list(APPEND TEMPRIX_MANIFEST "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:temprix_sqlite>")
endif()
list(JOIN TEMPRIX_MANIFEST "\n" TEMPRIX_MANIFEST_TEXT)
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/install-manifest-expected.txt"
  CONTENT "${TEMPRIX_MANIFEST_TEXT}\n")

include("${PROJECT_SOURCE_DIR}/packaging/cpack.cmake")

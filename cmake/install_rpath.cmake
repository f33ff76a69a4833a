# temprix_relative_install_rpath(target): an installed program finds
# libtemprix.so.1 beside its own tree, as $ORIGIN/../lib (the path from the
# binary directory to the library directory), so that
# "cmake --install build --prefix DIR" gives a DIR/bin/temprix that starts
# without LD_LIBRARY_PATH, and a moved tree still does.  A prefix whose
# library directory the loader searches anyway (/usr, whose libdir is one of
# the toolchain's implicit link directories) gets no RUNPATH: the library is
# found there by the loader's own rules, as a packaged program's must be.
include(GNUInstallDirs)

function(temprix_relative_install_rpath target)
  if(CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES
     OR CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
    return()
  endif()
  file(RELATIVE_PATH up "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${up}")
endfunction()

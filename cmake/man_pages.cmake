# temprix_install_man_page(SOURCE SECTION): installs a man page into
# man/man<SECTION> under CMAKE_INSTALL_MANDIR, compressed with gzip -9n as
# Debian installs them (no name or time in the header, so the file is the
# same from build to build).  Without gzip the page is installed as it is.
# Sets TEMPRIX_MAN_SUFFIX (".gz" or "") for the install manifest.
include(GNUInstallDirs)
find_program(TEMPRIX_GZIP gzip)
if(TEMPRIX_GZIP)
  set(TEMPRIX_MAN_SUFFIX ".gz")
else()
  set(TEMPRIX_MAN_SUFFIX "")
endif()

function(temprix_install_man_page source section)
  get_filename_component(name "${source}" NAME)
  if(NOT TEMPRIX_GZIP)
    install(FILES "${source}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
    return()
  endif()
  set(out "${PROJECT_BINARY_DIR}/man/${name}.gz")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/man"
    COMMAND sh -c "\"$1\" -9 -n -c \"$2\" > \"$3\"" sh "${TEMPRIX_GZIP}" "${source}" "${out}"
    DEPENDS "${source}"
    COMMENT "Compressing the man page ${name}"
    VERBATIM)
  add_custom_target(temprix_man${section} ALL DEPENDS "${out}")
  install(FILES "${out}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endfunction()

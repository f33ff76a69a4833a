# Run by CPack after it has installed the files into its staging directory:
# strips the debug information from every static library there (the symbol
# table stays, or the archive could not be linked).
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(archive IN LISTS archives)
  execute_process(COMMAND "${CPACK_TEMPRIX_STRIP}" --strip-debug "${archive}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip --strip-debug ${archive} failed")
  endif()
endforeach()

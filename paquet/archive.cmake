# Run by cpack once the files are staged: the tarball holds the licence and
# the README at its top.
if(CPACK_GENERATOR STREQUAL "TGZ")
  file(COPY ${CPACK_ENS_DCH_SOURCES}/LICENSE ${CPACK_ENS_DCH_SOURCES}/README.md DESTINATION ${CPACK_TEMPORARY_DIRECTORY})
endif()

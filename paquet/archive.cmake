# Run by cpack once the files are staged: the tarball holds the licence and
# the README at its top, with the modes of every other document, whatever
# those of the sources are.
if(CPACK_GENERATOR STREQUAL "TGZ")
  file(COPY ${CPACK_ENS_DCH_SOURCES}/LICENSE ${CPACK_ENS_DCH_SOURCES}/README.md DESTINATION ${CPACK_TEMPORARY_DIRECTORY}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

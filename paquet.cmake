# The Debian package and the tarball: the program, its manual page, the
# library, its header and its CMake and pkg-config files.
set(CPACK_PACKAGE_NAME ens-dch)
set(CPACK_PACKAGE_VENDOR "ens_dch")
set(CPACK_PACKAGE_CONTACT "ens_dch developers <ens_dch@users.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "The ens_dch library keeps finite sets of unsigned 16-bit integers as circular doubly linked rings, for C and C++ programs; uens exercises it from a French console menu.")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Linking the library needs the C++ run-time's development files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libstdc++-dev")
include(CPack)

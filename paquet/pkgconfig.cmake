# Run by cpack once the files are staged: the Debian packages' files go
# exactly where they say, so their pkg-config file names its prefix, and
# pkg-config then sees the system's own folders in its flags and leaves them
# out, rather than -I/usr/lib/<arch>/pkgconfig/../../../include.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE fichiers_pc ${CPACK_TEMPORARY_DIRECTORY}/ens_dch.pc)
  foreach(pc IN LISTS fichiers_pc)
    file(READ ${pc} texte)
    string(REGEX REPLACE "\nprefix=[^\n]*" "\nprefix=${CPACK_PACKAGING_INSTALL_PREFIX}" texte "${texte}")
    file(WRITE ${pc} "${texte}")
  endforeach()
endif()

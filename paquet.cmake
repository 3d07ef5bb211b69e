# The Debian packages and the tarball, made by CPack from the install
# components: uens (the program and its manual page), dev (what building a
# program against the library needs) and, in a shared build, bibliotheque
# (the shared library alone, which programs need at run time).
set(CPACK_PACKAGE_NAME ens-dch)
set(CPACK_PACKAGE_VENDOR "ens_dch")
set(CPACK_PACKAGE_CONTACT "ens_dch developers <ens_dch@users.invalid>")
# Each Debian package's summary is the first line of its own description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
# Debian's packages where the library goes in Debian's multiarch folder, as
# with the package preset; the tarball, for any system, where it goes in lib/.
if(CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/paquet/archive.cmake ${CMAKE_CURRENT_LIST_DIR}/paquet/pkgconfig.cmake)
set(CPACK_ENS_DCH_SOURCES ${PROJECT_SOURCE_DIR})
set(CPACK_COMPONENTS_ALL uens dev)
if(BUILD_SHARED_LIBS)
  list(APPEND CPACK_COMPONENTS_ALL bibliotheque)
endif()

# One Debian package for each component, named and put in a section as
# Debian does.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ens-dch)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_UENS_PACKAGE_NAME uens)
set(CPACK_DEBIAN_UENS_PACKAGE_SECTION education)
set(CPACK_DEBIAN_UENS_DESCRIPTION [[French console menu for practising sets of 16-bit integers
uens keeps one current set of unsigned 16-bit integers, shows it above a
French menu of thirteen operations and carries out the one chosen: reading
a set, inserting, removing and testing an integer, union, intersection and
difference with a typed set, the complement in 1 to 50, emptiness and
cardinality, inclusion and equality. Each set is a circular doubly linked
ring of the ens_dch library, shown in the exact order that its ring fixes.

It is meant for teaching: students type at it in a terminal, and teachers
pipe scripts into it and compare what it writes byte for byte.

uens-comparer runs a student's program of the same menu beside uens on
many sessions, and shows the shortest input where they differ.]])

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libens-dch-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION [[sets of 16-bit integers as doubly linked rings - development files
ens_dch is a small library, for C and C++ programs, of finite sets of
unsigned 16-bit integers, each kept as a circular doubly linked ring of
heap nodes: insertion, removal, membership and cardinality, union,
intersection, difference, complement, inclusion and equality, and the
display and reading of sets on the standard streams.

This package holds what building a program that uses it needs: the header,
the static library, the CMake package, the pkg-config file and the
ens_dch(3ens) manual page.]])
# The header is for C and C++; a C program that links the library needs the
# C++ run-time as well.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(REGEX MATCH "^[0-9]+" gcc_majeure ${CMAKE_CXX_COMPILER_VERSION})
  set(libstdcxx_dev "libstdc++-${gcc_majeure}-dev | libstdc++-dev")
else()
  set(libstdcxx_dev "libstdc++-dev")
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libc6-dev | libc-dev, ${libstdcxx_dev}")

set(CPACK_DEBIAN_BIBLIOTHEQUE_PACKAGE_NAME libens-dch${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_BIBLIOTHEQUE_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_BIBLIOTHEQUE_DESCRIPTION [[sets of 16-bit integers as doubly linked rings - shared library
ens_dch is a small library, for C and C++ programs, of finite sets of
unsigned 16-bit integers, each kept as a circular doubly linked ring of
heap nodes.

This package holds the shared library, which programs linked to it need
at run time.]])
if(BUILD_SHARED_LIBS)
  # The program and the development files need the very same library; the
  # system knows nothing of it, so dpkg-shlibdeps finds it in the build.
  set(meme_bibliotheque "${CPACK_DEBIAN_BIBLIOTHEQUE_PACKAGE_NAME} (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_UENS_PACKAGE_DEPENDS ${meme_bibliotheque})
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", ${meme_bibliotheque}")
  get_target_property(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ens_dch BINARY_DIR)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_BIBLIOTHEQUE_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/paquet/triggers)
endif()

# Debian's documents for each package: the copyright file, in its
# machine-readable format, and the changelog, compressed.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\n\nPermission" "Permission" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
configure_file(paquet/copyright.in copyright @ONLY)
compresser(${CMAKE_CURRENT_LIST_DIR}/paquet/changelog changelog_gz)
# They are Debian's alone: a plain install and the tarball, which install every
# component at once, leave them out.
foreach(composant IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${composant} c)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${c}_PACKAGE_NAME}
    COMPONENT ${composant} EXCLUDE_FROM_ALL)
endforeach()
install(FILES paquet/uens.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  RENAME uens COMPONENT uens EXCLUDE_FROM_ALL)

# Has the installed binary of cible stripped, when the install strips, of the
# sections that Debian's packages leave out: the compiler's version strings
# and notes, and those that options name.
function(depouiller cible composant dossier options)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" ${options} -R .comment -R .note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dossier}/$<TARGET_FILE_NAME:${cible}>\" COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${composant})
endfunction()
# CPack strips the binaries of their symbols; Debian asks too that they keep
# neither the compiler's notes nor, in a static library, debugging sections.
depouiller(uens uens ${CMAKE_INSTALL_BINDIR} "")
depouiller(uens-comparer uens ${CMAKE_INSTALL_BINDIR} "")
if(BUILD_SHARED_LIBS)
  depouiller(ens_dch bibliotheque ${CMAKE_INSTALL_LIBDIR} "")
else()
  depouiller(ens_dch dev ${CMAKE_INSTALL_LIBDIR} "--strip-debug --enable-deterministic-archives")
endif()
# Two builds of the same sources give the same bytes: CPack dates every
# file and member by SOURCE_DATE_EPOCH, which cpack's project file sets to
# the sources' date unless the environment gives one, and the folders that
# it makes have the same modes under any umask.
include(${CMAKE_CURRENT_LIST_DIR}/paquet/date.cmake)
date_des_sources(CPACK_ENS_DCH_SOURCE_DATE_EPOCH)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/paquet/reproductible.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

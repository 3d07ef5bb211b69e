# Changes a comment of the correct C program, then plants every fault in the
# copy as the build does: each must plant, and give another program.
#   cmake -DSOURCE=uens_c.c -DPLANTER=planter.cmake -DDOSSIER=DIR -P plantation.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE} texte)
string(FIND "${texte}" "/*" debut)
if(debut EQUAL -1)
  message(FATAL_ERROR "${SOURCE} has no comment to change")
endif()
string(REPLACE "/*" "/* A comment changed by a maintainer.\n  " change "${texte}")
file(MAKE_DIRECTORY ${DOSSIER})
file(WRITE ${DOSSIER}/uens_c.c "${change}")
include(${CMAKE_CURRENT_LIST_DIR}/fautes.cmake)
foreach(faute IN LISTS fautes)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${DOSSIER}/uens_c.c -DFAUTE=${faute}
    -DSORTIE=${DOSSIER}/eleve_${faute}.c -P ${PLANTER} RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "fault ${faute} does not plant once a comment has changed")
  endif()
  file(READ ${DOSSIER}/eleve_${faute}.c eleve)
  if(eleve STREQUAL change)
    message(FATAL_ERROR "fault ${faute} left the program as it was")
  endif()
endforeach()

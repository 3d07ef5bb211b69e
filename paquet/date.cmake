# The date that the packages and the tarball give every file and member, in
# seconds since 1970, as SOURCE_DATE_EPOCH carries it to the tools.

# Sets resultat to the date of the last entry of the Debian changelog
# journal, from its trailer line: " -- name <address>  Wed, 23 Dec 2026 08:30:00 +0000".
function(date_du_journal journal resultat)
  file(STRINGS ${journal} signatures REGEX "^ -- ")
  list(GET signatures 0 signature)
  set(date "([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
  if(NOT signature MATCHES ", ${date}")
    message(FATAL_ERROR "${journal}: no date in the last entry's trailer: ${signature}")
  endif()
  # Kept apart first: every regex below resets CMAKE_MATCH_*.
  set(nom_du_mois ${CMAKE_MATCH_2})
  set(signe ${CMAKE_MATCH_7})
  foreach(i 1 3 4 5 6 8 9)
    set(n${i} ${CMAKE_MATCH_${i}})
  endforeach()
  # Without their leading zeros, which math() would read as octal.
  foreach(i 1 3 4 5 6 8 9)
    string(REGEX REPLACE "^0+([0-9])" "\\1" n${i} ${n${i}})
  endforeach()
  set(noms_des_mois Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND noms_des_mois ${nom_du_mois} mois)
  if(mois LESS 0)
    message(FATAL_ERROR "${journal}: no such month: ${nom_du_mois}")
  endif()
  # Days since 1970-01-01 in the Gregorian calendar, counted in years that
  # begin in March, so that a leap day comes at the end of its year.
  math(EXPR mois "${mois} + 1")
  math(EXPR an "${n3} - (14 - ${mois}) / 12")
  math(EXPR jour_de_l_an "(153 * ((${mois} + 9) % 12) + 2) / 5 + ${n1} - 1")
  math(EXPR jours "${an} * 365 + ${an} / 4 - ${an} / 100 + ${an} / 400 + ${jour_de_l_an} - 719468")
  math(EXPR secondes "${jours} * 86400 + ${n4} * 3600 + ${n5} * 60 + ${n6} - ${signe}(${n8} * 3600 + ${n9} * 60)")
  set(${resultat} ${secondes} PARENT_SCOPE)
endfunction()

# Sets resultat to the last commit's date when the sources are a git
# checkout of their own, not merely inside one, else to nothing; the build is
# then configured again whenever the checkout's HEAD moves.
function(date_du_depot resultat)
  set(${resultat} "" PARENT_SCOPE)
  find_package(Git QUIET)
  if(NOT Git_FOUND)
    return()
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --path-format=absolute --git-path HEAD
    --git-path logs/HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE chemins RESULT_VARIABLE statut ERROR_QUIET)
  string(REPLACE "\n" ";" chemins "${chemins}")
  list(POP_FRONT chemins racine)
  file(REAL_PATH ${PROJECT_SOURCE_DIR} sources)
  if(NOT statut EQUAL 0 OR NOT racine STREQUAL sources)
    return()
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE date RESULT_VARIABLE statut OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT statut EQUAL 0 OR NOT date MATCHES "^[0-9]+$")
    return()
  endif()
  foreach(chemin IN LISTS chemins)
    if(EXISTS "${chemin}")
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${chemin})
    endif()
  endforeach()
  set(${resultat} ${date} PARENT_SCOPE)
endfunction()

# Sets resultat to the date of the sources: the one that SOURCE_DATE_EPOCH
# gives, if set; else the last commit's; else the changelog's last entry's,
# as Debian's own builds take it.
function(date_des_sources resultat)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(date $ENV{SOURCE_DATE_EPOCH})
  else()
    date_du_depot(date)
  endif()
  if(date STREQUAL "")
    date_du_journal(${PROJECT_SOURCE_DIR}/paquet/changelog date)
  endif()
  set(${resultat} ${date} PARENT_SCOPE)
endfunction()

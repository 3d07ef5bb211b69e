# Read by cpack before each generator runs: every file and member is dated
# as the sources are, unless the environment gives its own date.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_ENS_DCH_SOURCE_DATE_EPOCH})
endif()

# Runs one recorded session: PROGRAM (with the optional RUNNER in front) on
# INPUT, whose standard output must equal EXPECTED byte for byte and whose
# exit status must be 0.
separate_arguments(runner UNIX_COMMAND "${RUNNER}")
execute_process(
  COMMAND ${runner} "${PROGRAM}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${OUTPUT}"
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${errors}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${EXPECTED}" RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}")
endif()

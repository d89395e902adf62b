# Runs PROGRAM with ARGS (separated by '|') and fails unless it exits with EXPECTED and, when ERROR_TEXT is
# given, says it on its error output.
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL EXPECTED)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} exited with ${status}, expected ${EXPECTED}\n${errors}")
endif()
if(DEFINED ERROR_TEXT AND NOT errors MATCHES "${ERROR_TEXT}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS} did not say \"${ERROR_TEXT}\" on its error output:\n${errors}")
endif()

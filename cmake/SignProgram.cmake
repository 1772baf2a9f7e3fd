# Signs FILE in place with osslsigncode (run with cmake -P): TOOL, FILE, CERT, KEY,
# optional TIMESTAMP_URL. A failed signature removes FILE, so that no unsigned
# program is left where a signed one is expected and the next build links it again.
set(signed ${FILE}.signed)
file(REMOVE ${signed})
set(timestamp)
if(TIMESTAMP_URL)
  set(timestamp -ts ${TIMESTAMP_URL})
endif()
execute_process(
  COMMAND ${TOOL} sign -certs ${CERT} -key ${KEY} -h sha256 ${timestamp} -in ${FILE} -out ${signed}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE ${FILE} ${signed})
  message(FATAL_ERROR "osslsigncode could not sign ${FILE}:\n${output}")
endif()
file(RENAME ${signed} ${FILE})

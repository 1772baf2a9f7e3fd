# Authenticode signing of the release programs with osslsigncode:
#   cmake --preset default -DQUOR_SIGN_CERT=cert.pem -DQUOR_SIGN_KEY=key.pem
#         [-DQUOR_SIGN_TIMESTAMP_URL=http://timestamp.example]
# signs Uninstall.exe as soon as it is linked (so the payload carries the signed file)
# and QuorSetup.exe after its payload is embedded. Without a certificate nothing is signed.
set(QUOR_SIGN_CERT "" CACHE FILEPATH "PEM certificate (chain) to sign the release programs with; empty: no signing")
set(QUOR_SIGN_KEY "" CACHE FILEPATH "PEM private key of QUOR_SIGN_CERT")
set(QUOR_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping service for the signatures; empty: none")

if(QUOR_SIGN_CERT OR QUOR_SIGN_KEY)
  if(NOT QUOR_SIGN_CERT OR NOT QUOR_SIGN_KEY)
    message(FATAL_ERROR "Signing needs both QUOR_SIGN_CERT and QUOR_SIGN_KEY")
  endif()
  foreach(file ${QUOR_SIGN_CERT} ${QUOR_SIGN_KEY})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "Signing: ${file} does not exist")
    endif()
  endforeach()
  find_program(QUOR_OSSLSIGNCODE osslsigncode REQUIRED)
endif()

# quor_sign_program(target): signs the target's file in place after every link.
function(quor_sign_program target)
  if(NOT QUOR_SIGN_CERT)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTOOL=${QUOR_OSSLSIGNCODE} -DFILE=$<TARGET_FILE:${target}>
      -DCERT=${QUOR_SIGN_CERT} -DKEY=${QUOR_SIGN_KEY} -DTIMESTAMP_URL=${QUOR_SIGN_TIMESTAMP_URL}
      -P ${CMAKE_SOURCE_DIR}/cmake/SignProgram.cmake
    COMMENT "Signing $<TARGET_FILE_NAME:${target}>" VERBATIM)
endfunction()

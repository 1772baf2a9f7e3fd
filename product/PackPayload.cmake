# Packs a staged payload tree as the installer carries it (run with cmake -P):
#   TREE      the tree
#   ARCHIVE   the 7z archive to write
#   SOLID     the solid block size (a 7-Zip -ms= value: 4m, or on for one block)
#   SEVENZIP  the 7zz program
# LZMA at -mx=9 in solid blocks of bounded size, one thread, no file times (the same
# tree gives the same archive; 7-Zip orders the entries by name, and the installer
# sets no times from the archive). 7-Zip puts what looks like an executable behind
# the BCJ2 filter, which makes real code smaller but anything else larger: both
# packings are made and the smaller is kept (the first on a tie), so that the
# choice follows the files and the result stays the same for the same tree.
cmake_minimum_required(VERSION 3.20)
foreach(name TREE ARCHIVE SOLID SEVENZIP)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "PackPayload.cmake needs -D${name}=...")
  endif()
endforeach()
set(common a -t7z -bso0 -bsp0 -mx=9 -ms=${SOLID} -m0=LZMA -mmt=1 -mtm=off -mtc=off -mta=off)
set(filtered "${ARCHIVE}.filtered")
set(plain "${ARCHIVE}.plain")
file(REMOVE "${ARCHIVE}" "${filtered}" "${plain}")
foreach(packing filtered plain)
  if(packing STREQUAL "plain")
    set(options -mf=off)
  else()
    set(options "")
  endif()
  execute_process(COMMAND "${SEVENZIP}" ${common} ${options} "${${packing}}" .
    WORKING_DIRECTORY "${TREE}" RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE "${filtered}" "${plain}")
    message(FATAL_ERROR "7-Zip could not pack ${TREE} (${failed})")
  endif()
  file(SIZE "${${packing}}" size_${packing})
endforeach()
if(size_plain LESS size_filtered)
  file(RENAME "${plain}" "${ARCHIVE}")
  file(REMOVE "${filtered}")
  set(kept "without the executable filter")
else()
  file(RENAME "${filtered}" "${ARCHIVE}")
  file(REMOVE "${plain}")
  set(kept "with the executable filter")
endif()
message(STATUS "Payload packed ${kept}: ${size_filtered} bytes with it, ${size_plain} without")

# Helpers that give every target of ours the same flags, and every test the Wine runner.

function(quor_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE ${QUOR_WARNINGS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# A GUI program with a Unicode wWinMain. Programs are what users download: linked
# without unused sections and stripped of symbols and debug information.
function(quor_gui_program name)
  add_executable(${name} WIN32 ${ARGN})
  target_compile_options(${name} PRIVATE ${QUOR_WARNINGS})
  target_link_options(${name} PRIVATE -municode -s -Wl,--gc-sections)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(NOT QUOR_WINE_TESTS)
    # Built without exceptions: the library's throws end the program (linked in
    # the program itself, so that it comes before the C++ library's own).
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/base/ReleaseRuntime.cpp)
  endif()
endfunction()

# quor_test(NAME name SOURCES ... LIBS ... [TIMEOUT s] [LABELS ...] [DEPENDS ...] [ENV VAR=value ...])
# One GoogleTest executable, run as one ctest case under Wine.
function(quor_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;DEPENDS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${QUOR_WARNINGS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} quor_gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_DEPENDS)
    add_dependencies(${T_NAME} ${T_DEPENDS})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # The runner's own limit comes first, so it can still end the prefix's leftovers.
  math(EXPR runner_limit "${T_TIMEOUT} - 15")
  # Every Wine test ends the prefix's processes when it is done: one at a time, also under -j.
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} RESOURCE_LOCK quor_wineprefix
    ENVIRONMENT "QUOR_TEST_TIMEOUT=${runner_limit};${T_ENV}" LABELS "${T_LABELS}")
endfunction()

# quor_gui_test(NAME name SCRIPT file.py [DEPENDS target...] [TIMEOUT s] [LABELS ...] [ENV VAR=value ...])
# A Python script that drives real windows through the harness of tests/support/gui:
# it gets the build folder and the path of the probe and of every DEPENDS program
# (session.program(NAME)), and the label "gui". The session's own limit comes first,
# so a Wine or X server that never starts fails the test rather than hanging it.
function(quor_gui_test)
  cmake_parse_arguments(T "" "NAME;SCRIPT;TIMEOUT" "DEPENDS;LABELS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  get_filename_component(script ${T_SCRIPT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(programs)
  set(files ${script})
  foreach(target msaa_probe ${T_DEPENDS})
    list(APPEND programs --program ${target}=$<TARGET_FILE:${target}>)
    list(APPEND files $<TARGET_FILE:${target}>)
  endforeach()
  add_test(NAME ${T_NAME} COMMAND /usr/bin/python3 ${script} --build-dir ${CMAKE_BINARY_DIR} ${programs})
  # `--target gui_test_programs` builds what every GUI test runs.
  if(NOT TARGET gui_test_programs)
    add_custom_target(gui_test_programs)
  endif()
  add_dependencies(gui_test_programs msaa_probe ${T_DEPENDS})
  math(EXPR runner_limit "${T_TIMEOUT} - 15")
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "gui;${T_LABELS}"
    REQUIRED_FILES "${files}" RESOURCE_LOCK quor_wineprefix
    ENVIRONMENT "QUOR_TEST_TIMEOUT=${runner_limit};QUOR_WINEPREFIX=${QUOR_WINEPREFIX};PYTHONDONTWRITEBYTECODE=1;PYTHONPATH=${CMAKE_SOURCE_DIR}/tests/support/gui;${T_ENV}")
endfunction()

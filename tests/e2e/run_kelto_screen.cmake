# Runs kelto --screen with the given arguments and checks its exit status and, when PNG is
# given, that the file it wrote is a PNG.
#   cmake -DKELTO=<kelto> -DARGS=<arguments, |-separated> -DEXIT=<status> -DCONFIG_HOME=<folder> [-DPNG=<file>] -P run_kelto_screen.cmake
string(REPLACE "|" ";" ARGS "${ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/config_home.cmake)
if(DEFINED PNG)
  file(REMOVE ${PNG})
endif()
execute_process(COMMAND ${KELTO} ${ARGS} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status STREQUAL EXIT)
  message(FATAL_ERROR "kelto ${ARGS} exited with ${status}, expected ${EXIT}\n${errors}")
endif()
if(DEFINED PNG)
  file(READ ${PNG} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${PNG} is not a PNG file")
  endif()
endif()

# Runs a kelto script as run_kelto.cmake does, then checks that a file the script wrote holds
# every line of a words file, in order.
#   cmake ... -DWORKDIR=<folder> -DWRITTEN=<file name in WORKDIR> -DWORDS=<words file> -P run_kelto_file_words.cmake
include(${CMAKE_CURRENT_LIST_DIR}/run_kelto.cmake)
file(READ ${WORKDIR}/${WRITTEN} written)
file(STRINGS ${WORDS} words)
set(from 0)
foreach(word IN LISTS words)
  string(SUBSTRING "${written}" ${from} -1 rest)
  string(FIND "${rest}" "${word}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${WRITTEN} lacks \"${word}\" after offset ${from}:\n${written}")
  endif()
  math(EXPR from "${from} + ${at}")
endforeach()

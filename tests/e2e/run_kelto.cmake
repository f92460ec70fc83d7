# Runs kelto on a script and compares what it prints with the expected text. The script runs in
# its own folder, or with WORKDIR in that folder made afresh (for scripts that write files).
#   cmake -DKELTO=<kelto> -DSCRIPT=<script> -DEXPECTED=<stdout file> -DEXIT=<status>
#         [-DEXPECTED_ERRORS=<stderr file>] [-DWORKDIR=<folder> [-DKEEP_WORKDIR=ON]] [-DFIXTURES=<files>]
#         -DCONFIG_HOME=<folder> [-DFRESH_CONFIG=ON] [-DHOST_TITLE=<name>]
#         [-DARGS=<arguments>] [-DPDF_WORDS=<pdf> -DEXPECTED_WORDS=<file>]
#         [-DPDF_INK=<pdf> -DINK_COLOUR=<rrggbb> -DINK_BOXES=<boxes> [-DINK_CLEAR=<boxes>]
#          [-DSTROKE_WIDTH=<left,top,width|mm>]] -P run_kelto.cmake
# With ARGS (a ;-list) kelto runs with those arguments in the script's folder instead of the
# script.
# kelto keeps its registry file in CONFIG_HOME (emptied first with FRESH_CONFIG), so that runs
# share settings with each other and with no one else. With HOST_TITLE kelto runs
# under that file name (a hard link in a folder of the test's own, so that tests running at once
# never remove each other's link), as another edition's host would.
# FIXTURES (a ;-list, with WORKDIR) are copied into the fresh folder before the script runs; the
# folder's path in the output reads <workdir>. With KEEP_WORKDIR the folder keeps what an earlier
# run (a fixture's set-up) left in it.
get_filename_component(script_dir ${SCRIPT} DIRECTORY)
get_filename_component(script_name ${SCRIPT} NAME)
if(DEFINED WORKDIR)
  if(NOT KEEP_WORKDIR)
    file(REMOVE_RECURSE ${WORKDIR})
  endif()
  file(MAKE_DIRECTORY ${WORKDIR})
  if(DEFINED FIXTURES)
    file(COPY ${FIXTURES} DESTINATION ${WORKDIR})
  endif()
  set(script_name ${SCRIPT})
  set(script_dir ${WORKDIR})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/config_home.cmake)
if(DEFINED HOST_TITLE)
  set(link_dir ${CONFIG_HOME}_host)
  file(REMOVE_RECURSE ${link_dir})
  file(MAKE_DIRECTORY ${link_dir})
  set(link ${link_dir}/${HOST_TITLE})
  file(CREATE_LINK ${KELTO} ${link})
  set(KELTO ${link})
endif()
set(arguments --script ${script_name})
if(DEFINED ARGS)
  set(arguments ${ARGS})
endif()
# The scripts never reach the network.
set(ENV{KELTO_OFFLINE} 1)
execute_process(
  COMMAND ${KELTO} ${arguments}
  WORKING_DIRECTORY ${script_dir}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
# With WORKDIR the folder's absolute path is shown as <workdir>, so that the expected output
# does not depend on where the tree is built.
if(DEFINED WORKDIR)
  string(REPLACE "${WORKDIR}" "<workdir>" output "${output}")
endif()

file(READ ${EXPECTED} expected)
set(failed FALSE)
if(NOT status STREQUAL EXIT)
  message(SEND_ERROR "kelto exited with ${status}, expected ${EXIT}\n${errors}")
  set(failed TRUE)
endif()
if(NOT output STREQUAL expected)
  message(SEND_ERROR "output differs from ${EXPECTED}:\n${output}")
  set(failed TRUE)
endif()
if(DEFINED EXPECTED_ERRORS)
  file(READ ${EXPECTED_ERRORS} expected_errors)
  if(NOT errors STREQUAL expected_errors)
    message(SEND_ERROR "errors differ from ${EXPECTED_ERRORS}:\n${errors}")
    set(failed TRUE)
  endif()
endif()
# With PDF_WORDS (a PDF the script wrote in its folder) and EXPECTED_WORDS, pdftotext -bbox reads
# the PDF: each word as "sheet <n> <word> at <x>, <y> mm" (its box's top left, whole millimetres
# from the sheet's top left) must read as the expected file lists them. Without pdftotext the
# words are not compared.
if(DEFINED PDF_WORDS)
  find_program(pdftotext pdftotext)
  if(pdftotext)
    execute_process(COMMAND ${pdftotext} -bbox ${script_dir}/${PDF_WORDS} -
                    OUTPUT_VARIABLE boxes RESULT_VARIABLE read_status)
    set(words "")
    set(sheet 0)
    string(REGEX MATCHALL "<page [^>]*>|<word xMin=\"[0-9]+[^\"]*\" yMin=\"[0-9]+[^>]*>[^<]*</word>" tags "${boxes}")
    foreach(tag IN LISTS tags)
      if(tag MATCHES "^<page")
        math(EXPR sheet "${sheet} + 1")
      elseif(tag MATCHES "xMin=\"([0-9]+)[^\"]*\" yMin=\"([0-9]+)[^>]*>([^<]*)</word>")
        math(EXPR x "${CMAKE_MATCH_1} * 254 / 720")
        math(EXPR y "${CMAKE_MATCH_2} * 254 / 720")
        string(APPEND words "sheet ${sheet} ${CMAKE_MATCH_3} at ${x}, ${y} mm\n")
      endif()
    endforeach()
    file(READ ${EXPECTED_WORDS} expected_words)
    if(NOT read_status EQUAL 0 OR NOT words STREQUAL expected_words)
      message(SEND_ERROR "the words of ${PDF_WORDS} differ from ${EXPECTED_WORDS}:\n${words}")
      set(failed TRUE)
    endif()
  else()
    message(STATUS "pdftotext is not installed: the words of ${PDF_WORDS} are not compared")
  endif()
endif()
# With PDF_INK (a PDF the script wrote in its folder), INK_COLOUR (six hexadecimal digits, red
# first) and INK_BOXES (boxes "left,top,width,height" in whole millimetres of the first sheet,
# parted by "|"), pdftoppm renders each box at 50 dots an inch without smoothing: each must hold
# a pixel of that colour; each box of INK_CLEAR must hold none. Without pdftoppm the ink is not
# looked for.
if(DEFINED PDF_INK)
  find_program(pdftoppm pdftoppm)
  if(pdftoppm)
    string(TOLOWER "${INK_COLOUR}" ink)
    foreach(want IN ITEMS TRUE FALSE)
      if(want)
        string(REPLACE "|" ";" boxes "${INK_BOXES}")
      else()
        string(REPLACE "|" ";" boxes "${INK_CLEAR}")
      endif()
      foreach(box IN LISTS boxes)
        string(REPLACE "," ";" edges "${box}")
        list(GET edges 0 left)
        list(GET edges 1 top)
        list(GET edges 2 width)
        list(GET edges 3 height)
        foreach(edge left top width height)
          math(EXPR ${edge} "${${edge}} * 50 * 10 / 254")
        endforeach()
        set(prefix ${script_dir}/ink-box)
        execute_process(COMMAND ${pdftoppm} -r 50 -aa no -aaVector no -f 1 -l 1 -singlefile
                                -x ${left} -y ${top} -W ${width} -H ${height} ${script_dir}/${PDF_INK} ${prefix}
                        RESULT_VARIABLE render_status)
        set(found -1)
        if(render_status EQUAL 0 AND EXISTS ${prefix}.ppm)
          file(READ ${prefix}.ppm pixels HEX)
          string(FIND "${pixels}" "${ink}" found)
          file(REMOVE ${prefix}.ppm)
        endif()
        if(NOT render_status EQUAL 0 OR (want AND found EQUAL -1) OR (NOT want AND NOT found EQUAL -1))
          message(SEND_ERROR "the ink ${ink} of ${PDF_INK} in the box ${box} mm: found at ${found}, wanted ${want}")
          set(failed TRUE)
        endif()
      endforeach()
    endforeach()
  else()
    message(STATUS "pdftoppm is not installed: the ink of ${PDF_INK} is not looked for")
  endif()
endif()
# With STROKE_WIDTH ("left,top,width|mm", millimetres of the first sheet) as well, a strip one
# dot high at 600 dots an inch from (left, top) crosses a line of INK_COLOUR first, and the ink
# there is that many millimetres wide (pdf_stroke_width.py). Without pdftoppm it is not measured.
if(DEFINED PDF_INK AND DEFINED STROKE_WIDTH AND pdftoppm)
  string(REPLACE "|" ";" stroke "${STROKE_WIDTH}")
  list(GET stroke 0 strip)
  list(GET stroke 1 millimetres)
  execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/pdf_stroke_width.py ${script_dir}/${PDF_INK} ${strip}
                          ${INK_COLOUR} ${millimetres}
                  RESULT_VARIABLE stroke_status ERROR_VARIABLE stroke_error)
  if(NOT stroke_status EQUAL 0)
    message(SEND_ERROR "the stroke of ${PDF_INK}: ${stroke_error}")
    set(failed TRUE)
  endif()
endif()
if(failed)
  message(FATAL_ERROR "kelto e2e: ${script_name} failed")
endif()

# Runs the document demo into an empty folder with the fixed font set and its built-in text, and
# checks that it exits with 0, that it wrote its compound file, the PDF of its pages, the PNG
# of its papers, the PNGs of its window and the PDFs of its printing, and that every line of the
# expected file is a line of its output (the other lines hold paths and stream sizes).
#   cmake -DDEMO=<kelto_document_demo> -DOUTPUT=<folder> -DEXPECTED=<lines file> -P run_document_demo.cmake
file(REMOVE_RECURSE ${OUTPUT})
execute_process(
  COMMAND ${DEMO} --fixed-fonts ${OUTPUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)

set(failed FALSE)
if(NOT status STREQUAL "0")
  message(SEND_ERROR "kelto_document_demo exited with ${status}, expected 0\n${errors}")
  set(failed TRUE)
endif()
if(NOT EXISTS ${OUTPUT}/demo-document.vlk)
  message(SEND_ERROR "kelto_document_demo wrote no ${OUTPUT}/demo-document.vlk")
  set(failed TRUE)
endif()
foreach(written IN ITEMS demo-pages.pdf demo-papers.png demo-window-50.png demo-window-50-scrolled.png
                        demo-window-100.png demo-window-100-scrolled.png demo-window-vertical-50.png
                        demo-window-vertical-50-scrolled.png demo-window-vertical-100.png
                        demo-window-vertical-100-scrolled.png demo-print-horizontal.pdf
                        demo-print-vertical.pdf)
  if(NOT EXISTS ${OUTPUT}/${written})
    message(SEND_ERROR "kelto_document_demo wrote no ${OUTPUT}/${written}")
    set(failed TRUE)
  endif()
endforeach()
file(STRINGS ${EXPECTED} expected_lines ENCODING UTF-8)
foreach(line IN LISTS expected_lines)
  string(FIND "\n${output}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(SEND_ERROR "missing line: ${line}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "kelto document demo failed; its output:\n${output}")
endif()
file(REMOVE_RECURSE ${OUTPUT})

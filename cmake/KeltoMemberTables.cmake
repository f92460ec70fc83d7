# kelto_member_tables(<target> <member list>...)
# Generates the constant member table of each member list (tools/member_table_gen.py) at build
# time and compiles it into <target>. Lists are given relative to the calling folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(KELTO_MEMBER_TABLE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/member_table_gen.py)

function(kelto_member_tables target)
  foreach(list IN LISTS ARGN)
    get_filename_component(list_path ${list} ABSOLUTE)
    file(RELATIVE_PATH list_rel ${PROJECT_SOURCE_DIR} ${list_path})
    string(REGEX REPLACE "[/.]" "_" list_id ${list_rel})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/member_tables/${list_id}.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/member_tables
      COMMAND ${Python3_EXECUTABLE} ${KELTO_MEMBER_TABLE_GENERATOR} ${list_rel} ${output}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DEPENDS ${list_path} ${KELTO_MEMBER_TABLE_GENERATOR}
      COMMENT "Generating member table from ${list_rel}"
      VERBATIM)
    target_sources(${target} PRIVATE ${output})
  endforeach()
endfunction()

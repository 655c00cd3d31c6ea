# qzo_add_joined_script(<target> <parts folder> <script name> <resource prefix>)
#   A page script written in parts, one per concern (every .js file in the folder), joined in name
#   order into the one <script name> resource under <resource prefix>.
function(qzo_add_joined_script target parts_dir script_name prefix)
  file(GLOB parts CONFIGURE_DEPENDS ${parts_dir}/*.js)
  list(SORT parts)
  string(REPLACE ";" "|" part_list "${parts}")
  string(MAKE_C_IDENTIFIER "${prefix}/${script_name}" resource_name)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/joined/${resource_name})
  set(script ${out_dir}/${script_name})
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} -DPARTS=${part_list} -DOUTPUT=${script} -P ${PROJECT_SOURCE_DIR}/cmake/JoinParts.cmake
    DEPENDS ${parts} ${PROJECT_SOURCE_DIR}/cmake/JoinParts.cmake
    COMMENT "Joining the parts of ${script_name}"
    VERBATIM)
  qt_add_resources(${target} ${resource_name}
    PREFIX ${prefix}
    BASE ${out_dir}
    FILES ${script})
endfunction()

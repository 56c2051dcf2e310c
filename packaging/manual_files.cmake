# The manual pages and smtool's shell completion. smtool's page and its
# completion are made from smtool's own help, so they list what it does.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(smtool_help_reader ${CMAKE_CURRENT_SOURCE_DIR}/smtool_help.py)

set(man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${man_dir})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/stallminder.1.in ${man_dir}/stallminder.1 @ONLY)
add_custom_command(OUTPUT ${man_dir}/smtool.1
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/smtool_manpage.py $<TARGET_FILE:smtool> ${man_dir}/smtool.1
  DEPENDS smtool ${CMAKE_CURRENT_SOURCE_DIR}/smtool_manpage.py ${smtool_help_reader}
  COMMENT "Writing smtool's manual page from its help"
  VERBATIM)
set(man_pages ${man_dir}/stallminder.1 ${man_dir}/smtool.1)
# The chart program beside smtool has smtool's page.
if(TARGET smtool-chart)
  file(CREATE_LINK smtool.1.gz ${man_dir}/smtool-chart.1.gz SYMBOLIC)
  install(FILES ${man_dir}/smtool-chart.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
foreach(page ${man_pages})
  sm_gzip(${page})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(completion ${CMAKE_CURRENT_BINARY_DIR}/completion/smtool)
add_custom_command(OUTPUT ${completion}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/completion
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/smtool_completion.py $<TARGET_FILE:smtool> ${completion}
  DEPENDS smtool ${CMAKE_CURRENT_SOURCE_DIR}/smtool_completion.py ${smtool_help_reader}
  COMMENT "Writing smtool's shell completion from its help"
  VERBATIM)
install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

list(TRANSFORM man_pages APPEND .gz OUTPUT_VARIABLE compressed_pages)
add_custom_target(sm_manual_files ALL DEPENDS ${compressed_pages} ${completion})

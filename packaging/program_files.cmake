# The programs and their own files. The build tree holds the programs'
# files at src/share/stallminder, beside src/app and src/tools, so that a
# program run from the build tree finds them where an installed one does.
foreach(program stallminder smtool smtool-chart)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

file(GLOB help_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/*)
set(staged_help_dir ${PROJECT_BINARY_DIR}/src/share/stallminder/help)
set(staged_help)
foreach(page ${help_pages})
  get_filename_component(name ${page} NAME)
  list(APPEND staged_help ${staged_help_dir}/${name})
endforeach()
add_custom_command(OUTPUT ${staged_help}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staged_help_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${help_pages} ${staged_help_dir}
  DEPENDS ${help_pages}
  COMMENT "Staging the help pages beside the programs"
  VERBATIM)
add_custom_target(sm_staged_help ALL DEPENDS ${staged_help})

install(FILES ${help_pages} DESTINATION ${SM_SHARE_DIR}/help)

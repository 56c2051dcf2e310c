# What the desktop shows: the menu entry, the program's icon in the sizes
# menus and docks ask for, and the AppStream data software centres list.
set(PROGRAM stallminder)
configure_file(${PROJECT_SOURCE_DIR}/share/stallminder.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/stallminder.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/stallminder.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(program_icon ${PROJECT_SOURCE_DIR}/src/app/icons/stallminder.svg)
install(FILES ${program_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/stallminder.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${program_icon}
    DEPENDS ${program_icon}
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(sm_icons ALL DEPENDS ${icon_pngs})

# The release date is the one of the changelog's latest entry.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/changelog.in signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT signature MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog.in: no date in the latest entry's signature line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(SM_RELEASE_DATE ${year}-${month}-${day})
configure_file(${PROJECT_SOURCE_DIR}/share/stallminder.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${SM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

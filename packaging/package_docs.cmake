# The package's documents: the copyright and the changelog, whose latest
# entry carries the project's version.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
sm_gzip(${CMAKE_CURRENT_BINARY_DIR}/doc/changelog)
add_custom_target(sm_package_docs ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz DESTINATION ${SM_DOC_DIR})

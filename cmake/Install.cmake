# What `cmake --install` puts under the prefix: the two programs, the desktop entry, the
# hicolor icons and a man page for each program. Nothing goes outside the prefix.
include(GNUInstallDirs)

install(TARGETS quillpad qpremote RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/quillpad.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

foreach(page quillpad qpremote)
  set(QP_VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

add_test(NAME desktop_file_validate COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/data/quillpad.desktop)
add_test(NAME install_tree COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/test_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(desktop_file_validate install_tree PROPERTIES LABELS install)

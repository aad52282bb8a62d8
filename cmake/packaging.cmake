# What `cmake --install` puts in place, and the Debian package CPack makes of it: the editor,
# its manual page, the README and the copyright file.
include(GNUInstallDirs)
install(TARGETS quorlane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/quorlane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorlane developers <quorlane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-window editor for CP866 (Russian DOS) text files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Full-screen, multi-window editor for CP866 text files on the terminal\n It keeps the keys, menus, texts and colours of a classic DOS editor: WordStar-style\n Ctrl-K and Ctrl-Q keys, mouse selection, find and replace, a clipboard window, one\n level of undo, and repairs of Cyrillic text that arrived as Windows-1251, KOI8-R or\n typed in the Latin layout.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the binary needs (ncurses' terminfo, the C++ runtime), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

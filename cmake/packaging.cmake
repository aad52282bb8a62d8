# What `cmake --install` puts in place, and the Debian package CPack makes of it: the editor,
# its manual page, the changelog, the README and the copyright file.
include(GNUInstallDirs)

# The name the package is maintained under. The .invalid domain is reserved never to resolve
# (RFC 6761): the address belongs to no one else and says plainly that it takes no mail, and
# lintian, which checks the form of the domain only, accepts it.
set(QUORLANE_MAINTAINER "Quorlane developers <quorlane@quorlane.invalid>")
# The changelog's date: the build's time, or SOURCE_DATE_EPOCH's when that is set, so that the
# same sources give the same package.
string(TIMESTAMP QUORLANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(cmake/changelog.in changelog @ONLY)

# Debian installs manual pages and changelogs compressed with `gzip -9n`: no name and no time
# stamp in the file, so the same text gives the same bytes.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(source IN ITEMS ${PROJECT_SOURCE_DIR}/docs/quorlane.1 ${PROJECT_BINARY_DIR}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${name}.gz
                     COMMAND ${GZIP} -9n --stdout ${source} > ${name}.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${PROJECT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})

install(TARGETS quorlane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/quorlane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md docs/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUORLANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-window editor for CP866 (Russian DOS) text files")
# The extended description, in lines of at most 80 characters as Debian asks.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Full-screen, multi-window editor for CP866 text files on the terminal
 It keeps the keys, menus, texts and colours of a classic DOS editor:
 WordStar-style Ctrl-K and Ctrl-Q keys, mouse selection, find and replace,
 a clipboard window, one level of undo, and repairs of Cyrillic text that
 arrived as Windows-1251, KOI8-R or typed in the Latin layout.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the binary needs (ncurses' terminfo, the C++ runtime), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

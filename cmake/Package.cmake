# make package: a Debian package of the app and the command line, from what
# `install()` puts in place. Its dependencies are dpkg-shlibdeps' reading of
# the binaries; the files only Debian asks for (copyright, changelog) and the
# desktop integration are in packaging/.
set(LUMITRA_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(LUMITRA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lumitra)

# Debian's changelog of a native package, compressed as lintian wants it
# (gzip -9n: no name, no time, so that two builds give the same bytes).
set(changelog_text ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
configure_file(${LUMITRA_PACKAGING}/changelog.in ${changelog_text} @ONLY)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9nc ${changelog_text} > ${changelog_gz}
  DEPENDS ${changelog_text} VERBATIM)
add_custom_target(lumitra_package_changelog ALL DEPENDS ${changelog_gz})
# The software centre's description of the application.
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/packaging/app.lumitra.Lumitra.metainfo.xml)
configure_file(${LUMITRA_PACKAGING}/app.lumitra.Lumitra.metainfo.xml ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${changelog_gz} ${LUMITRA_PACKAGING}/copyright DESTINATION ${LUMITRA_DOC_DIR})

# The manual pages, made at build time from the programs' own --help (the
# templates add what no --help says), so that page and help cannot differ.
set(man_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging/man)
set(LUMITRA_LUMITRA_MANPAGE ${man_dir}/lumitra.1)
set(manpages)
foreach(page lumitra lumitra-app)
  if(page STREQUAL lumitra)
    set(kind lumitra)
  else()
    set(kind app)
  endif()
  add_custom_command(OUTPUT ${man_dir}/${page}.1 ${man_dir}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND python3 ${LUMITRA_PACKAGING}/make-manpage ${kind} $<TARGET_FILE:${page}>
      ${LUMITRA_PACKAGING}/${page}.1.in ${man_dir}/${page}.1
    COMMAND gzip -9nf -k ${man_dir}/${page}.1
    DEPENDS ${page} ${LUMITRA_PACKAGING}/make-manpage ${LUMITRA_PACKAGING}/${page}.1.in
    COMMENT "Writing the manual page ${page}(1) from its --help" VERBATIM)
  list(APPEND manpages ${man_dir}/${page}.1.gz)
endforeach()
add_custom_target(lumitra_manpages ALL DEPENDS ${manpages})
install(FILES ${manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Bash finds a command's completion by the command's name.
foreach(program lumitra lumitra-app)
  install(FILES ${LUMITRA_PACKAGING}/lumitra.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumitra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumitra")
set(CPACK_PACKAGE_CONTACT "Lumitra maintainers <support@lumitra.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "heart rate and SpO2 from fingertip video")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumitra measures your pulse and blood-oxygen saturation (SpO2) from video of
a fingertip pressed on a camera lens with the light on. It keeps a labelled
history with charts and exports, and writes readings to a health store.
.
This package holds the desktop application lumitra-app and the command line
lumitra, which measures recordings, lists and exports the history and makes
backups. Lumitra is a tool for sports users, not a medical device.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumitra.app")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE LUMITRA_PACKAGE_ARCHITECTURE
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT LUMITRA_PACKAGE_ARCHITECTURE)
  set(LUMITRA_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${LUMITRA_PACKAGE_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the build, the package's folders are rwxr-xr-x.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
include(CPack)

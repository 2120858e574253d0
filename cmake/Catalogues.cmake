# Each po/LANGUAGE.po becomes locale/LANGUAGE/LC_MESSAGES/lumitra.mo in the
# build tree, checked (formats, plural forms, header) as it is compiled.
find_program(LUMITRA_MSGFMT msgfmt REQUIRED)
find_program(LUMITRA_XGETTEXT xgettext REQUIRED)
find_program(LUMITRA_MSGCMP msgcmp REQUIRED)
file(GLOB LUMITRA_CATALOGUE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(LUMITRA_CATALOGUES)
foreach(source ${LUMITRA_CATALOGUE_SOURCES})
  get_filename_component(language ${source} NAME_WE)
  set(folder ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES)
  add_custom_command(OUTPUT ${folder}/lumitra.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${LUMITRA_MSGFMT} --check --output-file=${folder}/lumitra.mo ${source}
    DEPENDS ${source}
    COMMENT "Compiling the ${language} message catalogue")
  list(APPEND LUMITRA_CATALOGUES ${folder}/lumitra.mo)
  install(FILES ${folder}/lumitra.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(lumitra_catalogues ALL DEPENDS ${LUMITRA_CATALOGUES})

# What `cmake --install` and the .deb put where.
include(GNUInstallDirs)
install(TARGETS sorvel sorvel-recode RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/sorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/sorvel-32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME sorvel.png)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/sorvel-128.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME sorvel.png)
# The tables only: generate.py is a tool of the source tree, not of the installed program.
file(GLOB sorvel_tables ${PROJECT_SOURCE_DIR}/examples/tables/*.txt)
install(FILES ${sorvel_tables} DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvel/tables)
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample-koi8r.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvel)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/sorvel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/bash-completion/sorvel-recode
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME sorvel)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.png")

# Manual pages and the changelog go compressed, as Debian keeps them.
set(sorvel_compressed)
foreach(source man/sorvel.1 man/sorvel-recode.1 changelog)
  get_filename_component(name ${source} NAME)
  set(gz ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/${source} > ${gz}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${source} VERBATIM)
  list(APPEND sorvel_compressed ${gz})
endforeach()
add_custom_target(sorvel_compressed_docs ALL DEPENDS ${sorvel_compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/sorvel.1.gz ${CMAKE_BINARY_DIR}/packaging/sorvel-recode.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# sorvel-recode in Russian: its manual page, and the message catalogues that app/recode builds.
set(sorvel_ru_page ${CMAKE_BINARY_DIR}/packaging/ru/sorvel-recode.1.gz)
add_custom_command(OUTPUT ${sorvel_ru_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/ru
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/man/ru/sorvel-recode.1 > ${sorvel_ru_page}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/ru/sorvel-recode.1 VERBATIM)
add_custom_target(sorvel_russian_manual ALL DEPENDS ${sorvel_ru_page})
install(FILES ${sorvel_ru_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
get_property(sorvel_build_locale GLOBAL PROPERTY SORVEL_BUILD_LOCALE)
install(DIRECTORY ${sorvel_build_locale}/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvel)
set(CPACK_PACKAGE_VENDOR "the sorvel developers")
set(SORVEL_DEB_MAINTAINER "The sorvel developers <sorvel@example.org>"
    CACHE STRING "The Maintainer field of the .deb: a name and a mail address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SORVEL_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "re-encode 8-bit Cyrillic text through a byte substitution table")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Sorvel replaces every byte of a text by the bytes that a substitution table
gives it. Its main use is turning Cyrillic text from one 8-bit encoding
(KOI8-R, KOI8-U, CP866, ISO-8859-5, Mac Cyrillic) into another.
.
The package holds a small window program, whose interface is in Russian and
which shows text in the Windows-1251 character set, and sorvel-recode, its
command-line companion for files and pipes, with ready-made tables into
Windows-1251 and back.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
include(CPack)

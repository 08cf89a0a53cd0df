# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` and the two .deb files put where: the component
# `recode` is the package sorvel-recode (the tool and its tables, no Qt), the
# component `window` the package sorvel (the window program, which reads the
# tool's tables). Rules that name no component go with the tool (see
# CMAKE_INSTALL_DEFAULT_COMPONENT_NAME at the top).
include(GNUInstallDirs)
set(SORVEL_APPSTREAM_ID io.github.sorvel.sorvel)

install(TARGETS sorvel-recode RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT recode)
# The tables only: generate.py is a tool of the source tree, not of the installed program.
file(GLOB sorvel_tables ${PROJECT_SOURCE_DIR}/examples/tables/*.txt)
install(FILES ${sorvel_tables} DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvel/tables COMPONENT recode)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/bash-completion/sorvel-recode
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT recode)

install(TARGETS sorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SORVEL_APPSTREAM_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SORVEL_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
foreach(size 32 48 64 128)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/sorvel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME sorvel.png
          COMPONENT window)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorvel/docs
        COMPONENT window FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample-koi8r.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorvel/examples COMPONENT window)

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
install(FILES ${CMAKE_BINARY_DIR}/packaging/sorvel-recode.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT recode)
install(FILES ${CMAKE_BINARY_DIR}/packaging/sorvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT window)

# sorvel-recode in Russian: its manual page, and the message catalogues that app/recode builds.
set(sorvel_ru_page ${CMAKE_BINARY_DIR}/packaging/ru/sorvel-recode.1.gz)
add_custom_command(OUTPUT ${sorvel_ru_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/ru
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/man/ru/sorvel-recode.1 > ${sorvel_ru_page}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/ru/sorvel-recode.1 VERBATIM)
add_custom_target(sorvel_russian_manual ALL DEPENDS ${sorvel_ru_page})
install(FILES ${sorvel_ru_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 COMPONENT recode)
get_property(sorvel_build_locale GLOBAL PROPERTY SORVEL_BUILD_LOCALE)
install(DIRECTORY ${sorvel_build_locale}/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR} COMPONENT recode)


# Each package carries its own copyright, changelog, README and lintian overrides.
foreach(pair recode:sorvel-recode window:sorvel)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_SOURCE_DIR}/README.md
                ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides/${package}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/Deb.cmake)

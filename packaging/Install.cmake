# What `cmake --install` and the .deb put where.
include(GNUInstallDirs)
install(TARGETS sorvel sorvel-recode RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/sorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/sorvel-32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME sorvel.png)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/sorvel-128.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME sorvel.png)
file(GLOB sorvel_tables ${PROJECT_SOURCE_DIR}/examples/tables/*.txt)
install(FILES ${sorvel_tables} ${PROJECT_SOURCE_DIR}/examples/tables/generate.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvel/tables)
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample-koi8r.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvel)
set(CPACK_PACKAGE_VENDOR "the sorvel developers")
set(CPACK_PACKAGE_CONTACT "the sorvel developers (see README.md)")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Re-encodes 8-bit Cyrillic text through a byte substitution table")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)

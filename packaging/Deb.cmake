# SPDX-License-Identifier: GPL-3.0-or-later
# The two .deb files CPack makes from the install components. scripts/build_debs.sh
# builds them with Debian's build flags.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL recode window)
set(CPACK_PACKAGE_NAME sorvel)
set(CPACK_PACKAGE_VENDOR "the sorvel developers")
set(SORVEL_DEB_MAINTAINER "The sorvel developers <sorvel@example.org>"
    CACHE STRING "The Maintainer field of the .deb files: a name and a mail address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SORVEL_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE sorvel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Each description below starts with its own summary line; CPack puts the
# common summary before every description unless it is CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")

set(CPACK_DEBIAN_RECODE_PACKAGE_NAME sorvel-recode)
set(CPACK_DEBIAN_RECODE_PACKAGE_SECTION text)
set(CPACK_DEBIAN_RECODE_DESCRIPTION [=[re-encode 8-bit Cyrillic text through a byte substitution table
sorvel-recode replaces every byte of a text by the bytes that a substitution
table gives it, for files and pipes. Its main use is turning Cyrillic text
from one 8-bit encoding (KOI8-R, KOI8-U, CP866, ISO-8859-5, Mac Cyrillic)
into another, or into UTF-8.
.
The package holds the tool, its manual page and bash completion, and
ready-made tables into Windows-1251 and back. It can guess which table turns
a garbled text back into Russian or Ukrainian.]=])

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME sorvel)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION text)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_WINDOW_DEPENDS recode)
# The libraries come from dpkg-shlibdeps; the X11 platform plugin is in libqt6gui6.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION [=[window program to re-encode 8-bit Cyrillic text by a byte table
Sorvel replaces every byte of a text by the bytes that a substitution table
gives it. Its main use is turning Cyrillic text from one 8-bit encoding
(KOI8-R, KOI8-U, CP866, ISO-8859-5, Mac Cyrillic) into another.
.
This package holds the small window program, whose interface is in Russian
and which shows text in the Windows-1251 character set. It reads the
ready-made tables of sorvel-recode, the command-line companion.]=])

# Debian's strip: no symbols, no .comment and no .note section in the package.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripStaged.cmake)
include(CPack)

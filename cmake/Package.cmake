# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop needs: the installed binary, a menu entry, the icons in
# every size, the AppStream metadata, the manual page, the changelog and the
# copyright file, and a Debian package built by CPack.
include(GNUInstallDirs)

set(SOLVANO_MAINTAINER "Solvano developers <${SOLVANO_CONTACT}>")
set(SOLVANO_SCREENSHOT_URL "https://solvano.example.org/docs/solvano.png" CACHE STRING
    "Where the AppStream metadata finds the screenshot docs/solvano.png when published")

set(solvano_data ${PROJECT_SOURCE_DIR}/data)
set(solvano_icon_sizes 16 32 48 64 128 256)

# The programs and the chart module link only system libraries, so they
# need no run path.
set_target_properties(solvano solvano_command solvano_update solvano_show solvano_window
                      solvano_chart_module solvano_search
                      PROPERTIES INSTALL_RPATH "")
install(TARGETS solvano RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS solvano_command solvano_update solvano_show solvano_window solvano_search
        RUNTIME DESTINATION ${SOLVANO_PROGRAM_DIR})
install(TARGETS solvano_chart_module LIBRARY DESTINATION ${SOLVANO_CHART_MODULE_DIR})
# A stripping install (the package's) also drops the compiler's notes, as
# Debian's own packages do; plain strip keeps them.
foreach(installed ${CMAKE_INSTALL_BINDIR}/solvano ${SOLVANO_PROGRAM_DIR}/solvano-command
                  ${SOLVANO_PROGRAM_DIR}/solvano-update ${SOLVANO_PROGRAM_DIR}/solvano-show
                  ${SOLVANO_PROGRAM_DIR}/solvano-window ${SOLVANO_CHART_MODULE_DIR}/solvano-chart.so
                  ${SOLVANO_PROGRAM_DIR}/solvano-search-provider)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()
install(FILES ${solvano_data}/solvano.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${SOLVANO_APP_ID}.desktop)
foreach(size IN LISTS solvano_icon_sizes)
    install(FILES ${solvano_data}/icons/solvano-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME solvano.png)
endforeach()
install(FILES ${solvano_data}/icons/solvano.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# A changelog trailer's date: "Wed, 16 Dec 2026 00:00:00 +0000".
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${SOLVANO_RELEASE_DATE}
                OUTPUT_VARIABLE SOLVANO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# Fills in a template whose leading "#" lines are its own comments, which
# the Debian formats of the changelog and the copyright file do not allow.
function(solvano_configure_uncommented template output)
    file(READ ${template} text)
    string(REGEX REPLACE "^(#[^\n]*\n)+" "" text "${text}")
    file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
endfunction()

# The changelog's version is written by hand with each release; a release
# whose changelog was forgotten does not configure.
file(STRINGS ${solvano_data}/changelog.in changelog_top REGEX "^solvano \\(" LIMIT_COUNT 1)
string(REGEX MATCH "^solvano \\(([^)]*)\\)" changelog_top "${changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The newest entry of data/changelog.in is version '${CMAKE_MATCH_1}', "
                        "the project's version is ${PROJECT_VERSION}: add an entry for it")
endif()

set(solvano_docs ${CMAKE_CURRENT_BINARY_DIR}/doc)
solvano_configure_uncommented(${solvano_data}/changelog.in ${solvano_docs}/changelog)
solvano_configure_uncommented(${solvano_data}/copyright.in ${solvano_docs}/copyright)
configure_file(${solvano_data}/solvano.1.in ${solvano_docs}/solvano.1 @ONLY)
# Debian wants both compressed at the highest level, without the name and
# time gzip would otherwise store, so that rebuilds are identical.
foreach(doc changelog solvano.1)
    add_custom_command(OUTPUT ${solvano_docs}/${doc}.gz
                       COMMAND gzip -9nkf ${solvano_docs}/${doc}
                       DEPENDS ${solvano_docs}/${doc} VERBATIM)
endforeach()
add_custom_target(solvano_docs ALL DEPENDS ${solvano_docs}/changelog.gz ${solvano_docs}/solvano.1.gz)
install(FILES ${solvano_docs}/copyright ${solvano_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${solvano_docs}/solvano.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The search provider: D-Bus starts it by the service file, whose Exec= is
# the installed path, written at install time so that the prefix is the
# one installed into (the package's /usr, or --prefix); GNOME Shell finds
# it by its .ini file, KRunner by its plugin entry.
set(solvano_search_service_file ${CMAKE_CURRENT_BINARY_DIR}/search/${SOLVANO_SEARCH_SERVICE}.service.in)
file(READ ${solvano_data}/search-provider.service.in solvano_service_text)
string(REPLACE "@SOLVANO_SEARCH_SERVICE@" "${SOLVANO_SEARCH_SERVICE}" solvano_service_text
       "${solvano_service_text}")
file(WRITE ${solvano_search_service_file} "${solvano_service_text}")
install(CODE "
    set(SOLVANO_SEARCH_EXEC \"\${CMAKE_INSTALL_PREFIX}/${SOLVANO_SEARCH_DIR}/solvano-search-provider\")
    configure_file(\"${solvano_search_service_file}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/${SOLVANO_SEARCH_SERVICE}.service\"
        @ONLY)")
solvano_configure_uncommented(${solvano_data}/search-provider.ini.in
    ${CMAKE_CURRENT_BINARY_DIR}/search/${SOLVANO_APP_ID}.search-provider.ini)
solvano_configure_uncommented(${solvano_data}/krunner-plugin.desktop.in
    ${CMAKE_CURRENT_BINARY_DIR}/search/${SOLVANO_APP_ID}.desktop)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/search/${SOLVANO_APP_ID}.search-provider.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/search-providers)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/search/${SOLVANO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/krunner/dbusplugins)

configure_file(${solvano_data}/solvano.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${SOLVANO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SOLVANO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solvano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Marbelin)
set(CPACK_PACKAGE_CONTACT "${SOLVANO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "currency converter for the euro and fifty-one other currencies")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Solvano converts an amount from a primary into a secondary currency while\n"
    "it is typed. It knows the euro, the fixed euro rates of the twenty-one\n"
    "currencies it replaced, the 29 currencies of the European Central Bank's\n"
    "daily reference rates, which it keeps current by itself, and the\n"
    "Colombian peso at a rate of the user's own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SOLVANO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library packages come from the binary's own links (dpkg-shlibdeps);
# Qt's libraries only recommend the platform plugins a window needs, and
# https downloads trust the system's certificate store, which no link shows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# https trusts the system's certificates; the windows' design fonts map to
# Liberation Sans; Qt's own texts (edit menus, the error box's button) come
# translated from qt6-translations-l10n; the automatic refresh reads
# Frankfurt time from tzdata. None is a library the shared-library scan
# can find.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, ca-certificates, fonts-liberation2, qt6-translations-l10n, tzdata")
include(CPack)

if(BUILD_TESTING)
    add_test(NAME install_tests
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-install.sh
                     ${CMAKE_BINARY_DIR} ${SOLVANO_APP_ID} ${PROJECT_VERSION}
                     ${SOLVANO_RELEASE_DATE} ${SOLVANO_CONTACT})
endif()

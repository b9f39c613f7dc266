# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop needs: the installed binary, a menu entry, the icons in
# every size, the AppStream metadata, and a Debian package built by CPack.
include(GNUInstallDirs)

set(SOLVANO_MAINTAINER "Solvano developers <solvano@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(SOLVANO_SCREENSHOT_URL "https://solvano.example.org/docs/solvano.png" CACHE STRING
    "Where the AppStream metadata finds the screenshot docs/solvano.png when published")

set(solvano_data ${PROJECT_SOURCE_DIR}/data)
set(solvano_icon_sizes 16 32 48 64 128 256)

# The binary links only system libraries, so it needs no run path.
set_target_properties(solvano PROPERTIES INSTALL_RPATH "")
install(TARGETS solvano RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
configure_file(${solvano_data}/solvano.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${SOLVANO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SOLVANO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solvano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Marbelin)
set(CPACK_PACKAGE_CONTACT "${SOLVANO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "currency converter for the euro and sixteen other currencies")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Solvano converts an amount from a primary into a secondary currency while\n"
    "it is typed. It knows the euro, the fixed euro rates of ten former\n"
    "currencies of the euro area, and six other currencies whose euro rates\n"
    "can be edited or refreshed from the Internet.")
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
# Liberation Sans. Neither is a library the shared-library scan can find.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ca-certificates, fonts-liberation2")
include(CPack)

if(BUILD_TESTING)
    add_test(NAME install_tests
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-install.sh
                     ${CMAKE_BINARY_DIR} ${SOLVANO_APP_ID})
endif()

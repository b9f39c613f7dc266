# What the desktop needs: the installed binary, a menu entry, the icon, the
# AppStream metadata and the window icon.
include(GNUInstallDirs)

set(SOLVANO_APP_ID "org.example.solvano" CACHE STRING
    "Reverse-DNS id naming the desktop entry and the AppStream metadata")
set(SOLVANO_MAINTAINER "Solvano developers <solvano@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(solvano_data ${PROJECT_SOURCE_DIR}/data)
set(solvano_icon_sizes 16 32 48 64 128 256)

# The window icon: the committed PNGs as resources, set before any window
# exists by a start-up function linked into the binary.
target_sources(solvano PRIVATE ${PROJECT_SOURCE_DIR}/src/desktop/appicon.cpp)
target_compile_definitions(solvano PRIVATE SOLVANO_APP_ID="${SOLVANO_APP_ID}")
set(solvano_icon_pngs)
foreach(size IN LISTS solvano_icon_sizes)
    set(png ${solvano_data}/icons/solvano-${size}.png)
    set_source_files_properties(${png} PROPERTIES QT_RESOURCE_ALIAS ${size}x${size}/solvano.png)
    list(APPEND solvano_icon_pngs ${png})
endforeach()
qt_add_resources(solvano solvano_icons PREFIX /icons FILES ${solvano_icon_pngs})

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

if(BUILD_TESTING)
    add_test(NAME install_tests
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-install.sh
                     ${CMAKE_BINARY_DIR} ${SOLVANO_APP_ID})
endif()

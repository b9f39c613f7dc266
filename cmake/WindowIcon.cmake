# SPDX-License-Identifier: GPL-3.0-or-later
# The window icon, compiled into the binary and set before any window exists
# by a start-up function linked into it. Only the sizes a window frame shows,
# the ones src/desktop/appicon.cpp reads; menus and launchers take the icon
# from the theme that cmake/Package.cmake installs.
set(solvano_window_icon_sizes 16 32 48)

target_sources(solvano_window PRIVATE ${PROJECT_SOURCE_DIR}/src/desktop/appicon.cpp)
target_compile_definitions(solvano_window PRIVATE SOLVANO_APP_ID="${SOLVANO_APP_ID}")
set(solvano_window_icon_pngs)
foreach(size IN LISTS solvano_window_icon_sizes)
    set(png ${PROJECT_SOURCE_DIR}/data/icons/solvano-${size}.png)
    set_source_files_properties(${png} PROPERTIES QT_RESOURCE_ALIAS ${size}x${size}/solvano.png)
    list(APPEND solvano_window_icon_pngs ${png})
endforeach()
qt_add_resources(solvano_window solvano_icons PREFIX /icons FILES ${solvano_window_icon_pngs})

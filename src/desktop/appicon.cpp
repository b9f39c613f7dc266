// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

namespace {

// Runs inside the application's constructor, before any window exists, so
// every window gets the icon without main() knowing about it. The desktop
// file name lets Wayland shells match the windows to the menu entry.
void useApplicationIcon() {
    QIcon icon;
    // Window frames and task bars want small sizes; the menu takes its icon
    // from the installed theme. Larger ones here would be decoded at start.
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/%1x%1/solvano.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLVANO_APP_ID));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useApplicationIcon)

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/unblocker.h"

#include "platform/registry.h"
#include "ui/mainwindow.h"
#include "ui/windows.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class UnusualSettingsPath : public FormsTest {};

// A named pipe where the settings file belongs would hold start-up before
// any window appears: the load reports it instead, naming the file and
// what it is, and the main window comes up.
TEST_F(UnusualSettingsPath, ANamedPipeIsReportedAtStart) {
    const QString fifo = folder_.filePath(QStringLiteral("registry.reg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    solvano::setRegistryFilePath(fifo);
    bool waited = false;
    {
        const solvano::test::Unblocker unblocker(
            [&] { ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK)); },
            std::chrono::seconds(5));
        start();
        waited = unblocker.fired();
    }
    EXPECT_FALSE(waited);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], fifo + ": a named pipe (FIFO), not an ordinary file");
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

} // namespace

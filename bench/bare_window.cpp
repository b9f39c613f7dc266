#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>

// The floor every Qt program pays: a window with one label, shown.
// With --quit-when-shown it prints when the window is exposed and ends.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Solvano"));
    label.resize(271, 90);
    label.show();
    if (argc > 1 && QByteArray(argv[1]) == "--quit-when-shown")
        QTimer::singleShot(0, &app, [] {
            std::puts("shown");
            std::fflush(stdout);
            QApplication::quit();
        });
    return app.exec();
}

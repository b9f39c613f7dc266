#include "platform/errors.h"
#include "platform/registry.h"

#include <QString>
#include <cstdio>

// A second running instance for the concurrent-save test: writes
// "<prefix><n>" = "<n>" for n in [0, rounds), each with its own accessor.
int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: registry_writer FILE KEY PREFIX ROUNDS\n");
        return 2;
    }
    solvano::setRegistryFilePath(QString::fromLocal8Bit(argv[1]));
    const QString key = QString::fromLocal8Bit(argv[2]);
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    const int rounds = QByteArray(argv[4]).toInt();
    try {
        for (int n = 0; n < rounds; ++n) {
            solvano::Registry registry;
            registry.setRootKey(solvano::RootKey::LocalMachine);
            if (!registry.openKey(key, true)) {
                std::fprintf(stderr, "cannot open the key\n");
                return 1;
            }
            registry.writeString(prefix + QString::number(n), QString::number(n));
        }
    } catch (const solvano::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

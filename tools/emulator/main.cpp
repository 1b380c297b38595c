// Serves one emulated device on a fresh pseudo-terminal: the first line on
// standard output is the slave's path; SIGINT or SIGTERM end it cleanly.

#include "DeviceEmulator.h"
#include "QuitOnSignal.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QuitOnSignal quitOnSignal;
    if (!quitOnSignal.isActive()) {
        std::fprintf(stderr, "mirelix-emulator: %s\n", qPrintable(quitOnSignal.errorString()));
        return 1;
    }

    DeviceEmulator device;
    if (!device.open()) {
        std::fprintf(stderr, "mirelix-emulator: %s\n", qPrintable(device.errorString()));
        return 1;
    }
    std::printf("%s\n", qPrintable(device.slavePath()));
    std::fflush(stdout);

    return app.exec();
}

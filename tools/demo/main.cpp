// The program with the device emulator in-process: "连接(&C)" finds the
// emulator's line as a CH340 port, and every page drives the emulated device.
// SIGINT and SIGTERM end it as closing its window does, the line removed.

#include "DemoDevice.h"
#include "MainWindow.h"
#include "MetaTypes.h"
#include "QuitOnSignal.h"
#include "Startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    registerLinkMetaTypes();
    QApplication app(argc, argv);
    // Before the line is made, and gone only after it.
    QuitOnSignal quitOnSignal;
    if (!quitOnSignal.isActive()) {
        std::fprintf(stderr, "mirelix-demo: %s\n", qPrintable(quitOnSignal.errorString()));
        return 1;
    }
    DemoDevice device;
    if (!device.start()) {
        std::fprintf(stderr, "mirelix-demo: no emulated device: %s\n",
                     qPrintable(device.errorString()));
        return 1;
    }
    std::fprintf(stderr, "Emulated device on %s\n", qPrintable(device.portName()));
    const int result = runMainWindow(app, startMainWindow(app));
    device.stop();
    return result;
}

#pragma once
// Base of the controller tests: a fresh emulator and an open port for every
// test function. The link singletons live for the whole process, so cleanup
// closes the link and empties the queue again.

#include <QObject>

#include <memory>

#include "DeviceEmulator.h"
#include "LinkHarness.h"

class EmulatedLinkTest : public QObject
{
    Q_OBJECT

protected:
    // With installChecker the program's reply checker is installed once, as
    // the main window does; without it every test checks that none is.
    explicit EmulatedLinkTest(bool installChecker) : installChecker(installChecker) {}

    std::unique_ptr<LinkHarness> link;
    std::unique_ptr<DeviceEmulator> emulator;

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    const bool installChecker;
};

/*
 * Creates the harness once per test class, then gives each test function a new emulator with an
 * open port, and closes the link before that emulator is destroyed.
 */
#include "EmulatedLinkTest.h"

#include <QtTest>

#include "AllData.h"
#include "CommunicationExecute.h"

void EmulatedLinkTest::initTestCase()
{
    link.reset(new LinkHarness);
    if (installChecker)
        link->controller->checkFunc = &AllData::takeFrame;
}

void EmulatedLinkTest::init()
{
    if (!installChecker)
        QVERIFY(!link->controller->checkFunc.load());
    emulator.reset(new DeviceEmulator);
    QVERIFY2(emulator->open(), qPrintable(emulator->errorString()));
    QVERIFY(link->openPort(emulator->slavePath()));
}

void EmulatedLinkTest::cleanup()
{
    link->reset();
    emulator.reset();
}

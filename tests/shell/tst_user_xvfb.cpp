// As a user: the demonstration build (the program with its emulated device)
// in a real X server, driven by real X input events from xdotool: open the
// device menu and connect, close the box, drag a gain slider on the music
// page, and the device's body follows. Run under xvfb-run-test.sh.

#include "DemoDevice.h"
#include "ShellFixture.h"

#include "DSlider.h"

#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionSlider>

namespace {

void xdotool(const QStringList &args)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), args), 0);
}

QStringList at(const QPoint &global)
{
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

void clickAt(const QPoint &global)
{
    xdotool(at(global) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
}

QMessageBox *openBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

QRect handleRect(QSlider *slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.upsideDown = slider->orientation() == Qt::Vertical ? !slider->invertedAppearance()
                                                           : slider->invertedAppearance();
    opt.tickPosition = slider->tickPosition();
    opt.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
}

} // namespace

class TestUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerLinkMetaTypes();
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "needs a real X server (xvfb-run-test.sh)");
    }

    void connectAndDragAGainSlider()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        DemoDevice device;
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp);
        MainWindowAccess a(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(200);

        // The box that answers the connection runs its own event loop, so
        // it is read and closed from a timer, with a real click on its OK.
        QString boxText;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            QMessageBox *box = openBox();
            if (!box || !box->isVisible() || !boxText.isEmpty())
                return;
            boxText = box->text();
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            clickAt(ok->mapToGlobal(ok->rect().center()));
        });
        closer.start(100);

        // 设备(&E) on the menu bar, then 连接(&C) in its menu.
        QMenuBar *bar = window->menuBar();
        clickAt(bar->mapToGlobal(bar->actionGeometry(a.deviceMenu()->menuAction()).center()));
        QTRY_VERIFY(a.deviceMenu()->isVisible());
        QTest::qWait(100);
        clickAt(a.deviceMenu()->mapToGlobal(
            a.deviceMenu()->actionGeometry(a.connectAction()).center()));

        QTRY_COMPARE_WITH_TIMEOUT(boxText, QStringLiteral("设备连接完成！"), 5000);
        QTRY_VERIFY(!openBox());
        closer.stop();
        QCOMPARE(window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (已连接)"));
        DeviceEmulator *emulator = device.emulator();
        QTRY_COMPARE(emulator->body(), AllData::modelToBytes());

        // Drag the first gain slider of the music page upwards.
        QWidget *music = a.homeWindow()->findChild<QWidget *>(QStringLiteral("widget_Mus"));
        auto *slider = music->findChild<DSlider *>(QStringLiteral("verticalSlider_f1"));
        QCOMPARE(slider->value(), 90);
        const QPoint start = slider->mapToGlobal(handleRect(slider).center());
        xdotool(at(start));
        QTest::qWait(50);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int dy = 5; dy <= 30; dy += 5) {
            QTest::qWait(30);
            xdotool(at(start - QPoint(0, dy)));
        }
        QTest::qWait(50);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

        QTRY_VERIFY(slider->value() > 100);
        QCOMPARE(int(AllData::params.channels[0].bandGain[0]), slider->value());
        QTRY_COMPARE(emulator->body(), AllData::modelToBytes());

        window.reset();
        device.stop();
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            delete t;
        resetProgramState();
    }
};

QTEST_MAIN(TestUser)
#include "tst_user_xvfb.moc"

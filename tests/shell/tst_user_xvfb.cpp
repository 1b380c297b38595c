// As a user: the demonstration build (the program with its emulated device)
// in a real X server, driven by real X input events from xdotool: open the
// device menu and connect, close the box, drag a gain slider on the music
// page, and the device's body follows; Qt's own dialogs speak the language
// chosen in the menu. Run under xvfb-run-test.sh.

#include "DemoDevice.h"
#include "ShellFixture.h"

#include "DSlider.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QWindow>

#include <functional>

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

// Runs open, which shows a modal window now or later; look reads that window
// once it is on screen and names the button that closes it, which gets a real
// click. False when no window came or the click did not close it (then it is
// rejected, so that a modal open returns).
bool answerModal(const std::function<void()> &open,
                 const std::function<QAbstractButton *(QWidget *)> &look)
{
    // Compared only: a box that closes may be gone at once.
    const QWidget *answered = nullptr;
    int ticksSinceClick = 0;
    bool stuck = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (answered) {
            if (modal && modal == answered && ++ticksSinceClick > 30) {
                stuck = true;
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
            return;
        }
        if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed())
            return;
        QAbstractButton *button = look(modal);
        if (!button)
            return;
        answered = modal;
        clickAt(button->mapToGlobal(button->rect().center()));
    });
    closer.start(100);
    open();
    const bool closed = QTest::qWaitFor(
        [&] { return answered && QApplication::activeModalWidget() != answered; }, 10000);
    closer.stop();
    return closed && !stuck;
}

// Connects through the device menu with real clicks; the text of the box
// that answers, closed with its OK.
QString connectThroughTheMenu(MainWindow *window, MainWindowAccess &a)
{
    QString boxText;
    const bool answered = answerModal(
        [&] {
            QMenuBar *bar = window->menuBar();
            clickAt(bar->mapToGlobal(bar->actionGeometry(a.deviceMenu()->menuAction()).center()));
            if (!QTest::qWaitFor([&] { return a.deviceMenu()->isVisible(); }, 5000))
                return;
            QTest::qWait(100);
            clickAt(a.deviceMenu()->mapToGlobal(
                a.deviceMenu()->actionGeometry(a.connectAction()).center()));
        },
        [&](QWidget *modal) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return nullptr;
            boxText = box->text();
            return box->button(QMessageBox::Ok);
        });
    return answered ? boxText : QString();
}

// What Qt itself shows in the preset file's save dialog and in the
// factory-reset question.
struct QtTexts
{
    QString lookIn, accept, cancel, yes, no;
};

QtTexts qtTextsShown(MainWindowAccess &a)
{
    QtTexts seen;
    const auto readSaveDialog = [&](QWidget *modal) -> QAbstractButton * {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *box = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        auto *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("lookInLabel")) : nullptr;
        if (!box || !label || !box->button(QDialogButtonBox::Save) || !box->button(QDialogButtonBox::Cancel))
            return nullptr;
        seen.lookIn = label->text();
        seen.accept = box->button(QDialogButtonBox::Save)->text();
        seen.cancel = box->button(QDialogButtonBox::Cancel)->text();
        return box->button(QDialogButtonBox::Cancel);
    };
    const auto readQuestion = [&](QWidget *modal) -> QAbstractButton * {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box || !box->button(QMessageBox::Yes) || !box->button(QMessageBox::No))
            return nullptr;
        seen.yes = box->button(QMessageBox::Yes)->text();
        seen.no = box->button(QMessageBox::No)->text();
        return box->button(QMessageBox::No);
    };
    const bool saved = answerModal([&] { a.storeToPcAction()->trigger(); }, readSaveDialog);
    const bool asked = answerModal([&] { a.restoreFactoryAction()->trigger(); }, readQuestion);
    if (!saved || !asked)
        return QtTexts();
    return seen;
}

} // namespace

// The program started as a user starts it, in a fresh folder, beside its
// emulated device; everything is put back when it goes.
struct RealWindow
{
    bool start()
    {
        if (!dir.isValid() || !QDir::setCurrent(dir.path()) || !device.start())
            return false;
        window = startMainWindow(*qApp);
        access = std::make_unique<MainWindowAccess>(window.get());
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QTest::qWait(200);
        return true;
    }
    ~RealWindow()
    {
        access.reset();
        window.reset();
        device.stop();
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            delete t;
        resetProgramState();
    }

    QTemporaryDir dir;
    DemoDevice device;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MainWindowAccess> access;
};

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
        RealWindow w;
        QVERIFY2(w.start(), qPrintable(w.device.errorString()));
        DemoDevice &device = w.device;
        MainWindow *window = w.window.get();
        MainWindowAccess &a = *w.access;

        // 设备(&E) on the menu bar, then 连接(&C) in its menu.
        QCOMPARE(connectThroughTheMenu(window, a), QStringLiteral("设备连接完成！"));
        QVERIFY(!openBox());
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
    }

    void qtTextsFollowTheLanguage()
    {
        RealWindow w;
        QVERIFY2(w.start(), qPrintable(w.device.errorString()));
        DemoDevice &device = w.device;
        MainWindow *window = w.window.get();
        MainWindowAccess &a = *w.access;
        // The preset file and the factory reset ask only while connected.
        QCOMPARE(connectThroughTheMenu(window, a), QStringLiteral("设备连接完成！"));
        const QByteArray body = device.emulator()->body();

        const QtTexts chinese = qtTextsShown(a);
        QCOMPARE(chinese.lookIn, QStringLiteral("查找范围："));
        QCOMPARE(chinese.accept, QStringLiteral("保存(&S)"));
        QCOMPARE(chinese.cancel, QStringLiteral("取消"));
        QCOMPARE(chinese.yes, QStringLiteral("是(&Y)"));
        QCOMPARE(chinese.no, QStringLiteral("否(&N)"));

        // 语言(&L), then 英文(&E).
        QMenuBar *bar = window->menuBar();
        clickAt(bar->mapToGlobal(bar->actionGeometry(a.languageMenu()->menuAction()).center()));
        QTRY_VERIFY(a.languageMenu()->isVisible());
        QTest::qWait(100);
        clickAt(a.languageMenu()->mapToGlobal(
            a.languageMenu()->actionGeometry(a.englishAction()).center()));
        QTRY_COMPARE(a.deviceMenu()->title(), QStringLiteral("Device(&E)"));

        const QtTexts english = qtTextsShown(a);
        QCOMPARE(english.lookIn, QStringLiteral("Look in:"));
        QCOMPARE(english.accept, QStringLiteral("&Save"));
        QCOMPARE(english.cancel, QStringLiteral("Cancel"));
        QCOMPARE(english.yes, QStringLiteral("&Yes"));
        QCOMPARE(english.no, QStringLiteral("&No"));

        // Chinese again: Qt's catalogue comes back with the program's.
        a.chineseAction()->trigger();
        QTRY_COMPARE(a.deviceMenu()->title(), QStringLiteral("设备(&E)"));
        QCOMPARE(qtTextsShown(a).accept, QStringLiteral("保存(&S)"));
        // Every answer was No or Cancel: the device was asked nothing.
        QCOMPARE(device.emulator()->body(), body);
        QVERIFY(!AllData::factoryResetPending);
    }
};

QTEST_MAIN(TestUser)
#include "tst_user_xvfb.moc"

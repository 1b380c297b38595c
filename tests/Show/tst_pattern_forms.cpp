// The forms of the music and microphone pages: building them calls no slot,
// every slot joined by name answers one user action with one report, the phase
// switch, and the texts each page sets on a language change.

#include "MicroPhoneWindows.h"
#include "MusicWindows.h"
#include "PageFixture.h"

#include "DSlider.h"
#include "SwitchButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QCoreApplication>
#include <QSlider>
#include <QToolButton>
#include <QTranslator>

#include <functional>

namespace {

QStringList messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    messages << msg;
}

std::unique_ptr<ChannelPage> buildPage(const QString &page)
{
    if (page == QLatin1String("music"))
        return std::make_unique<MusicWindows>(nullptr);
    return std::make_unique<MicroPhoneWindows>(nullptr);
}

int pageChannel(const QString &page)
{
    return page == QLatin1String("music") ? 1 : 2;
}

template <class Body>
void onPage(const QString &page, Body body)
{
    if (page == QLatin1String("music")) {
        PageFixture<MusicWindows> f;
        body(f);
    } else {
        PageFixture<MicroPhoneWindows> f;
        body(f);
    }
}

} // namespace

class PatternFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void buildingCallsNoSlot_data();
    void buildingCallsNoSlot();
    void byNameSlotsJoinedOnce_data();
    void byNameSlotsJoinedOnce();
    void phaseSwitch_data();
    void phaseSwitch();
    void languageTexts_data();
    void languageTexts();
};

void PatternFormsTest::buildingCallsNoSlot_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("music") << "music";
    QTest::newRow("mic") << "mic";
}

// The record holds values that no widget shows yet: a slot run while the form
// is built (combo items, slider ranges) would write one of them.
void PatternFormsTest::buildingCallsNoSlot()
{
    QFETCH(QString, page);
    resetParams();
    resetChartSelection();
    for (int r : {0, 1}) {
        ChannelParam &c = AllData::params.channels[r];
        c.inputSelect = 4;
        c.inputGain = 3;
        c.fbeMode = 2;
        c.lowCut = 500;
        c.highCut = 9000;
        c.eqSwitch = 1;
        c.phase = 1;
        c.bandType[0] = 2;
        c.bandGain[0] = 120;
    }
    const QByteArray before = paramBytes();
    messages.clear();
    const QtMessageHandler old = qInstallMessageHandler(collect);
    std::unique_ptr<ChannelPage> p = buildPage(page);
    qInstallMessageHandler(old);

    QCOMPARE(paramBytes(), before);
    QVERIFY2(messages.filter("connectSlotsByName").isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(sharedChartSelection(), -1);
    // What the form shows until the first refresh.
    for (int n = 1; n <= 7; ++n) {
        QCOMPARE(p->findChild<DSlider *>(QString("verticalSlider_f%1").arg(n))->value(), 0);
        QCOMPARE(p->findChild<QLineEdit *>(QString("lineEdit_gain%1").arg(n))->text(), QString());
    }
    QCOMPARE(p->findChild<QSlider *>("horizontalSlider_Lcut")->value(), 20);
    QCOMPARE(p->findChild<QSlider *>("horizontalSlider_Hcut")->value(), 20);
    QCOMPARE(p->findChild<QLineEdit *>("lineEdit_LCut")->text(), QString());
    QVERIFY(!p->findChild<SwitchButton *>("widget_Switch")->isChecked());
    for (QComboBox *combo : p->findChildren<QComboBox *>())
        QCOMPARE(combo->currentIndex(), 0);
}

// One user action on each widget whose slot is joined by name gives exactly
// one report (a slot joined twice would report twice, or toggle back).
void PatternFormsTest::byNameSlotsJoinedOnce_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("code");
    const struct
    {
        const char *page, *widget, *value;
        int code;
    } rows[] = {
        {"music", "toolButton_reset", "", 16},
        {"music", "toolButton_EqSw", "", 4},
        {"music", "comboBox_MusInput", "3", 17},
        {"music", "comboBox_MusInputGain", "2", 8},
        {"music", "horizontalSlider_Lcut", "300", 5},
        {"music", "horizontalSlider_Hcut", "9000", 6},
        {"music", "lineEdit_LCut", "400", 5},
        {"music", "lineEdit_HCut", "7000", 6},
        {"mic", "toolButton_reset", "", 16},
        {"mic", "toolButton_EqSw", "", 4},
        {"mic", "comboBox_MicMF", "2", 7},
        {"mic", "horizontalSlider_Lcut", "300", 5},
        {"mic", "horizontalSlider_Hcut", "9000", 6},
        {"mic", "lineEdit_LCut", "400", 5},
        {"mic", "lineEdit_HCut", "7000", 6},
    };
    for (const auto &r : rows)
        QTest::addRow("%s %s", r.page, r.widget) << r.page << r.widget << r.value << r.code;
}

void PatternFormsTest::byNameSlotsJoinedOnce()
{
    QFETCH(QString, page);
    QFETCH(QString, widget);
    QFETCH(QString, value);
    QFETCH(int, code);
    onPage(page, [&](auto &f) {
        QWidget *w = f.template widget<QWidget>(widget);
        if (auto *button = qobject_cast<QToolButton *>(w))
            QTest::mouseClick(button, Qt::LeftButton);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(value.toInt());
        else if (auto *slider = qobject_cast<QSlider *>(w))
            slider->setValue(value.toInt());
        else
            f.typeInto(widget, value);
        const int index = code == 4 ? 0 : -1;
        QCOMPARE(f.reports(), QStringList{reportText(pageChannel(page), code, index)});
        if (widget == "toolButton_EqSw")
            QCOMPARE(int(f.rec(pageChannel(page) - 1).eqSwitch), 1);
    });
}

void PatternFormsTest::phaseSwitch_data()
{
    buildingCallsNoSlot_data();
}

void PatternFormsTest::phaseSwitch()
{
    QFETCH(QString, page);
    const int channel = pageChannel(page);
    const int record = channel - 1;
    onPage(page, [&](auto &f) {
        auto *sw = f.template widget<SwitchButton>("widget_Switch");
        QCOMPARE(sw->getTextOff(), QString("0"));
        QCOMPARE(sw->getTextOn(), QString("180"));
        QTest::mouseClick(sw, Qt::LeftButton);
        QCOMPARE(int(f.rec(record).phase), 1);
        QTest::mouseClick(sw, Qt::LeftButton);
        QCOMPARE(int(f.rec(record).phase), 0);
        const QString one = reportText(channel, 9, -1);
        QCOMPARE(f.reports(), (QStringList{one, one}));

        // A refresh shows any non-zero byte as on and reports nothing.
        f.clearReports();
        f.rec(record).phase = 5;
        f.page->updateData();
        QVERIFY(sw->isChecked());
        QCOMPARE(int(f.rec(record).phase), 5);
        QVERIFY(f.reports().isEmpty());
    });
}

// The texts each page sets through the shared context on a language change,
// without a catalogue (source texts) and with each of the two.
void PatternFormsTest::languageTexts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    const struct
    {
        const char *page, *catalogue, *object, *text;
    } rows[] = {
        {"music", "", "label_Loudne", "相位"},
        {"music", "", "toolButton_reset", "EQ-复位"},
        {"music", "", "toolButton_EqSw", "EQ-直通"},
        {"music", "", "groupBox_MusInput", "音乐输入"},
        {"music", "", "label_Lcut", "音乐高通"},
        {"music", ":/language/en.qm", "label_Loudne", "Phase"},
        {"music", ":/language/en.qm", "label_Hcut", "Music LP"},
        {"music", ":/language/en.qm", "toolButton_EqSw", "EQ-BYPASS"},
        {"music", ":/language/en.qm", "label_gain", "Gain:"},
        {"mic", "", "label_MicMF", "MIC FBX 模式："},
        {"mic", "", "label_Switch", "相位"},
        {"mic", ":/language/ch.qm", "label_MicMF", "MIC FBE 模式："},
        {"mic", ":/language/ch.qm", "label_Lcut", "麦克风高通："},
        {"mic", ":/language/en.qm", "label_Lcut", "Mic HP:"},
        {"mic", ":/language/en.qm", "label_Hcut", "Mic LP:"},
        {"mic", ":/language/en.qm", "label_MicMF", "MIC FBE Mode:"},
        {"mic", ":/language/en.qm", "toolButton_reset", "EQ-Reset"},
    };
    for (const auto &r : rows) {
        QTest::addRow("%s %s %s", r.page, r.catalogue[0] ? r.catalogue + 12 : "source", r.object)
            << r.page << r.catalogue << r.object << QString::fromUtf8(r.text);
    }
}

void PatternFormsTest::languageTexts()
{
    QFETCH(QString, page);
    QFETCH(QString, catalogue);
    QFETCH(QString, object);
    QFETCH(QString, text);
    std::unique_ptr<ChannelPage> p = buildPage(page);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        if (!translator.load(catalogue))
            QSKIP("the catalogues are not compiled into this build");
        QCoreApplication::installTranslator(&translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    } else {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(p.get(), &change);
    }
    QWidget *w = p->findChild<QWidget *>(object);
    QVERIFY(w);
    QString shown;
    if (auto *box = qobject_cast<QGroupBox *>(w))
        shown = box->title();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    else
        shown = qobject_cast<QLabel *>(w)->text();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, text);
}

QTEST_MAIN(PatternFormsTest)
#include "tst_pattern_forms.moc"

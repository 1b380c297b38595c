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

// Qt takes a plain function as message handler, which cannot capture a local list, so the messages
// are gathered here.
QStringList messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    messages << msg;
}

// Makes a bare page without the fixture, for tests that look at the form before any refresh. It
// has no parent, so the returned pointer owns it. Any name other than music gives the microphone
// page.
std::unique_ptr<ChannelPage> buildPage(const QString &page)
{
    if (page == QLatin1String("music"))
        return std::make_unique<MusicWindows>(nullptr);
    return std::make_unique<MicroPhoneWindows>(nullptr);
}

// The channel number as used in reports. The page's record in the stored channels is one lower:
// music is channel 1 and record 0.
int pageChannel(const QString &page)
{
    return page == QLatin1String("music") ? 1 : 2;
}

// The body must be a generic lambda, because it is compiled once for each fixture type. The
// fixture lives only during the call, so the body must not keep references to it.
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

// The tests reach a page in two ways. Those about the form itself use buildPage and see what the
// constructor left; those about user actions use onPage, whose fixture also collects the reports.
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
    void formProperties_data();
    void formProperties();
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
    // The parameters and the chart selection are shared by all pages and outlive each test row, so
    // both are reset before the values below are set.
    resetParams();
    resetChartSelection();
    // Both records are filled, so a slot that writes to the other page's record is noticed as
    // well. Each value differs from what a new form shows: the low cut is 500 while its slider
    // starts at 20. With equal values a stray write would leave the bytes unchanged and pass.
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
    // The handler is in place only while the page is built. It is put back before the first check,
    // so that later messages take their usual way again.
    const QtMessageHandler old = qInstallMessageHandler(collect);
    std::unique_ptr<ChannelPage> p = buildPage(page);
    qInstallMessageHandler(old);

    QCOMPARE(paramBytes(), before);
    // Qt warns under this name when a slot called on_object_signal finds no matching object or
    // signal. Such a slot would stay unconnected without any compile error, so renaming a widget
    // or a slot can break it.
    QVERIFY2(messages.filter("connectSlotsByName").isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(sharedChartSelection(), -1);
    // What the form shows until the first refresh.
    for (int n = 1; n <= 7; ++n) {
        QCOMPARE(p->findChild<DSlider *>(QString("verticalSlider_f%1").arg(n))->value(), 0);
        QCOMPARE(p->findChild<QLineEdit *>(QString("lineEdit_gain%1").arg(n))->text(), QString());
    }
    // A new slider stands at 0, and giving it the range from 20 to 20000 lifts it to 20. That is a
    // value change during building, and a slot already joined would store 20 over the 500.
    QCOMPARE(p->findChild<QSlider *>("horizontalSlider_Lcut")->value(), 20);
    QCOMPARE(p->findChild<QSlider *>("horizontalSlider_Hcut")->value(), 20);
    QCOMPARE(p->findChild<QLineEdit *>("lineEdit_LCut")->text(), QString());
    // The stored phase is 1, yet the switch is still off, because only a refresh brings the record
    // into the form.
    QVERIFY(!p->findChild<SwitchButton *>("widget_Switch")->isChecked());
    // The first item added to an empty combo box moves its index from -1 to 0, which is again a
    // change signal while the form is built. The stored input 4 is not shown yet.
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
    // The value is an index for a combo box, a position for a slider and text for a line edit;
    // buttons need none. It has to differ from what the fixture's page shows at first, since
    // setting an equal value sends no signal and the row would get no report.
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
        // The widget's own type picks the action, so a row needs no column for it. What is neither
        // button, combo box nor slider is treated as a line edit.
        QWidget *w = f.template widget<QWidget>(widget);
        if (auto *button = qobject_cast<QToolButton *>(w))
            QTest::mouseClick(button, Qt::LeftButton);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(value.toInt());
        else if (auto *slider = qobject_cast<QSlider *>(w))
            slider->setValue(value.toInt());
        else
            f.typeInto(widget, value);
        // The report of the EQ switch, code 4, carries index 0; the other codes in the table carry
        // -1.
        const int index = code == 4 ? 0 : -1;
        QCOMPARE(f.reports(), QStringList{reportText(pageChannel(page), code, index)});
        // One click must leave the switch at 1. A slot joined twice would go from 0 to 1 and back
        // to 0.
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
        // Two clicks take the phase from 0 to 1 and back, so both directions of the switch are
        // covered.
        QTest::mouseClick(sw, Qt::LeftButton);
        QCOMPARE(int(f.rec(record).phase), 1);
        QTest::mouseClick(sw, Qt::LeftButton);
        QCOMPARE(int(f.rec(record).phase), 0);
        // Both clicks give the same report text. It does not tell on from off, so the record is
        // checked after each click.
        const QString one = reportText(channel, 9, -1);
        QCOMPARE(f.reports(), (QStringList{one, one}));

        // A refresh shows any non-zero byte as on and reports nothing.
        f.clearReports();
        f.rec(record).phase = 5;
        f.page->updateData();
        QVERIFY(sw->isChecked());
        // The refresh must not write the shown state back: the 5 stays 5 and does not become 1.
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
    // The texts are narrow UTF-8 literals, which is why they go through fromUtf8 when the rows are
    // added.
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
    // The page is built before a catalogue is installed, so a translated text can only come from
    // the language change and not from the constructor.
    std::unique_ptr<ChannelPage> p = buildPage(page);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        // Without the compiled catalogues the row is skipped and not failed; the rows with source
        // texts still run.
        if (!translator.load(catalogue))
            QSKIP("the catalogues are not compiled into this build");
        QCoreApplication::installTranslator(&translator);
        // Installing a translator only posts the language change to the top-level widgets. Without
        // this call the event would still be waiting and the old texts would be read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    } else {
        // With no translator installed Qt announces nothing, so the event is sent straight to the
        // page.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(p.get(), &change);
    }
    QWidget *w = p->findChild<QWidget *>(object);
    QVERIFY(w);
    QString shown;
    // A group box keeps its text as title, buttons and labels as text. The last branch takes the
    // widget for a label, so rows may name only these three kinds.
    if (auto *box = qobject_cast<QGroupBox *>(w))
        shown = box->title();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    else
        shown = qobject_cast<QLabel *>(w)->text();
    // The translator is removed before the comparison, because a failing QCOMPARE returns at once.
    // The text was read earlier, so the language change caused here cannot alter it.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, text);
}

// The forms' sizes, ranges, alignments and items, as the pages are laid out.
void PatternFormsTest::formProperties_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("object"); // empty: the page itself
    QTest::addColumn<QString>("aspect"); // size, fixed, range, align, items, style
    QTest::addColumn<QString>("want");
    // A fixed entry holds one size if minimum and maximum agree, as 600x250, otherwise the minimum
    // followed by the maximum. A direction left free shows Qt's defaults: 250x0 250x16777215 fixes
    // the width and leaves the height open.
    const struct
    {
        const char *page, *object, *aspect, *want;
    } rows[] = {
        {"music", "", "size", "1181x541"},
        {"music", "widget", "fixed", "0x250 16777215x250"},
        {"music", "widget_5", "fixed", "600x250"},
        {"music", "widget_7", "fixed", "250x250"},
        {"music", "groupBox_MusInput", "fixed", "250x0 250x16777215"},
        {"music", "widget_2", "fixed", "250x0 250x16777215"},
        {"music", "widget_3", "fixed", "0x20 16777215x20"},
        {"music", "widget_3", "style", "background-color: rgb(220, 220, 220);"},
        {"music", "widget_4", "fixed", "60x0 60x16777215"},
        {"music", "label_gain", "fixed", "55x22"},
        {"music", "label_gain", "align", "centre"},
        {"music", "lineEdit_gain1", "fixed", "75x22"},
        {"music", "lineEdit_q7", "align", "centre"},
        {"music", "toolButton_HS4", "fixed", "20x20"},
        {"music", "verticalSlider_f5", "fixed", "50x160"},
        {"music", "verticalSlider_f5", "range", "0..180"},
        {"music", "label_MusInput", "align", "centre"},
        {"music", "comboBox_MusInput", "items", "BGM,DVD,SPD,BLUE,MP3,COX,ARC"},
        {"music", "comboBox_MusInputGain", "items", "0dB,2dB,3.8dB,5.7dB,7dB,8.2dB"},
        {"music", "label_Lcut", "fixed", "120x20"},
        {"music", "label_Lcut", "align", "left"},
        {"music", "lineEdit_LCut", "fixed", "60x20"},
        {"music", "lineEdit_LCut", "align", "centre"},
        {"music", "horizontalSlider_Lcut", "fixed", "180x20"},
        {"music", "horizontalSlider_Lcut", "range", "20..20000"},
        {"music", "label_Hcut", "fixed", "100x20"},
        {"music", "label_Hcut", "align", "left"},
        {"music", "lineEdit_HCut", "fixed", "80x20"},
        {"music", "horizontalSlider_Hcut", "range", "20..20000"},
        {"music", "label_Loudne", "fixed", "60x20"},
        {"music", "label_Loudne", "align", "top centre"},
        {"music", "widget_Switch", "fixed", "60x30"},
        {"music", "widget_EQ_View", "fixed", "0x200 16777215x16777215"},
        {"music", "widget_EQ_View", "style", "background-color: rgb(34, 34, 34);"},
        {"music", "toolButton_reset", "fixed", "100x25"},
        {"music", "toolButton_EqSw", "fixed", "100x25"},
        {"mic", "", "size", "1200x544"},
        {"mic", "widget", "fixed", "0x250 16777215x250"},
        {"mic", "widget_4", "fixed", "600x250"},
        {"mic", "widget_3", "fixed", "191x250"},
        {"mic", "widget_2", "fixed", "190x0 190x16777215"},
        {"mic", "widget_2", "style", "background-color: rgb(220, 220, 220);"},
        {"mic", "widget_5", "style", "background-color: rgb(220, 220, 220);"},
        {"mic", "widget_6", "style", ""},
        {"mic", "label_Q", "fixed", "55x22"},
        {"mic", "lineEdit_f3", "fixed", "75x22"},
        {"mic", "toolButton_p7", "fixed", "20x20"},
        {"mic", "verticalSlider_f7", "fixed", "50x160"},
        {"mic", "verticalSlider_f7", "range", "0..180"},
        {"mic", "label_MicMF", "fixed", "130x30"},
        {"mic", "label_MicMF", "align", "left"},
        {"mic", "comboBox_MicMF", "fixed", "60x30"},
        {"mic", "comboBox_MicMF", "items", "OFF,1,2,3"},
        {"mic", "label_Lcut", "fixed", "130x20"},
        {"mic", "label_Lcut", "align", "left"},
        {"mic", "lineEdit_LCut", "fixed", "60x20"},
        {"mic", "horizontalSlider_Lcut", "range", "20..20000"},
        {"mic", "label_Hcut", "align", "left"},
        {"mic", "lineEdit_HCut", "fixed", "80x20"},
        {"mic", "horizontalSlider_Hcut", "fixed", "180x20"},
        {"mic", "label_Switch", "fixed", "120x20 16777215x20"},
        {"mic", "label_Switch", "align", "centre"},
        {"mic", "widget_Switch", "fixed", "60x30"},
        {"mic", "widget_EQ_View", "fixed", "0x200 16777215x16777215"},
        {"mic", "toolButton_EqSw", "fixed", "100x25"},
    };
    for (const auto &r : rows)
        QTest::addRow("%s %s %s", r.page, r.object[0] ? r.object : "page", r.aspect)
            << r.page << r.object << r.aspect << QString::fromUtf8(r.want);
}

void PatternFormsTest::formProperties()
{
    QFETCH(QString, page);
    QFETCH(QString, object);
    QFETCH(QString, aspect);
    QFETCH(QString, want);
    std::unique_ptr<ChannelPage> p = buildPage(page);
    // An empty object name means the page itself, which findChild would not return, as it searches
    // only below the page.
    QWidget *w = object.isEmpty() ? p.get() : p->findChild<QWidget *>(object);
    QVERIFY2(w, qPrintable(object));
    auto size = [](const QSize &s) { return QString("%1x%2").arg(s.width()).arg(s.height()); };
    QString got;
    if (aspect == "size") {
        // The page is never shown, so no window system or layout has changed the size it was built
        // with.
        got = size(w->size());
    } else if (aspect == "fixed") {
        got = w->minimumSize() == w->maximumSize()
                  ? size(w->minimumSize())
                  : size(w->minimumSize()) + ' ' + size(w->maximumSize());
    } else if (aspect == "range") {
        // The common base class serves the cut sliders and the band sliders alike.
        auto *slider = qobject_cast<QAbstractSlider *>(w);
        QVERIFY(slider);
        got = QString("%1..%2").arg(slider->minimum()).arg(slider->maximum());
    } else if (aspect == "align") {
        // Reading the alignment as a property works for labels and line edits without a cast. Only
        // exact combinations get a word; any other is printed in hex, so that a failure shows the
        // flags found.
        const int a = w->property("alignment").toInt();
        if (a == int(Qt::AlignCenter))
            got = "centre";
        else if (a == int(Qt::AlignLeft | Qt::AlignVCenter))
            got = "left";
        else if (a == int(Qt::AlignHCenter | Qt::AlignTop))
            got = "top centre";
        else
            got = QString::number(a, 16);
    } else if (aspect == "items") {
        auto *combo = qobject_cast<QComboBox *>(w);
        QVERIFY(combo);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The comma joins the items, so this comparison also covers their order and number.
        got = items.join(',');
    } else {
        // This is the sheet set on the widget itself. What it takes over from a parent does not
        // appear, so a widget without its own sheet gives an empty text, as widget_6 of the
        // microphone page does.
        got = w->styleSheet();
    }
    QCOMPARE(got, want);
}

QTEST_MAIN(PatternFormsTest)
#include "tst_pattern_forms.moc"

// The home page's master volumes and tabs, the volume-settings page and the
// about box, on the program's own main window (no device).

#include "ShellFixture.h"

#include "DAbout.h"
#include "DSlider.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

namespace {

// Flattens a message into "channel,code,index" so that a whole report compares as one string. With
// the page's prefix, "home:1,4,2" is channel 1, code 4, index 2 from the home page; the volume
// reports carry -1 as their index.
QString report(const MessageCtl &m)
{
    return QStringLiteral("%1,%2,%3").arg(m.channel).arg(m.code).arg(m.index);
}

// Enters text as a user does, through key events, so that validators and the commit on Return take
// part; setText would pass both by.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // The selection lets the first key replace what the field shows. Without it "25" typed into a
    // field showing "0" would join the old digit.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Drives the widgets and compares three things: the shared AllData::params, what the widgets show,
// and the exact list of reports. Both pages write to one list, so a test can also check the order
// between a report of one page and a signal of the other.
class TestPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    QStringList events; // reports of both pages and sigSliderValue, in order

    HomeWindow *home() const { return f->a().homeWindow(); }
    SystemWindows *volumes() const { return f->a().systemWindows(); }

    // Looks a master-volume widget up below widget_vol instead of below the whole window, because
    // findChild takes the first match it meets and a repeated name could give a widget of another
    // page.
    template <class W>
    W *homeWidget(const QString &name) const
    {
        // The output pages have their own widgets of these names.
        auto *strip = home()->findChild<QWidget *>(QStringLiteral("widget_vol"));
        return strip->template findChild<W *>(name);
    }

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    // Qt Test calls this before each data row too, so a row starts with its own window and an
    // empty list. The rows count on that: "unchanged value still reports" types 0 and needs the
    // master volume to stand at 0 beforehand.
    void init()
    {
        f = std::make_unique<ShellFixture>();
        events.clear();
        // Connected before the volume page is opened below. A report sent merely by opening it
        // would land in the list and break the exact comparisons.
        connect(home(), &HomeWindow::sigDataChange, this,
                [this](const MessageCtl &m) { events << QStringLiteral("home:") + report(m); });
        connect(volumes(), &SystemWindows::sigDataChange, this,
                [this](const MessageCtl &m) { events << QStringLiteral("vol:") + report(m); });
        connect(volumes(), &SystemWindows::sigSliderValue, this,
                [this](int row) { events << QStringLiteral("lowered:%1").arg(row); });
        f->a().volumeAction()->trigger();
    }

    // The old window goes before init builds the next. With the assignment in init alone,
    // make_unique would construct the new fixture while the old one still stood.
    void cleanup() { f.reset(); }

    // The record counts from 0 and the reported channel from 1, so record 2 reports "home:3,1,-1".
    // Code 1 is the master volume. In the third row the slider goes to 70 with a maximum of 40,
    // and 40 is what must be stored, shown and reported.
    void masterSlider_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("moveTo");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("reported");
        QTest::newRow("music within") << "Slider_MusVol" << 0 << 80 << 33 << 33 << "home:1,1,-1";
        QTest::newRow("microphone at maximum")
            << "Slider_MicVol" << 1 << 50 << 50 << 50 << "home:2,1,-1";
        QTest::newRow("effect beyond maximum")
            << "Slider_EffVol" << 2 << 40 << 70 << 40 << "home:3,1,-1";
        QTest::newRow("maximum 0 snaps back") << "Slider_MusVol" << 0 << 0 << 12 << 0
                                              << "home:1,1,-1";
    }

    void masterSlider()
    {
        QFETCH(QString, slider);
        QFETCH(int, record);
        QFETCH(int, maximum);
        QFETCH(int, moveTo);
        QFETCH(int, stored);
        QFETCH(QString, reported);
        // Written straight into the block with no refresh of the page, so the limit has to be
        // applied when the slider moves, from the block's current value.
        AllData::params.channels[record].maxVolume = uint8_t(maximum);
        auto *s = homeWidget<QSlider>(slider);
        s->setValue(moveTo);
        QCOMPARE(int(AllData::params.channels[record].volume), stored);
        QCOMPARE(s->value(), stored);
        // Slider and field share the end of their names: Slider_MusVol becomes lineEdit_MusVol.
        QCOMPARE(homeWidget<QLineEdit>(QString(slider).replace("Slider_", "lineEdit_"))->text(),
                 QString::number(stored));
        // A value over the maximum makes the slider move twice, to 70 and back to 40. Comparing
        // the whole list proves that the step back adds no second report.
        QCOMPARE(events, QStringList{reported});
    }

    // What Return makes of each text: "abc" and "-7" end as 0, "120" as 80, and as 30 where the
    // channel's maximum is 30. The last row types the value already stored and still expects a
    // report, so a commit reports whether or not it changes something.
    void masterTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("a number") << "lineEdit_MusVol" << 0 << 80 << "25" << 25;
        QTest::newRow("letters") << "lineEdit_MicVol" << 1 << 80 << "abc" << 0;
        QTest::newRow("above 80") << "lineEdit_EffVol" << 2 << 80 << "120" << 80;
        QTest::newRow("above a lower maximum") << "lineEdit_MusVol" << 0 << 30 << "120" << 30;
        QTest::newRow("negative") << "lineEdit_MicVol" << 1 << 80 << "-7" << 0;
        QTest::newRow("unchanged value still reports") << "lineEdit_EffVol" << 2 << 80 << "0" << 0;
    }

    void masterTyped()
    {
        QFETCH(QString, field);
        QFETCH(int, record);
        QFETCH(int, maximum);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        AllData::params.channels[record].maxVolume = uint8_t(maximum);
        typeInto(homeWidget<QLineEdit>(field), typed);
        QCOMPARE(int(AllData::params.channels[record].volume), stored);
        QCOMPARE(homeWidget<QLineEdit>(field)->text(), QString::number(stored));
        QCOMPARE(homeWidget<QSlider>(QString(field).replace("lineEdit_", "Slider_"))->value(),
                 stored);
        // The channel is the record plus one: record 1 gives "home:2,1,-1".
        QCOMPARE(events, QStringList{QStringLiteral("home:%1,1,-1").arg(record + 1)});
    }

    void tabChangeRefreshesThatPageOnly()
    {
        auto *tabs = home()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(tabs->documentMode());
        // Both values go into the block behind the pages' backs. A page shows its value once it is
        // refreshed, which tells a refreshed page from one left alone: 777 must appear on the
        // microphone page, 888 must stay out of the centre page.
        AllData::params.channels[1].bandFreq[0] = 777;
        AllData::params.channels[3].bandFreq[0] = 888;
        auto *mic = home()->findChild<QWidget *>(QStringLiteral("widget_Mic"));
        auto *cen = home()->findChild<QWidget *>(QStringLiteral("widget_Cen"));
        auto *micFreq = mic->findChild<QLineEdit *>(QStringLiteral("lineEdit_f1"));
        auto *cenFreq = cen->findChild<QLineEdit *>(QStringLiteral("lineEdit_f1"));
        tabs->setCurrentIndex(1);
        // Compared by its beginning, so whatever the field writes after the number does not
        // matter.
        QVERIFY(micFreq->text().startsWith(QStringLiteral("777")));
        QVERIFY(!cenFreq->text().startsWith(QStringLiteral("888")));
        // A load refreshes the current tab's page only.
        AllData::params.channels[1].bandFreq[0] = 999;
        home()->updateData();
        QVERIFY(micFreq->text().startsWith(QStringLiteral("999")));
        QVERIFY(!cenFreq->text().startsWith(QStringLiteral("888")));
        // The refreshes write into fields and sliders; none of that may count as an edit and be
        // reported.
        QVERIFY(events.isEmpty());
        // Out of range: nothing refreshed, nothing broken.
        home()->updatePage(7);
        home()->updatePage(-1);
        home()->onSliderValue(3);
    }

    void pageReportsLeaveTheHomePageUnchanged()
    {
        auto *music = home()->findChild<QWidget *>(QStringLiteral("widget_Mus"));
        auto *freq = music->findChild<QLineEdit *>(QStringLiteral("lineEdit_f3"));
        typeInto(freq, QStringLiteral("1000"));
        // Index 2 is the third band, counted from 0, taken from the field lineEdit_f3; code 4 is
        // its frequency. The subwoofer's first band below gives channel 5 and index 0 in the same
        // way.
        QCOMPARE(events, QStringList{QStringLiteral("home:1,4,2")});
        auto *sub = home()->findChild<QWidget *>(QStringLiteral("widget_Sub"));
        // The page is brought to the front first, since a field on a hidden tab cannot take the
        // focus typeInto asks for.
        home()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(4);
        typeInto(sub->findChild<QLineEdit *>(QStringLiteral("lineEdit_f1")), QStringLiteral("60"));
        QCOMPARE(events.last(), QStringLiteral("home:5,4,0"));
    }

    // A maximum below the master volume sends the lowered master volume
    // itself, between the power-on volume it lowered and the maximum, as the
    // home page's own slider would; the home page shows it and sends
    // nothing of its own.
    void loweredMaximumPullsPowerOnAndMasterDown_data()
    {
        // A report of code 2 is expected where the power-on volume had to come down. With the new
        // maximum 30, a power-on volume of 50 is lowered and reported first; one of 10 already
        // fits, so the list starts with "lowered". The maximum itself, code 3, comes last.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("powerOn");
        QTest::addColumn<QStringList>("expected");
        // Maximum 80, master 60: the new maximum is 30.
        QTest::newRow("music typed, power-on above")
            << 0 << true << 50 << QStringList{"vol:1,2,-1", "lowered:0", "vol:1,1,-1", "vol:1,3,-1"};
        QTest::newRow("music slider, power-on above")
            << 0 << false << 50 << QStringList{"vol:1,2,-1", "lowered:0", "vol:1,1,-1", "vol:1,3,-1"};
        QTest::newRow("effect typed, power-on below")
            << 2 << true << 10 << QStringList{"lowered:2", "vol:3,1,-1", "vol:3,3,-1"};
        QTest::newRow("effect slider, power-on above")
            << 2 << false << 50 << QStringList{"vol:3,2,-1", "lowered:2", "vol:3,1,-1", "vol:3,3,-1"};
        QTest::newRow("microphone slider, power-on below")
            << 1 << false << 10 << QStringList{"lowered:1", "vol:2,1,-1", "vol:2,3,-1"};
    }

    void loweredMaximumPullsPowerOnAndMasterDown()
    {
        QFETCH(int, row);
        QFETCH(bool, typed);
        QFETCH(int, powerOn);
        QFETCH(QStringList, expected);
        ChannelParam &rec = AllData::params.channels[row];
        rec.maxVolume = 80;
        rec.powerOnVolume = uint8_t(powerOn);
        rec.volume = 60;
        // Both pages take the start values before the change. Otherwise the slider might stand
        // elsewhere than at 80, and a slider already at 30 would signal nothing when set to 30.
        home()->updateData();
        volumes()->updateData();
        if (typed)
            typeInto(volumes()->numToLineEdit(row), QStringLiteral("30"));
        else
            volumes()->numToSlider(row)->setValue(30);
        QCOMPARE(events, expected);
        QCOMPARE(int(rec.maxVolume), 30);
        QCOMPARE(int(rec.powerOnVolume), qMin(powerOn, 30));
        QCOMPARE(int(rec.volume), 30);
        // Rows 0 to 2 are the maximums and rows 3 to 5 the power-on volumes of the same three
        // channels, so row + 3 is this channel's power-on row.
        QCOMPARE(volumes()->numToLineEdit(row + 3)->text(), QString::number(qMin(powerOn, 30)));
        QCOMPARE(volumes()->numToSlider(row + 3)->value(), qMin(powerOn, 30));
        const char *const names[] = {"MusVol", "MicVol", "EffVol"};
        QCOMPARE(homeWidget<QSlider>(QStringLiteral("Slider_") + names[row])->value(), 30);
        QCOMPARE(homeWidget<QLineEdit>(QStringLiteral("lineEdit_") + names[row])->text(),
                 QStringLiteral("30"));
    }

    // Mostly the borders. A maximum set to 40 with the master at 40 lowers nothing and sends code
    // 3 alone. A maximum of 20 leaves the power-on volume of 20 but pulls the master from 40 to
    // 20. A power-on volume of 66 is cut to the maximum of 50, while the master stays at 40.
    void volumeRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maxAfter");
        QTest::addColumn<int>("powerOnAfter");
        QTest::addColumn<int>("volumeAfter");
        QTest::addColumn<QStringList>("expected");
        // Start: maximum 50, power-on 20, master 40 on every channel.
        QTest::newRow("maximum equal to the master volume")
            << 1 << false << 40 << 40 << 20 << 40 << QStringList{"vol:2,3,-1"};
        QTest::newRow("typed maximum equal to the master volume")
            << 0 << true << 40 << 40 << 20 << 40 << QStringList{"vol:1,3,-1"};
        QTest::newRow("maximum equal to the power-on volume")
            << 2 << false << 20 << 20 << 20 << 20
            << QStringList{"lowered:2", "vol:3,1,-1", "vol:3,3,-1"};
        QTest::newRow("raised maximum raises nothing")
            << 2 << true << 70 << 70 << 20 << 40 << QStringList{"vol:3,3,-1"};
        QTest::newRow("raised maximum slider raises nothing")
            << 0 << false << 75 << 75 << 20 << 40 << QStringList{"vol:1,3,-1"};
        QTest::newRow("typed maximum above 80") << 0 << true << 95 << 80 << 20 << 40
                                                << QStringList{"vol:1,3,-1"};
        QTest::newRow("power-on slider above the maximum")
            << 3 << false << 66 << 50 << 50 << 40 << QStringList{"vol:1,2,-1"};
        QTest::newRow("typed power-on above the maximum")
            << 4 << true << 66 << 50 << 50 << 40 << QStringList{"vol:2,2,-1"};
        QTest::newRow("power-on within") << 5 << false << 10 << 50 << 10 << 40
                                         << QStringList{"vol:3,2,-1"};
    }

    void volumeRows()
    {
        QFETCH(int, row);
        QFETCH(bool, typed);
        QFETCH(int, value);
        QFETCH(int, maxAfter);
        QFETCH(int, powerOnAfter);
        QFETCH(int, volumeAfter);
        QFETCH(QStringList, expected);
        for (int r = 0; r < 3; ++r) {
            AllData::params.channels[r].maxVolume = 50;
            AllData::params.channels[r].powerOnVolume = 20;
            AllData::params.channels[r].volume = 40;
        }
        volumes()->updateData();
        QVERIFY(events.isEmpty()); // the refresh reports nothing
        if (typed)
            typeInto(volumes()->numToLineEdit(row), QString::number(value));
        else
            volumes()->numToSlider(row)->setValue(value);
        QCOMPARE(events, expected);
        // Rows 3 to 5 fold back onto the channels: row 4 gives record 1, the microphone.
        const ChannelParam &rec = AllData::params.channels[row % 3];
        QCOMPARE(int(rec.maxVolume), maxAfter);
        QCOMPARE(int(rec.powerOnVolume), powerOnAfter);
        QCOMPARE(int(rec.volume), volumeAfter);
        // The edited row must show the value as limited, not as entered: 95 typed as a maximum
        // reads 80 afterwards.
        const int shown = row < 3 ? maxAfter : powerOnAfter;
        QCOMPARE(volumes()->numToLineEdit(row)->text(), QString::number(shown));
        QCOMPARE(volumes()->numToSlider(row)->value(), shown);
    }

    void volumeFieldsTakeDigitsOnly()
    {
        QLineEdit *field = volumes()->numToLineEdit(0);
        field->clear();
        field->setFocus();
        // Sent key by key, so each is judged on its own: "a", "-" and "x" are dropped, "4" and "2"
        // stay.
        QTest::keyClicks(field, QStringLiteral("a-4x2"));
        QCOMPARE(field->text(), QStringLiteral("42"));
        QVERIFY(field->validator());
        // A row number outside the table, above or below, yields the widget of row 0 and not a
        // null pointer.
        QCOMPARE(volumes()->numToSlider(9), volumes()->numToSlider(0));
        QCOMPARE(volumes()->numToLineEdit(-1), volumes()->numToLineEdit(0));
    }

    void aboutBoxClosedForReal()
    {
        // The plain prompts: the real dialog, closed as a user closes it.
        Prompts::install(nullptr);
        QString title;
        QString text;
        // Starts as true, the wrong answer, so the check below also fails if the timer's code
        // never reached the box.
        bool helpButton = true;
        // Queued before the click, because the modal box runs its own event loop inside trigger()
        // and the next line is not reached until the box closes. The timer fires in that inner
        // loop, and the values are copied out while the box still exists.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<DAbout *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->findChild<QLabel *>(QStringLiteral("textBrowser"))->text();
            helpButton = box->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
            box->reject();
        });
        f->a().aboutAction()->trigger();
        // The recording prompts go back in before the comparisons, since a failing QCOMPARE
        // returns from the function at once.
        Prompts::install(&f->prompts);
        QCOMPARE(title, QStringLiteral("关于"));
        QCOMPARE(text, QStringLiteral("版本：V1.0.1\n\n型号：Sorvanta Mirelix \n\n日期：2024.11.29"));
        QVERIFY(!helpButton);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void messageBoxClosedForReal()
    {
        Prompts::install(nullptr);
        // An empty list of ports makes the connect command end in its "not found" message, a plain
        // way to bring up a real message box.
        setPortListFunc([] { return QList<PortEntry>(); });
        QString title;
        QString text;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            QCOMPARE(box->parentWidget(), static_cast<QWidget *>(f->window.get()));
            box->button(QMessageBox::Ok)->click();
        });
        f->a().connectAction()->trigger();
        Prompts::install(&f->prompts);
        QCOMPARE(title, QStringLiteral("提示"));
        QCOMPARE(text, QStringLiteral("未找到设备!"));
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"

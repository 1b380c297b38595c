// What the output pages' constructors make of their forms: the hidden
// controls, and the form's own values until the first refresh.

#include "tst_output_support.h"

#include "MicroPhoneWindows.h"

#include <QSlider>

// Builds the output pages and checks the state their constructors leave: which controls are
// hidden, the style sheet of the page body and the first values of the widgets. Two of the tests
// open the pages through withOutputPage(), while untilTheFirstRefresh() creates the page classes
// directly, so that it sees the constructor's work alone. That test also overwrites the shared
// AllData::params and has to put it back.
class TestOutputForms : public QObject
{
    Q_OBJECT

private slots:
    void constructorHides_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("hidden");
        // The rows with false name controls that must stay, so a constructor that hides too much
        // fails as well.
        const struct { const char *page, *object; bool hidden; } rows[] = {
            {"centre", "widget_eq4", true}, {"centre", "widget_eq5", true},
            {"centre", "label_Phase", true}, {"centre", "widget_Switch", true},
            {"centre", "lineEdit_gain3", false}, {"centre", "widget_5", false},
            {"subwoofer", "widget_3", true}, {"subwoofer", "horizontalSlider_MicVol", true},
            {"subwoofer", "widget_Switch", false}, {"subwoofer", "lineEdit_Delay", false},
            {"surround", "widget_eq4", true}, {"surround", "widget_eq5", true},
            {"surround", "widget_6", true}, {"surround", "widget_3", false},
            {"main", "widget_6", true}, {"main", "widget_10", true}, {"main", "widget_11", true},
            {"main", "lineEdit_gain5", false}, {"main", "widget_7", false},
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QString("%1/%2").arg(r.page, r.object)))
                << QString(r.page) << QString(r.object) << r.hidden;
    }
    void constructorHides()
    {
        QFETCH(QString, page);
        QFETCH(QString, object);
        QFETCH(bool, hidden);
        // isHidden() reads the widget's own state, not that of its parents, so the result does not
        // depend on the page being on screen.
        withOutputPage(page, [&](auto &f) { QCOMPARE(f.widget(object)->isHidden(), hidden); });
    }

    void bodyStyleSheetOfTheInputPages_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *p : {"centre", "subwoofer", "surround", "main"})
            QTest::newRow(p) << QString(p);
    }
    void bodyStyleSheetOfTheInputPages()
    {
        QFETCH(QString, page);
        MicroPhoneWindows mic;
        const QString expected = mic.findChild<QWidget *>("widget_M")->styleSheet();
        // Guards the comparison below: if the sheet were missing from every page, empty strings
        // would compare equal and the test would pass.
        QVERIFY(expected.contains("button2.png"));
        // One literal for every page body, character for character.
        withOutputPage(page, [&](auto &f) { QCOMPARE(f.widget("widget_M")->styleSheet(), expected); });
    }

    void untilTheFirstRefresh_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *p : {"centre", "subwoofer", "surround", "main"})
            QTest::newRow(p) << QString(p);
    }
    void untilTheFirstRefresh()
    {
        QFETCH(QString, page);
        // A block that no widget would show as empty or at its minimum.
        std::memset(&AllData::params, 0x2A, sizeof(AllData::params));
        // Held through the common base class so that the checks below serve all four pages;
        // findChildren() needs no more than that.
        std::unique_ptr<QWidget> p;
        if (page == "centre")
            p = std::make_unique<CenterWindows>();
        else if (page == "subwoofer")
            p = std::make_unique<SubwooferWindows>();
        else if (page == "surround")
            p = std::make_unique<SurroundWindows>();
        else
            p = std::make_unique<MainOutWindows>();

        // The constructor reads nothing from the block.
        for (QLineEdit *edit : p->findChildren<QLineEdit *>())
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        for (QSlider *slider : p->findChildren<QSlider *>()) {
            const bool cut = slider->objectName().contains("cut");
            // Sliders with "cut" in their name start at 20 and the others at 0.
            QCOMPARE(slider->minimum(), cut ? 20 : 0);
            // A slider still at its minimum shows that no value from the filled block has reached
            // it.
            QCOMPARE(slider->value(), slider->minimum());
        }
        for (SwitchButton *sw : p->findChildren<SwitchButton *>())
            QVERIFY(!sw->isChecked());
        // The page goes first, so that it no longer exists when the block underneath it changes.
        p.reset();
        // The block is shared by the whole program; left filled with 0x2A, it would carry over
        // into the next row.
        resetParams();
    }
};

QTEST_MAIN(TestOutputForms)
#include "tst_output_forms.moc"

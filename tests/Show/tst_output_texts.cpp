// The output pages' label and button texts: the form's own until the first
// language change, then the page's own pass in the "QLabel" context.

#include "tst_output_support.h"

#include <QLabel>
#include <QToolButton>
#include <QTranslator>

namespace {

// The application posts the language change to every top-level window.
void install(QTranslator &translator)
{
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Delivers the posted change at once. Without it the caller would still read the previous
    // language's text.
    QCoreApplication::processEvents();
}

// Any other widget, and a null pointer too, yields the placeholder, so a wrong object name shows
// up as a readable text mismatch.
QString shownText(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QToolButton *>(w))
        return button->text();
    return QStringLiteral("<no text widget>");
}

} // namespace

// Walks one widget per row through three states in a fixed order: form text, Chinese, English. The
// order matters because the form text can no longer be seen once a translator has been installed.
class TestOutputTexts : public QObject
{
    Q_OBJECT

private slots:
    void catalogues_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // The form and Chinese texts are separate columns because they can differ: toolButton_EqSw
        // starts as "均衡器开关" and becomes "EQ-直通", while label_Cen keeps its text.
        const struct { const char *page, *object, *form, *chinese, *english; } rows[] = {
            {"centre", "label_Cen", "中置音量：", "中置音量：", "Cen Vol:"},
            {"centre", "label_CenToMus", "音乐音量：", "派送到音乐音量：", "To Mus Vol:"},
            {"centre", "label_CenToEff", "效果音量：", "派送到效果音量：", "To Eff Vol:"},
            {"centre", "toolButton_EqSw", "均衡器开关", "EQ-直通", "EQ-BYPASS"},
            {"subwoofer", "label_Lcut", "高通：", "超低高通：", "Sub HP:"},
            {"subwoofer", "label_Hcut", "低通：", "超低低通：", "Sub LP:"},
            {"subwoofer", "label_Delay", "延时：", "延时：", "Delay:"},
            {"subwoofer", "toolButton_reset", "复位", "EQ-复位", "EQ-Reset"},
            {"surround", "label_SurVol", "麦克风派送音量", "环绕音量：", "Sur Vol:"},
            {"surround", "label_Main", "主输出音量", "音乐派送音量：", "To Mus Vol:"},
            {"surround", "label_MusVol", "音乐派送音量", "麦克风派送音量：", "To Mic Vol:"},
            {"surround", "label_MicVol", "麦克风派送音量", "效果派送音量：", "To Eff Vol:"},
            {"main", "label_Main", "主输出音量", "主输出音量：", "Main Vol:"},
            {"main", "label_MusVol", "音乐派送音量", "音乐派送音量:", "To Mus Vol:"},
            {"main", "label_Switch_LeftMute", "左静音", "左静音", "Left Mute"},
            {"main", "label_Q", "Q值：", "Q值：", "Q:"},
        };
        for (const auto &r : rows) {
            // The page belongs in the row name, since label_Main and label_MusVol occur on both
            // the surround and the main page.
            QTest::newRow(qPrintable(QString("%1/%2").arg(r.page, r.object)))
                << QString(r.page) << QString(r.object) << QString::fromUtf8(r.form)
                << QString::fromUtf8(r.chinese) << QString(r.english);
        }
    }
    void catalogues()
    {
        QFETCH(QString, page);
        QFETCH(QString, object);
        QFETCH(QString, form);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        withOutputPage(page, [&](auto &f) {
            QWidget *w = f.widget(object);
            QCOMPARE(shownText(w), form);

            QTranslator ch;
            // Read from the Qt resource system, so the catalogue has to be compiled into the test
            // program.
            QVERIFY(ch.load(":/language/ch.qm"));
            install(ch);
            QCOMPARE(shownText(w), chinese);
            // Removing a translator queues another language change. It is not delivered until
            // install(en) processes events, when English is already in place.
            QCoreApplication::removeTranslator(&ch);

            QTranslator en;
            QVERIFY(en.load(":/language/en.qm"));
            install(en);
            QCOMPARE(shownText(w), english);
            QCoreApplication::removeTranslator(&en);
            // Covers both changes: rewriting the texts must not count as a user's edit.
            QCOMPARE(f.reports(), QStringList{});
        });
    }
};

QTEST_MAIN(TestOutputTexts)
#include "tst_output_texts.moc"

// Every label a channel page shows has the width its text needs, in either
// catalogue, with the faces start-up puts in place of the forms' families: a
// fixed-width label clips what does not fit ("派送到麦克风音量：" showed as
// "派送到麦克风音").

#include "PageFixture.h"

#include "CenterWindows.h"
#include "EffectWindows.h"
#include "MainOutWindows.h"
#include "MicroPhoneWindows.h"
#include "MusicWindows.h"
#include "PlatformFonts.h"
#include "SubwooferWindows.h"
#include "SurroundWindows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>

namespace {

// What the home page's tab widget gives each page in the program's window
// (the home page keeps its minimum size however small the window is).
const QSize kShownPageSize(1530, 679);

template <class Page, class Body>
void run(Body body)
{
    PageFixture<Page> f;
    body(*f.page);
}

template <class Body>
void withPage(const QString &name, Body body)
{
    if (name == "music")
        run<MusicWindows>(body);
    else if (name == "mic")
        run<MicroPhoneWindows>(body);
    else if (name == "effect")
        run<EffectWindows>(body);
    else if (name == "centre")
        run<CenterWindows>(body);
    else if (name == "subwoofer")
        run<SubwooferWindows>(body);
    else if (name == "surround")
        run<SurroundWindows>(body);
    else if (name == "main")
        run<MainOutWindows>(body);
    else
        QFAIL(qPrintable("no page " + name));
}

// The width QLabel draws its text into; it clips the text there.
int textRoom(const QLabel *label)
{
    const int margin = label->margin();
    int room = label->contentsRect().width() - 2 * margin;
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        room -= indent;
    return room;
}

int textWidth(const QLabel *label)
{
    const QFontMetrics fm(label->font());
    int width = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        width = qMax(width, fm.horizontalAdvance(line));
    return width;
}

// The labels and line edits of a grid cell, shown or hidden; false when
// the cell holds a grid of its own.
bool rowOf(QLayoutItem *item, QList<QLabel *> &labels, QList<QLineEdit *> &fields)
{
    QLayout *layout = item->layout();
    if (QWidget *w = item->widget()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            labels << label;
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            fields << edit;
        layout = w->layout();
    }
    if (!layout)
        return true;
    if (qobject_cast<QGridLayout *>(layout))
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        if (!rowOf(layout->itemAt(i), labels, fields))
            return false;
    }
    return true;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestLabelWidths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As start-up does, before the first widget.
        installFontSubstitutions();
        QApplication::setFont(QFont(QStringLiteral("微软雅黑")));
    }

    void textsFit_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("catalogue");
        for (const char *page : {"music", "mic", "effect", "centre", "subwoofer", "surround", "main"}) {
            for (const char *catalogue : {"ch", "en"}) {
                QTest::newRow(qPrintable(QString("%1/%2").arg(page, catalogue)))
                    << QString(page) << QString(catalogue);
            }
        }
    }
    void textsFit()
    {
        QFETCH(QString, page);
        QFETCH(QString, catalogue);
        withPage(page, [&](QWidget &p) {
            p.resize(kShownPageSize);
            p.show();
            QVERIFY(QTest::qWaitForWindowExposed(&p));

            QTranslator translator;
            QVERIFY(translator.load(":/language/" + catalogue + ".qm"));
            QVERIFY(QCoreApplication::installTranslator(&translator));
            settle();

            QStringList tooNarrow;
            int measured = 0;
            for (const QLabel *label : p.findChildren<QLabel *>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                ++measured;
                const int needed = textWidth(label);
                const int room = textRoom(label);
                if (needed > room) {
                    tooNarrow << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                                     .arg(label->objectName(), label->text())
                                     .arg(needed)
                                     .arg(room);
                }
            }
            QCoreApplication::removeTranslator(&translator);
            // Every page shows its equaliser's row labels at least.
            QVERIFY(measured >= 4);
            QVERIFY2(tooNarrow.isEmpty(), qPrintable(tooNarrow.join("; ")));
        });
    }

    // The rows of a grid's column (a label and its field each, the hidden
    // ones too) are one width, so that their fields end in line.
    void gridRowsLineUp_data()
    {
        // The pages whose rows stand in grids.
        QTest::addColumn<QString>("page");
        QTest::newRow("music") << "music";
        QTest::newRow("effect") << "effect";
    }
    void gridRowsLineUp()
    {
        QFETCH(QString, page);
        withPage(page, [&](QWidget &p) {
            QStringList apart;
            int rows = 0;
            for (const QGridLayout *grid : p.findChildren<QGridLayout *>()) {
                for (int column = 0; column < grid->columnCount(); ++column) {
                    QMap<int, QStringList> byWidth;
                    for (int row = 0; row < grid->rowCount(); ++row) {
                        QLayoutItem *cell = grid->itemAtPosition(row, column);
                        QList<QLabel *> labels;
                        QList<QLineEdit *> fields;
                        if (!cell || !rowOf(cell, labels, fields) || labels.size() != 1
                            || fields.size() != 1)
                            continue;
                        ++rows;
                        byWidth[labels[0]->minimumWidth() + fields[0]->minimumWidth()]
                            << labels[0]->objectName();
                    }
                    if (byWidth.size() < 2)
                        continue;
                    QStringList widths;
                    for (auto it = byWidth.cbegin(); it != byWidth.cend(); ++it)
                        widths << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().join(QLatin1Char(',')));
                    apart << QStringLiteral("%1, column %2 (%3)")
                                 .arg(grid->objectName())
                                 .arg(column)
                                 .arg(widths.join(QStringLiteral("; ")));
                }
            }
            QVERIFY(rows > 0);
            QVERIFY2(apart.isEmpty(), qPrintable(apart.join(QStringLiteral(" | "))));
        });
    }
};

QTEST_MAIN(TestLabelWidths)
#include "tst_label_widths.moc"

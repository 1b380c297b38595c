// The Windows font families the forms and controls name resolve to
// installed faces that draw every text of both catalogues, and that fit the
// gain sliders' scale and the frequency fields.

#include "ShellFixture.h"

#include "DSlider.h"
#include "PlatformFonts.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

bool isInk(QRgb p)
{
    return qAlpha(p) > 128 && qGray(p) < 170;
}

// Columns of an image that hold ink, within the rows and columns given.
QVector<int> inkColumns(const QImage &image, const QRect &area)
{
    QVector<int> columns;
    const QRect r = area.intersected(image.rect());
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (isInk(image.pixel(x, y))) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

QImage textImage(const QString &text, const QFont &font)
{
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text) + 20, fm.height() + 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// The texts of both catalogues, from their sources.
QStringList catalogueTexts()
{
    QStringList texts;
    for (const char *name : {"ch.ts", "en.ts"}) {
        QFile file(QStringLiteral(PANEL_TRANSLATIONS_DIR "/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no catalogue source %s", name);
        const QString ts = QString::fromUtf8(file.readAll());
        static const QRegularExpression item(
            QStringLiteral("<(source|translation)>([^<]*)</(source|translation)>"));
        for (auto it = item.globalMatch(ts); it.hasNext();)
            texts << it.next().captured(2);
    }
    return texts;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    QWidget *page(const QString &name, int tab) const
    {
        HomeWindow *home = f->a().homeWindow();
        home->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(tab);
        settle();
        return home->findChild<QWidget *>(name);
    }

private slots:
    void initTestCase()
    {
        registerLinkMetaTypes();
        f = std::make_unique<ShellFixture>();
        f->window->resize(1600, 900);
        settle();
    }

    void cleanupTestCase() { f.reset(); }

    void everyNamedFamilyDrawsBothCatalogues()
    {
        const QStringList texts = catalogueTexts();
        QVERIFY(texts.size() > 400);
        for (const QString &family : namedFamilies()) {
            const QFontMetrics fm{QFont(family)};
            for (const QString &text : texts) {
                for (uint c : text.toUcs4()) {
                    if (c > ' ')
                        QVERIFY2(fm.inFontUcs4(c),
                                 qPrintable(family + QLatin1String(" lacks ") + text));
                }
            }
        }
    }

    void chineseLabelsAreNotBoxes()
    {
        // A missing glyph is drawn as the same box for every character, so
        // two different characters drawn alike mean boxes.
        QWidget *music = page(QStringLiteral("widget_Mus"), 0);
        QLabel *gain = nullptr;
        for (QLabel *label : music->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("增益："))
                gain = label;
        }
        QVERIFY(gain);
        const QImage a = textImage(QStringLiteral("增"), gain->font());
        const QImage b = textImage(QStringLiteral("益"), gain->font());
        QVERIFY(!inkColumns(a, a.rect()).isEmpty());
        QVERIFY(a != b);
        // And the label as shown carries ink across both characters.
        const QImage shown = gain->grab().toImage();
        const QVector<int> ink = inkColumns(shown, shown.rect());
        QVERIFY(ink.size() >= QFontMetrics(gain->font()).horizontalAdvance(QStringLiteral("增益")) / 2);
    }

    void gainScaleShowsItsMinusSigns()
    {
        QWidget *music = page(QStringLiteral("widget_Mus"), 0);
        auto *slider = music->findChild<DSlider *>(QStringLiteral("verticalSlider_f1"));
        QVERIFY(slider);
        QCOMPARE(slider->tickLabels,
                 (QVector<QString>{"18", "12", "6", "0", "-6", "-12", "-18"}));
        const QImage image = slider->grab().toImage();
        // The labels stand right-aligned left of the groove, clipped by the
        // slider's left edge.
        const int labelRight = slider->width() / 2 - 13;
        // First and last ink row of each label; thin strokes of a small
        // face may leave a row or two without ink inside one label.
        QVector<QPair<int, int>> rows;
        for (int y = 0; y < image.height(); ++y) {
            if (inkColumns(image, QRect(0, y, labelRight + 1, 1)).isEmpty())
                continue;
            if (!rows.isEmpty() && y - rows.last().second <= 3)
                rows.last().second = y;
            else
                rows.append({y, y});
        }
        QCOMPARE(rows.size(), 7);
        auto leftmost = [&](int label) {
            const QVector<int> ink = inkColumns(
                image, QRect(0, rows[label].first, labelRight + 1,
                             rows[label].second - rows[label].first + 1));
            return ink.first();
        };
        // "-6", "-12", "-18" reach further left than "6", "12", "18" by the
        // width of a sign, and the sign is not cut off at the edge.
        const QPair<int, int> pairs[] = {{2, 4}, {1, 5}, {0, 6}};
        for (const auto &pair : pairs) {
            QVERIFY2(leftmost(pair.second) < leftmost(pair.first) - 1,
                     qPrintable(slider->tickLabels.at(pair.second)));
            QVERIFY2(leftmost(pair.second) > 0, qPrintable(slider->tickLabels.at(pair.second)));
        }
    }

    void effectCutFieldsShowTheirTextsWhole()
    {
        QWidget *effect = page(QStringLiteral("widget_Eff"), 2);
        QStringList seen;
        for (QLineEdit *field : effect->findChildren<QLineEdit *>()) {
            const QString text = field->text();
            if (text != QStringLiteral("18.0KHZ") && text != QStringLiteral("20.0KHZ"))
                continue;
            seen << text;
            const QImage shown = field->grab().toImage();
            const QVector<int> ink = inkColumns(shown, shown.rect().adjusted(1, 1, -1, -1));
            const QImage whole = textImage(text, field->font());
            const QVector<int> wholeInk = inkColumns(whole, whole.rect());
            QVERIFY2(ink.size() >= wholeInk.size() - 2,
                     qPrintable(QStringLiteral("%1 in %2: %3 of %4 columns")
                                    .arg(text, field->objectName())
                                    .arg(ink.size())
                                    .arg(wholeInk.size())));
            QVERIFY2(ink.first() > 2, qPrintable(field->objectName()));
        }
        QVERIFY(seen.contains(QStringLiteral("18.0KHZ")));
        QVERIFY(seen.contains(QStringLiteral("20.0KHZ")));
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"

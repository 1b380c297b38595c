// Value conversions between what the pages show and the block's device units,
// and the settings file.
#include "ModelFixture.h"
#include "IniHelper.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// Checks the static AllData conversions between displayed values and device units, then reading
// and writing the settings file. Qt Test runs the private slots as tests, and a slot named like a
// test plus _data fills the rows that test fetches. The conversion tests are pure calls with
// hand-worked results and full round trips. The settings tests each work in their own temporary
// folder, write through AllData or IniHelper, and then compare the value read back, the raw bytes,
// the keys QSettings sees or the files left in the folder.
class TestModelConversions : public QObject
{
    Q_OBJECT

private slots:
    void dbToSlider_data();
    void dbToSlider();
    void everySliderPositionSurvivesDbAndBack();
    void sliderToDb_data();
    void sliderToDb();
    void qToByte_data();
    void qToByte();
    void everyShownQComesBack();
    void byteToQAndClampQ_data();
    void byteToQAndClampQ();
    void clamps();
    void hzToSlider_data();
    void hzToSlider();
    void frequencySliderRoundTrip();
    void sanitizeNumber_data();
    void sanitizeNumber();

    void configRoundTrip();
    void configMissingKey();
    void configRejectsEmptyNames();
    void configReportsFailedWrite();
    void iniHelperMatches();
    void configSwitchKeepsTheRest_data();
    void configSwitchKeepsTheRest();
};

namespace {

// Returns true when the whole text was written and flushed. The flush matters because a write that
// only reached QFile's buffer could still fail when the file is closed, after the result was
// given. The folder must exist already, since opening a file does not create one.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    // The word returned on a failed open keeps a file that cannot be read apart from an empty one,
    // so a comparison with expected bytes fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// Every key QSettings reads in a file, with its value.
QVariantMap qsettingsKeys(const QString &path)
{
    QVariantMap keys;
    const QSettings settings(path, QSettings::IniFormat);
    // allKeys gives full names such as config/language, while keys outside a named section come
    // without a prefix. Values keep the type QSettings parsed, so a size that turned into plain
    // text would also show as a difference.
    for (const QString &key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

} // namespace

void TestModelConversions::dbToSlider_data()
{
    QTest::addColumn<float>("dB");
    QTest::addColumn<int>("position");

    // The scale has five positions per dB with 0 dB at 90, so position = dB * 5 + 90, cut to a
    // whole number: 3.33 gives 106.65 and lands on 106.
    QTest::newRow("-18") << -18.0f << 0;
    QTest::newRow("0") << 0.0f << 90;
    QTest::newRow("18") << 18.0f << 180;
    QTest::newRow("3.1") << 3.1f << 105;
    QTest::newRow("3.33") << 3.33f << 106;
    QTest::newRow("-0.1") << -0.1f << 89;
    QTest::newRow("0.19") << 0.19f << 90;
    // 0.2 has no exact binary form, and the float nearest -0.2 lies slightly below it. Carried at
    // higher precision, the sum would be just under 89 and cut to 88, so this row pins the
    // rounding.
    QTest::newRow("typed -0.2") << -0.2f << 89;
    QTest::newRow("typed -4.2") << -4.2f << 69;
    // The conversion does not limit its input: 20 * 5 + 90 = 190, past the slider's end at 180.
    // Limiting is the job of clampDb.
    QTest::newRow("beyond range unclamped") << 20.0f << 190;
    // -18.1 * 5 + 90 is -0.5, which is cut toward zero to 0. Rounding down would give -1.
    QTest::newRow("below range toward zero") << -18.1f << 0;
    // Converting NaN to an int is undefined in C++, so the function needs a defined answer of its
    // own, and that answer is 0.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void TestModelConversions::dbToSlider()
{
    QFETCH(float, dB);
    QFETCH(int, position);
    QCOMPARE(AllData::dbToSlider(dB), position);
}

// Moving the slider, showing its dB value and placing it again must not shift it. Since dbToSlider
// cuts instead of rounding, an error of the smallest size below a whole number would move the
// slider one step down.
void TestModelConversions::everySliderPositionSurvivesDbAndBack()
{
    for (int p = 0; p <= 180; ++p)
        QCOMPARE(AllData::dbToSlider(AllData::sliderToDb(p)), p);
    // A typed text parsed to float lands on the same position as the slider.
    for (int p = 0; p <= 180; ++p) {
        // One decimal loses nothing here, because neighbouring positions are 0.2 dB apart:
        // position 69 becomes the text -4.2 and must come back as 69.
        const QString typed = QString::number((p - 90) / 5.0, 'f', 1);
        QCOMPARE(AllData::dbToSlider(typed.toFloat()), p);
    }
}

void TestModelConversions::sliderToDb_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("dB");
    // QCOMPARE allows floats a small relative difference, but next to zero that allowance
    // vanishes, so the middle position must give exactly 0.
    QTest::newRow("90") << 90 << 0.0f;
    QTest::newRow("91") << 91 << 0.2f;
    QTest::newRow("89") << 89 << -0.2f;
    QTest::newRow("105") << 105 << 3.0f;
    QTest::newRow("106") << 106 << 3.2f;
    QTest::newRow("69") << 69 << -4.2f;
    QTest::newRow("0") << 0 << -18.0f;
    QTest::newRow("180") << 180 << 18.0f;
}

void TestModelConversions::sliderToDb()
{
    QFETCH(int, position);
    QFETCH(float, dB);
    QCOMPARE(AllData::sliderToDb(position), dB);
}

void TestModelConversions::qToByte_data()
{
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("byte");
    // The byte holds tenths of Q, cut and not rounded: 1.25 gives 12 and 0.999 gives 9. The typed
    // rows guard floats stored slightly below their decimal value, such as 0.7, which must still
    // give 7 and not 6.
    QTest::newRow("0.4") << 0.4f << 4;
    QTest::newRow("typed 0.7") << 0.7f << 7;
    QTest::newRow("typed 2.3") << 2.3f << 23;
    QTest::newRow("1.25 truncates") << 1.25f << 12;
    QTest::newRow("0.999 truncates") << 0.999f << 9;
    QTest::newRow("20") << 20.0f << 200;
}

void TestModelConversions::qToByte()
{
    QFETCH(float, q);
    QFETCH(int, byte);
    QCOMPARE(AllData::qToByte(q), byte);
}

void TestModelConversions::everyShownQComesBack()
{
    // Starts at 4 because byteToQ lifts lower bytes to 0.4, which comes back as 4. The text form
    // stands for what a page shows: byte 23 becomes 2.3, is parsed to float and must give 23
    // again.
    for (int b = 4; b <= 200; ++b)
        QCOMPARE(AllData::qToByte(QString::number(AllData::byteToQ(b)).toFloat()), b);
}

void TestModelConversions::byteToQAndClampQ_data()
{
    QTest::addColumn<float>("in");
    QTest::addColumn<float>("q");
    QTest::addColumn<float>("clamped");
    // The same input goes to two functions with different units. byteToQ divides by ten and then
    // limits to 0.4 to 20, while clampQ takes the number as a Q already: 100 is Q 10 as a byte,
    // but 20 once clamped.
    QTest::newRow("0") << 0.0f << 0.4f << 0.4f;
    QTest::newRow("4") << 4.0f << 0.4f << 4.0f;
    QTest::newRow("5") << 5.0f << 0.5f << 5.0f;
    QTest::newRow("100") << 100.0f << 10.0f << 20.0f;
    QTest::newRow("200") << 200.0f << 20.0f << 20.0f;
    QTest::newRow("255") << 255.0f << 20.0f << 20.0f;
    QTest::newRow("0.5") << 0.5f << 0.4f << 0.5f;
}

void TestModelConversions::byteToQAndClampQ()
{
    QFETCH(float, in);
    QFETCH(float, q);
    QFETCH(float, clamped);
    QCOMPARE(AllData::byteToQ(in), q);
    QCOMPARE(AllData::clampQ(in), clamped);
}

void TestModelConversions::clamps()
{
    // Values outside a range move to its nearer end, 20 to 20000 Hz or -18 to 18 dB, and values
    // inside pass unchanged, fractions included.
    QCOMPARE(AllData::clampHz(0), 20);
    QCOMPARE(AllData::clampHz(30000), 20000);
    QCOMPARE(AllData::clampHz(440), 440);
    QCOMPARE(AllData::clampDb(-20.5f), -18.0f);
    QCOMPARE(AllData::clampDb(18.5f), 18.0f);
    QCOMPARE(AllData::clampDb(-3.4f), -3.4f);
}

void TestModelConversions::hzToSlider_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("position");
    // The scale is made of straight pieces that grow coarser upwards: 1 Hz a step to 150, then 2
    // to 500, 3 to 1400, 4 to 4000 and 10 to 20000. So 503 Hz is 130 + 175 + 1 = 306, while 501
    // still falls on 305.
    QTest::newRow("20") << 20 << 0;
    QTest::newRow("150") << 150 << 130;
    QTest::newRow("151") << 151 << 130;
    QTest::newRow("152") << 152 << 131;
    QTest::newRow("500") << 500 << 305;
    QTest::newRow("501") << 501 << 305;
    QTest::newRow("503") << 503 << 306;
    QTest::newRow("1400") << 1400 << 605;
    QTest::newRow("4000") << 4000 << 1255;
    QTest::newRow("20000") << 20000 << 2855;
}

void TestModelConversions::hzToSlider()
{
    QFETCH(int, hz);
    QFETCH(int, position);
    QCOMPARE(AllData::hzToSlider(hz), position);
}

void TestModelConversions::frequencySliderRoundTrip()
{
    // Holds from position to frequency and back, but not the other way round: 151 Hz sits on
    // position 130, which gives 150 Hz.
    for (int x = 0; x <= 2855; ++x)
        QCOMPARE(AllData::hzToSlider(AllData::sliderToHz(x)), x);
    QCOMPARE(AllData::sliderToHz(2855), 20000);
    // Far outside the scale the result holds at the ends of the int range.
    QCOMPARE(AllData::sliderToHz(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    // Below the scale the 1 Hz piece simply goes on, so a position converts by adding 20. The
    // reverse subtracts 20, which would overflow at the smallest int and has to stop there.
    QCOMPARE(AllData::sliderToHz(std::numeric_limits<int>::min()), std::numeric_limits<int>::min() + 20);
    QCOMPARE(AllData::hzToSlider(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
    QCOMPARE(AllData::hzToSlider(std::numeric_limits<int>::max()),
             int((qint64(std::numeric_limits<int>::max()) - 4000) / 10 + 1255));
}

void TestModelConversions::sanitizeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // Digits, dots and minus signs stay and the rest goes, without checking that a number results:
    // 1.2.3 passes through whole, so the caller still has to handle a failed parse.
    QTest::newRow("unit") << "-12.5dB" << "-12.5";
    QTest::newRow("thousands") << "1,000 Hz" << "1000";
    QTest::newRow("two dots stay") << "1.2.3" << "1.2.3";
    // The first character is a full-width one, which Qt's Unicode digit test would accept. The
    // filter has to compare with the ASCII digits to drop it.
    QTest::newRow("wide digits dropped") << QString::fromUtf8("１2") << "2";
    QTest::newRow("empty") << "" << "";
}

void TestModelConversions::sanitizeNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(AllData::sanitizeNumber(text), kept);
}

void TestModelConversions::configRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The translations folder does not exist yet, so the first write has to create it. The second
    // write then has to keep the first key.
    const QString file = dir.filePath("translations/user.ini");
    QVERIFY(AllData::writeConfig(file, "language", "1"));
    QVERIFY(AllData::writeConfig(file, "SKIN", "0"));
    QString value;
    QVERIFY(AllData::readConfig(file, "language", value));
    QCOMPARE(value, QString("1"));
    QVERIFY(AllData::readConfig(file, "SKIN", value));
    QCOMPARE(value, QString("0"));

    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    // Looks at the raw bytes as well, because a reader and writer that agreed on a wrong section
    // or quoting would still pass the round trip.
    QVERIFY(text.contains("[config]"));
    QVERIFY(text.contains("language=1"));
}

void TestModelConversions::configMissingKey()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("user.ini");
    // The old content shows that the value is cleared. A true result therefore does not mean the
    // key was found; a missing file or key gives true and an empty text.
    QString value = "stale";
    QVERIFY(AllData::readConfig(file, "language", value));
    QVERIFY(value.isEmpty());
}

void TestModelConversions::configRejectsEmptyNames()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("user.ini");
    QString value = "stale";
    QVERIFY(!AllData::readConfig(QString(), "language", value));
    QVERIFY(value.isEmpty());
    QVERIFY(!AllData::readConfig(file, QString(), value));
    QVERIFY(!AllData::writeConfig(file, QString(), "1"));
    QVERIFY(!AllData::writeConfig(QString(), "language", "1"));
    // A rejected call must stop before touching the disk, so no empty settings file appears.
    QVERIFY(!QFile::exists(file));
}

void TestModelConversions::configReportsFailedWrite()
{
    QTemporaryDir dir;
    // A folder standing where the file should be cannot be written.
    const QString blocked = dir.filePath("user.ini");
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(!AllData::writeConfig(blocked, "language", "1"));
    // QSettings reads a file with a UTF-8 byte order mark as UTF-8, but
    // writes it back without the mark, so that it would read the value
    // beyond ASCII changed: the file stays as it is, the value with it.
    const QString marked = dir.filePath("marked.ini");
    const QByteArray text("\xef\xbb\xbf[config]\nSKIN=\xc3\xa9\nlanguage=0\n");
    QVERIFY(writeText(marked, text));
    QVERIFY(!AllData::writeConfig(marked, "language", "1"));
    QCOMPARE(readText(marked), text);
    QString value;
    QVERIFY(AllData::readConfig(marked, "SKIN", value));
    QCOMPARE(value, QString::fromUtf8("\xc3\xa9"));
    QVERIFY(AllData::readConfig(marked, "language", value));
    QCOMPARE(value, QString("0"));
    // The listing includes hidden names, so a temporary or lock file left by the failed writes
    // would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"marked.ini", "user.ini"}));
}

void TestModelConversions::iniHelperMatches()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("user.ini");
    // Written by one class and read by both, so the two must agree on file format and section.
    QVERIFY(IniHelper::writeConfig(file, "language", "0"));
    QString value;
    QVERIFY(AllData::readConfig(file, "language", value));
    QCOMPARE(value, QString("0"));
    QVERIFY(IniHelper::readConfig(file, "language", value));
    QCOMPARE(value, QString("0"));
    QVERIFY(!IniHelper::writeConfig(file, "", "0"));
}

// What a user finds after switching the language and back, whatever the
// file held: the language it had, then the one chosen, and every other key
// as QSettings read it before. QSettings' rewrite leaves out comments,
// lines it does not take and a byte order mark.
void TestModelConversions::configSwitchKeepsTheRest_data()
{
    QTest::addColumn<QByteArray>("text"); // null: no file
    QTest::addColumn<QString>("language"); // read before the switch
    QTest::addColumn<QString>("skin");
    // A null array means that no file is made, while the next row makes one of zero bytes. The
    // test tells them apart with isNull; isEmpty would merge the two cases.
    QTest::newRow("no file") << QByteArray() << "" << "";
    QTest::newRow("an empty file") << QByteArray("") << "" << "";
    QTest::newRow("plain") << QByteArray("[config]\nSKIN=0\nlanguage=1\n") << "1" << "0";
    QTest::newRow("blanks about the key and value")
        << QByteArray("[config]\n  language =  1 \t\nSKIN= 0\n") << "1" << "0";
    QTest::newRow("quoted") << QByteArray("[config]\nlanguage=\" 1 \"\nSKIN=\"a;b\"\n") << " 1 "
                            << "a;b";
    // An unquoted comma makes QSettings read a list, and a list of two entries has no single text
    // form, so the value reads as empty.
    QTest::newRow("a list") << QByteArray("[config]\nlanguage=1, 0\nSKIN=0\n") << "" << "0";
    QTest::newRow("escapes")
        << QByteArray("[config]\nlanguage=1\nSKIN=a\\tb\\x41\\101\\\"\\\\\\q\\x\n") << "1"
        << "a\tbAA\"\\";
    QTest::newRow("lines joined by a backslash")
        << QByteArray("[config]\nlanguage=1\\\n0\nSKIN=1\n") << "10" << "1";
    QTest::newRow("lines joined by a quote")
        << QByteArray("[config]\nlanguage=\"1\n0\"\nSKIN=1\n") << "1\n0" << "1";
    QTest::newRow("comments")
        << QByteArray("; mine\n[config] ; ours\n;language=0\nlanguage=1 ; English\nSKIN=0\n") << "1"
        << "0";
    QTest::newRow("CRLF") << QByteArray("[config]\r\nSKIN=0\r\nlanguage=1\r\n") << "1" << "0";
    QTest::newRow("CR") << QByteArray("[config]\rlanguage=1\rSKIN=0\r") << "1" << "0";
    QTest::newRow("no last line break") << QByteArray("[config]\nSKIN=0\nlanguage=1") << "1" << "0";
    QTest::newRow("the key twice") << QByteArray("[config]\nlanguage=0\nlanguage=1\n") << "1" << "";
    QTest::newRow("the section twice")
        << QByteArray("[config]\nlanguage=0\n[other]\nlanguage=5\n[config]\nlanguage=1\nSKIN=1\n")
        << "1" << "1";
    QTest::newRow("among other sections")
        << QByteArray("[aaa]\ny=2\n\n[config]\nlanguage=0\n\n[zzz]\nx=1\n") << "0" << "";
    // The keys' case counts, as in the platform's file names.
    QTest::newRow("other case") << QByteArray("[Config]\nLanguage=1\nskin=0\n") << "" << "";
    QTest::newRow("escaped names") << QByteArray("[%63onfig]\nlang%75age=1\nSK%49N=0\n") << "1"
                                   << "0";
    QTest::newRow("the general section")
        << QByteArray("[General]\nlanguage=0\nx=1\n[config]\nlanguage=1\n") << "1" << "";
    QTest::newRow("keys before the first section")
        << QByteArray("language=0\nSKIN=1\n[config]\nSKIN=0\n") << "" << "0";
    // A complete @Rect becomes a rectangle, which has no text form and reads as empty. With two
    // numbers missing it stays plain text. The @Size entry must survive the rewrite with its type.
    QTest::newRow("values of other types")
        << QByteArray("[config]\nlanguage=@Rect(1 2 3 4)\nSKIN=@Rect(1 2)\nx=@Size(1 2)\n") << ""
        << "@Rect(1 2)";
    QTest::newRow("Latin-1") << QByteArray("[config]\nlanguage=1\nSKIN=\xe9\n") << "1"
                             << QString::fromLatin1("\xe9");
    QTest::newRow("a quote left open at the end") << QByteArray("[config]\nSKIN=\"dark") << ""
                                                  << "dark";
    // The open quote swallows the following line, so language is part of the SKIN text and not a
    // key. The switch must add the key and keep that text, line breaks included.
    QTest::newRow("a quote left open over the key's line")
        << QByteArray("[config]\nSKIN=\"dark\nlanguage=1\n") << "" << "dark\nlanguage=1\n";
    // Unlike the marked file in configReportsFailedWrite, this one holds ASCII only. Losing the
    // mark changes no value, so the write must succeed.
    QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf[config]\nSKIN=0\nlanguage=1\n") << "1"
                                << "0";
    QTest::newRow("a line without '='") << QByteArray("[config]\nlanguage\nSKIN=0\n") << "" << "0";
    QTest::newRow("an unclosed section name") << QByteArray("[config\nlanguage=1\nSKIN=0\n") << "1"
                                              << "0";
    // The length of 5 is given because the text starts with a zero byte, where the plain
    // constructor would stop. The bracket is not at the start of its line, so SKIN still belongs
    // to config.
    QTest::newRow("bytes of no text")
        << QByteArray("[config]\nlanguage=1\n") + QByteArray("\0\xff[x\n", 5) + "SKIN=0\n" << "1"
        << "0";
}

void TestModelConversions::configSwitchKeepsTheRest()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, language);
    QFETCH(QString, skin);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("translations/user.ini"));
    const QString before = dir.filePath(QStringLiteral("before.ini"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("translations"))));
    if (!text.isNull())
        QVERIFY(writeText(path, text) && writeText(before, text));
    // The expectation comes from the untouched copy, so this test's own QSettings has not opened
    // the tested file before AllData does. Without a file the map starts empty.
    QVariantMap kept = qsettingsKeys(before);

    QString value = QStringLiteral("stale");
    QVERIFY(AllData::readConfig(path, QStringLiteral("language"), value));
    QCOMPARE(value, language);
    QVERIFY(AllData::readConfig(path, QStringLiteral("SKIN"), value));
    QCOMPARE(value, skin);
    // Two switches in a row also cover a write over a file that QSettings has already rewritten,
    // and for rows holding 0 or 1 one of them writes the value already there.
    for (const QString &chosen : {QStringLiteral("1"), QStringLiteral("0")}) {
        QVERIFY(AllData::writeConfig(path, QStringLiteral("language"), chosen));
        QVERIFY(AllData::readConfig(path, QStringLiteral("language"), value));
        QCOMPARE(value, chosen);
        QVERIFY(AllData::readConfig(path, QStringLiteral("SKIN"), value));
        QCOMPARE(value, skin);
        // Only this entry may differ from the start. Comparing whole maps catches keys that were
        // lost, added or changed.
        kept.insert(QStringLiteral("config/language"), chosen);
        QCOMPARE(qsettingsKeys(path), kept);
    }
    QCOMPARE(QDir(dir.filePath(QStringLiteral("translations")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{"user.ini"});
}

QTEST_APPLESS_MAIN(TestModelConversions)
#include "test_model_conversions.moc"

// The file layer and the settings on top of it, against what can stand
// where a file is expected, and on a full disk.

#include "FileTargets.h"
#include "IniHelper.h"
#include "PlainFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QByteArray kOld = QByteArrayLiteral("[config]\nlanguage=1\n");
const QByteArray kNew(276, '\x5a');

// TMPDIR, where Qt makes its temporary files, elsewhere while it lives.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &folder)
        : had(qEnvironmentVariableIsSet("TMPDIR")), old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolder()
    {
        if (had)
            qputenv("TMPDIR", old);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

private:
    bool had;
    QByteArray old;
};

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                  | QDir::System);
}

} // namespace

class TestModelFiles : public QObject
{
    Q_OBJECT

private slots:
    void targets_data();
    void targets();
    void fullDisk_data();
    void fullDisk();
    void settingsWhateverTheFolders_data();
    void settingsWhateverTheFolders();
    void settingsOverTheSizeLimit_data();
    void settingsOverTheSizeLimit();
    void settingsWithLittleRoom_data();
    void settingsWithLittleRoom();
    void settingsSwitchedBackAndForth();
};

void TestModelFiles::targets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("works");
    const QStringList operations{"read file", "write file", "read setting", "write setting"};
    for (const QString &op : operations) {
        for (const char *kind : {"regular", "link to regular"})
            QTest::addRow("%s: %s", kind, qPrintable(op)) << kind << op << true;
        // A new name is written; reading it finds nothing.
        QTest::addRow("missing: %s", qPrintable(op))
            << "missing" << op << op.startsWith(QLatin1String("write"));
        for (const char *kind : {"fifo", "device", "directory", "link to fifo", "link to device",
                                 "link to directory", "link loop"})
            QTest::addRow("%s: %s", kind, qPrintable(op)) << kind << op << false;
    }
}

void TestModelFiles::targets()
{
    QFETCH(QString, kind);
    QFETCH(QString, operation);
    QFETCH(bool, works);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.ini"));
    const QString target = path + QStringLiteral(".target");
    REQUIRE_TARGET_FIXTURE(kind, dir.path());
    QVERIFY2(FileTargets::make(kind, path, kOld), "the target could not be made");
    const QByteArray pathBefore = FileTargets::describe(path);
    const QByteArray targetBefore = FileTargets::describe(target);

    bool result = false;
    QByteArray bytes = "untouched";
    QString value = QStringLiteral("stale");
    FileTargets::PipeWatchdog watchdog({path, target});
    if (operation == QLatin1String("read file"))
        result = PlainFile::read(path, 1024, bytes);
    else if (operation == QLatin1String("write file"))
        result = PlainFile::write(path, kNew);
    else if (operation == QLatin1String("read setting"))
        result = IniHelper::readConfig(path, QStringLiteral("language"), value);
    else
        result = IniHelper::writeConfig(path, QStringLiteral("language"), QStringLiteral("0"));
    QVERIFY2(watchdog.stop(), "the call waited on what stands at the path");

    const bool writes = operation.startsWith(QLatin1String("write"));
    if (operation == QLatin1String("read file")) {
        QCOMPARE(result, works);
        QCOMPARE(bytes, works ? kOld : QByteArray("untouched"));
    } else if (operation == QLatin1String("read setting")) {
        // Whatever cannot be read reads as a file without the key.
        QVERIFY(result);
        QCOMPARE(value, works ? QStringLiteral("1") : QString());
    } else {
        QCOMPARE(result, works);
    }
    if (writes && works) {
        QString back;
        QVERIFY(IniHelper::readConfig(path, QStringLiteral("language"), back));
        QByteArray written;
        QVERIFY(PlainFile::read(path, 1024, written));
        if (operation == QLatin1String("write file"))
            QCOMPARE(written, kNew);
        else
            QCOMPARE(back, QStringLiteral("0"));
        // Written through a symlink, the link stays and its file changes.
        if (kind.startsWith(QLatin1String("link")))
            QCOMPARE(FileTargets::describe(path), pathBefore);
    } else {
        QCOMPARE(FileTargets::describe(path), pathBefore);
        QCOMPARE(FileTargets::describe(target), targetBefore);
    }
    // Nothing of a write is left beside the file.
    QStringList left = entries(dir.path());
    left.removeAll(QStringLiteral("user.ini"));
    left.removeAll(QStringLiteral("user.ini.target"));
    QCOMPARE(left, QStringList());
}

void TestModelFiles::fullDisk_data()
{
    QTest::addColumn<bool>("setting");
    QTest::newRow("a file") << false;
    QTest::newRow("the settings") << true;
}

void TestModelFiles::fullDisk()
{
    QFETCH(bool, setting);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("small"));
    FileTargets::SmallFilesystem disk(folder, 64 * 1024);
    if (!disk.isMounted())
        FIXTURE_REFUSED(disk.error());
    const QString path = QDir(folder).filePath(QStringLiteral("user.ini"));
    QVERIFY(FileTargets::writeBytes(path, kOld));
    QVERIFY(disk.fill());

    const bool written = setting
                             ? IniHelper::writeConfig(path, QStringLiteral("language"), QStringLiteral("0"))
                             : PlainFile::write(path, kNew);
    QVERIFY(!written);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), kOld);
    QCOMPARE(entries(folder), (QStringList{".filler", "user.ini"}));
}

// The settings file is read and switched whatever the temporary folder is
// (full, with two pages free, read-only, missing), and a switch in a folder
// that cannot be written fails and leaves the file as it was.
void TestModelFiles::settingsWhateverTheFolders_data()
{
    QTest::addColumn<QString>("temporary");
    QTest::addColumn<bool>("readOnlySettings");
    QTest::newRow("full temporary folder") << "full" << false;
    QTest::newRow("8 KiB free in the temporary folder") << "8 KiB free" << false;
    QTest::newRow("read-only temporary folder") << "read-only" << false;
    QTest::newRow("missing temporary folder") << "missing" << false;
    QTest::newRow("read-only settings folder") << "as it is" << true;
}

void TestModelFiles::settingsWhateverTheFolders()
{
    QFETCH(QString, temporary);
    QFETCH(bool, readOnlySettings);
    const QByteArray before = QByteArrayLiteral("[config]\nSKIN=1\nlanguage=1\n");
    QTemporaryDir dir;
    const QString settingsFolder = dir.filePath(QStringLiteral("settings"));
    const QString path = settingsFolder + QStringLiteral("/user.ini");
    const QString temp = dir.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(settingsFolder));

    std::unique_ptr<FileTargets::SmallFilesystem> disk;
    if (readOnlySettings)
        disk = std::make_unique<FileTargets::SmallFilesystem>(settingsFolder, 64 * 1024);
    else if (temporary != QLatin1String("missing"))
        disk = std::make_unique<FileTargets::SmallFilesystem>(
            temp, temporary == QLatin1String("8 KiB free") ? 8 * 1024 : 64 * 1024);
    if (disk && !disk->isMounted())
        FIXTURE_REFUSED(disk->error());
    QVERIFY(FileTargets::writeBytes(path, before));
    if (temporary == QLatin1String("full"))
        QVERIFY(disk->fill());
    if (readOnlySettings || temporary == QLatin1String("read-only"))
        QVERIFY(disk->makeReadOnly());

    QString language;
    QString skin;
    bool written = false;
    {
        const TemporaryFolder swap(readOnlySettings ? QDir::tempPath() : temp);
        QVERIFY(IniHelper::readConfig(path, QStringLiteral("language"), language));
        QVERIFY(IniHelper::readConfig(path, QStringLiteral("SKIN"), skin));
        written = IniHelper::writeConfig(path, QStringLiteral("language"), QStringLiteral("0"));
    }
    QCOMPARE(language, QStringLiteral("1"));
    QCOMPARE(skin, QStringLiteral("1"));
    QCOMPARE(written, !readOnlySettings);
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Both keys, the new value or the old one, never fewer.
    QCOMPARE(after.readAll(),
             written ? QByteArrayLiteral("[config]\nSKIN=1\nlanguage=0\n") : before);
    // Nothing of the reads and the write is left anywhere.
    QCOMPARE(entries(settingsFolder), QStringList{"user.ini"});
    if (temporary == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(temp));
    else if (!readOnlySettings)
        QCOMPARE(entries(temp), temporary == QLatin1String("full") ? QStringList{".filler"}
                                                                   : QStringList());
}

// A file over the size limit is not the program's: it reads as one without
// the keys and is never rewritten.
void TestModelFiles::settingsOverTheSizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("at the size limit") << IniHelper::MaxFileSize << true;
    QTest::newRow("a byte over the size limit") << IniHelper::MaxFileSize + 1 << false;
}

void TestModelFiles::settingsOverTheSizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, taken);
    const QByteArray keys("[config]\nSKIN=1\nlanguage=1\n");
    // The keys, then a comment up to the size.
    const QByteArray text = keys + ';' + QByteArray(int(size - keys.size() - 2), 'x') + '\n';
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.ini"));
    QVERIFY(FileTargets::writeBytes(path, text));
    QString language;
    QVERIFY(IniHelper::readConfig(path, QStringLiteral("language"), language));
    QCOMPARE(language, taken ? QStringLiteral("1") : QString());
    QCOMPARE(IniHelper::writeConfig(path, QStringLiteral("language"), QStringLiteral("0")), taken);
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Rewritten by QSettings, which leaves the comment out.
    QCOMPARE(after.readAll(), taken ? QByteArray("[config]\nSKIN=1\nlanguage=0\n") : text);
    QCOMPARE(entries(dir.path()), QStringList{"user.ini"});
}

// With room for some of the files a switch makes but not all, the switch
// is made whole or not at all: QSettings' own save reports no error when
// its flush fails, and leaves an empty copy.
void TestModelFiles::settingsWithLittleRoom_data()
{
    QTest::addColumn<int>("pages");
    for (int pages = 0; pages <= 6; ++pages)
        QTest::addRow("%d pages free", pages) << pages;
}

void TestModelFiles::settingsWithLittleRoom()
{
    QFETCH(int, pages);
    const QByteArray before = QByteArrayLiteral("[config]\nSKIN=1\nlanguage=1\n");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("small"));
    FileTargets::SmallFilesystem disk(folder, 64 * 1024);
    if (!disk.isMounted())
        FIXTURE_REFUSED(disk.error());
    const QString path = QDir(folder).filePath(QStringLiteral("user.ini"));
    QVERIFY(FileTargets::writeBytes(path, before));
    QVERIFY(disk.fill());
    QFile filler(QDir(folder).filePath(QStringLiteral(".filler")));
    QVERIFY(filler.resize(filler.size() - pages * 4096));

    const bool written =
        IniHelper::writeConfig(path, QStringLiteral("language"), QStringLiteral("0"));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(),
             written ? QByteArrayLiteral("[config]\nSKIN=1\nlanguage=0\n") : before);
    QString language;
    QVERIFY(IniHelper::readConfig(path, QStringLiteral("language"), language));
    QCOMPARE(language, written ? QStringLiteral("0") : QStringLiteral("1"));
    // Enough room for every file of the switch at once.
    if (pages >= 5)
        QVERIFY(written);
    QCOMPARE(entries(folder), (QStringList{".filler", "user.ini"}));
}

// Switched back and forth faster than the clock of the small filesystem
// ticks, the settings read back what was written last each time, though
// the file keeps its size.
void TestModelFiles::settingsSwitchedBackAndForth()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("small"));
    FileTargets::SmallFilesystem disk(folder, 64 * 1024);
    if (!disk.isMounted())
        FIXTURE_REFUSED(disk.error());
    const QString path = QDir(folder).filePath(QStringLiteral("user.ini"));
    for (int i = 0; i < 200; ++i) {
        const QString chosen = QString::number(i % 2);
        QVERIFY(IniHelper::writeConfig(path, QStringLiteral("language"), chosen));
        QString back;
        QVERIFY(IniHelper::readConfig(path, QStringLiteral("language"), back));
        QVERIFY2(back == chosen,
                 qPrintable(QStringLiteral("switch %1 read back %2").arg(i).arg(back)));
    }
}

QTEST_APPLESS_MAIN(TestModelFiles)
#include "test_model_files.moc"

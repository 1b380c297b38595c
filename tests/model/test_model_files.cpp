// The file layer and the settings on top of it, against what can stand
// where a file is expected, and on a full disk.

#include "FileTargets.h"
#include "IniHelper.h"
#include "PlainFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kOld = QByteArrayLiteral("[config]\nlanguage=1\n");
const QByteArray kNew(276, '\x5a');

} // namespace

class TestModelFiles : public QObject
{
    Q_OBJECT

private slots:
    void targets_data();
    void targets();
    void fullDisk_data();
    void fullDisk();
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
    if (!FileTargets::make(kind, path, kOld)) {
        if (kind.contains(QLatin1String("device")) && geteuid() != 0)
            QSKIP("only root makes device nodes");
        QFAIL("the target could not be made");
    }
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
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.removeAll(QStringLiteral("user.ini"));
    left.removeAll(QStringLiteral("user.ini.target"));
    QCOMPARE(left, QStringList());
}

void TestModelFiles::fullDisk_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("fullTemp");
    QTest::newRow("a file") << false << false;
    QTest::newRow("the settings") << true << false;
    // The settings' working copy cannot be written: QSettings says so, and
    // nothing reaches the settings file.
    QTest::newRow("the settings, a full temporary folder") << true << true;
}

void TestModelFiles::fullDisk()
{
    QFETCH(bool, setting);
    QFETCH(bool, fullTemp);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("small"));
    FileTargets::SmallFilesystem disk(folder, 64 * 1024);
    if (!disk.isMounted()) {
        if (geteuid() != 0)
            QSKIP("only root mounts a small filesystem");
        QFAIL(qPrintable(disk.error()));
    }
    // With the temporary folder full, the settings file itself lies on a
    // disk with room, and there is none yet.
    const QString path = fullTemp ? dir.filePath(QStringLiteral("user.ini"))
                                  : QDir(folder).filePath(QStringLiteral("user.ini"));
    if (!fullTemp)
        QVERIFY(FileTargets::writeBytes(path, kOld));
    QVERIFY(disk.fill());
    const QByteArray oldTemp = qgetenv("TMPDIR");
    if (fullTemp)
        qputenv("TMPDIR", QFile::encodeName(folder));

    const bool written = setting
                             ? IniHelper::writeConfig(path, QStringLiteral("language"), QStringLiteral("0"))
                             : PlainFile::write(path, kNew);
    if (fullTemp)
        qputenv("TMPDIR", oldTemp);
    QVERIFY(!written);
    if (fullTemp) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), kOld);
    }
    QStringList left{".filler"};
    if (!fullTemp)
        left << "user.ini";
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), left);
}

QTEST_APPLESS_MAIN(TestModelFiles)
#include "test_model_files.moc"

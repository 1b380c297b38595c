// The kept port list: asked for again exactly when what it depends on moved,
// on stand-in folders for the system's tty devices, nodes and udev records.
#include <QtTest>

#include "PortList.h"
#include "PortListCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Creates an empty file, or empties one that is there, and closes it when f leaves scope. A new
// name also moves the folder's own modification time to now, which is why callers that need a
// settled folder set its time afterwards.
bool makeFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// A folder's times set to a given second, as a change in it would move them
// (the clock of a file system may not tick between two quick changes).
bool setFolderTime(const QString &path, int second)
{
    // Access and modification time both get the whole second with zero nanoseconds, so two calls
    // with the same second leave identical times.
    const struct timespec times[2] = {{second, 0}, {second, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class TestPortList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keptWhileNothingMoves();
    void askedAgainWhenSomethingMoved_data();
    void askedAgainWhenSomethingMoved();
    void askedAgainAfterAMoveWhileAsked();
    void askedEveryTimeWhileAFolderIsFresh();
    void alwaysAskedWithoutTheTtyFolder();
    void systemListTwice();

private:
    // The count goes up before the name is built, so the first answer is ttyUSB1 and the second
    // ttyUSB2, whatever files the tty folder holds.
    QList<PortEntry> answer() { ++asked; return {{QStringLiteral("ttyUSB%1").arg(asked), QStringLiteral("USB-SERIAL CH340")}}; }
    PortListCache::Places places() const
    {
        // The first path becomes ttyClass, the folder the cache cannot do without; the others may
        // be missing, as the "database" case shows. Only paths are built here, so a folder may be
        // made or removed later.
        return {root->filePath(QStringLiteral("tty")),
                {root->filePath(QStringLiteral("dev")), root->filePath(QStringLiteral("udev"))}};
    }

    std::unique_ptr<QTemporaryDir> root;
    int asked = 0;
};

void TestPortList::init()
{
    // Assigning the new folder destroys the previous one, which removes its files from disk.
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    QDir dir(root->path());
    for (const char *folder : {"tty", "dev", "udev"})
        QVERIFY(dir.mkdir(QLatin1String(folder)));
    QVERIFY(makeFile(root->filePath(QStringLiteral("tty/ttyS0"))));
    QVERIFY(makeFile(root->filePath(QStringLiteral("tty/ttyUSB0"))));
    // mkdir has just given these folders the current time, and a folder that fresh keeps the cache
    // from holding anything. Second 1000 lies far in the past, so they count as settled. The tty
    // folder keeps its current time.
    for (const char *folder : {"dev", "udev"})
        QVERIFY(setFolderTime(root->filePath(QLatin1String(folder)), 1000));
    asked = 0;
}

void TestPortList::keptWhileNothingMoves()
{
    PortListCache cache(places(), [this] { return answer(); });
    const QList<PortEntry> first = cache.ports();
    // A second question would return ttyUSB2 here. Since value(0) gives a default entry for an
    // empty list, two empty lists would also compare equal; the size check below rules that out.
    QCOMPARE(cache.ports().value(0).name, first.value(0).name);
    QCOMPARE(cache.ports().size(), 1);
    QCOMPARE(asked, 1);
}

void TestPortList::askedAgainWhenSomethingMoved_data()
{
    // The text selects the branch that makes the change, so a new row needs a matching branch in
    // the test.
    QTest::addColumn<QString>("change");
    QTest::newRow("a device appears") << "appear";
    QTest::newRow("a device goes") << "go";
    QTest::newRow("a device comes back under its name") << "replace";
    QTest::newRow("a node made") << "node";
    QTest::newRow("udev records a device") << "record";
    QTest::newRow("udev's database appears") << "database";
}

void TestPortList::askedAgainWhenSomethingMoved()
{
    QFETCH(QString, change);
    const QString tty = root->filePath(QStringLiteral("tty"));
    // The folder has to be gone before the first question, so that its appearance is the change
    // under test.
    if (change == QLatin1String("database"))
        QVERIFY(QDir(root->filePath(QStringLiteral("udev"))).removeRecursively());
    PortListCache cache(places(), [this] { return answer(); });
    QCOMPARE(cache.ports().value(0).name, QStringLiteral("ttyUSB1"));

    if (change == QLatin1String("appear")) {
        QVERIFY(makeFile(tty + QStringLiteral("/ttyUSB1")));
    } else if (change == QLatin1String("go")) {
        QVERIFY(QFile::remove(tty + QStringLiteral("/ttyUSB0")));
    } else if (change == QLatin1String("replace")) {
        // Made before the old one goes, so it cannot get the old one's node.
        QVERIFY(makeFile(tty + QStringLiteral("/new")));
        // The names in the folder end up as they were, ttyS0 and ttyUSB0; only the file behind
        // ttyUSB0 differs, so comparing names would miss it. The C call is used because
        // QFile::rename refuses to replace an existing file.
        QVERIFY(::rename(QFile::encodeName(tty + QStringLiteral("/new")).constData(),
                         QFile::encodeName(tty + QStringLiteral("/ttyUSB0")).constData())
                == 0);
    } else if (change == QLatin1String("node")) {
        QVERIFY(makeFile(root->filePath(QStringLiteral("dev/ttyUSB1"))));
        // Making the file moved the folder's time to now, which would count as fresh and make the
        // cache ask every time. Second 2000 differs from the 1000 set in init() and is still old,
        // so the list is asked for once more and then kept.
        QVERIFY(setFolderTime(root->filePath(QStringLiteral("dev")), 2000));
    } else if (change == QLatin1String("record")) {
        // Nothing in the folder changes but its time, so the move from 1000 to 2000 alone has to
        // trigger the question.
        QVERIFY(setFolderTime(root->filePath(QStringLiteral("udev")), 2000));
    } else if (change == QLatin1String("database")) {
        QVERIFY(QDir(root->path()).mkdir(QStringLiteral("udev")));
        QVERIFY(setFolderTime(root->filePath(QStringLiteral("udev")), 2000));
    }
    QCOMPARE(cache.ports().value(0).name, QStringLiteral("ttyUSB2"));
    QCOMPARE(asked, 2);
    // The new list must be kept in its turn: a cache that went on asking after a change would
    // return ttyUSB3 here.
    QCOMPARE(cache.ports().value(0).name, QStringLiteral("ttyUSB2"));
    QCOMPARE(asked, 2);
}

void TestPortList::askedAgainAfterAMoveWhileAsked()
{
    const QString tty = root->filePath(QStringLiteral("tty"));
    // The folder changes during the first question only, so the first answer may predate the new
    // device. If the cache noted the folders' state after asking, it would take that answer as
    // current and the count would stay at 1.
    PortListCache cache(places(), [&] {
        if (asked == 0)
            makeFile(tty + QStringLiteral("/ttyACM0")); // plugged in meanwhile
        return answer();
    });
    cache.ports();
    cache.ports();
    QCOMPARE(asked, 2);
    cache.ports();
    QCOMPARE(asked, 2);
}

// A folder changed in the current tick of its clock may change again within
// it, leaving its times as they were read: nothing is kept until it settles.
void TestPortList::askedEveryTimeWhileAFolderIsFresh()
{
    const QString udev = root->filePath(QStringLiteral("udev"));
    // The present second stands for a change that has only just happened. An empty stamp is how
    // the cache says that its folders cannot vouch for a kept list.
    QVERIFY(setFolderTime(udev, int(QDateTime::currentSecsSinceEpoch())));
    PortListCache cache(places(), [this] { return answer(); });
    QVERIFY(cache.stamp().isEmpty());
    cache.ports();
    cache.ports();
    QCOMPARE(asked, 2);

    QVERIFY(setFolderTime(udev, 3000));
    QVERIFY(!cache.stamp().isEmpty());
    cache.ports();
    cache.ports();
    // Two questions came from the fresh folder. The first call after it settles asks again, as
    // nothing was kept before, and the second uses that list: 2 + 1 = 3.
    QCOMPARE(asked, 3);
}

void TestPortList::alwaysAskedWithoutTheTtyFolder()
{
    PortListCache::Places none = places();
    // The other two folders exist and are settled, so the missing tty folder alone makes the stamp
    // empty.
    none.ttyClass = root->filePath(QStringLiteral("missing"));
    PortListCache cache(none, [this] { return answer(); });
    QVERIFY(cache.stamp().isEmpty());
    for (int i = 1; i <= 3; ++i) {
        cache.ports();
        QCOMPARE(asked, i);
    }
    PortListCache elsewhere(PortListCache::Places(), [this] { return answer(); });
    elsewhere.ports();
    elsewhere.ports();
    // Both caches raise the same counter: three calls on the first and two on this one, which has
    // no places at all, make 5.
    QCOMPARE(asked, 5);
}

void TestPortList::systemListTwice()
{
    const QList<PortEntry> first = systemPortList();
    const QList<PortEntry> second = systemPortList();
    // A mismatch ends the test here, so second[i] stays within range below. A machine without
    // ports gives two empty lists and passes. A device plugged in between the two calls would fail
    // the test.
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(second[i].name, first[i].name);
        QCOMPARE(second[i].description, first[i].description);
    }
}

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_port_list.moc"

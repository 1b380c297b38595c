// Whatever the user does and whatever the line does: once the line is quiet,
// the device holds what the program shows; every preset slot reported
// "保存完成!" holds the settings the program had when the store was carried
// out, on every device plugged in, unless the "连接超时" of that store's
// connection told of a loss; no port hears a frame before its handshake;
// every connection that ends otherwise than by the user's hand ends with
// exactly one "连接超时", and one the user ended with none, unless the
// adapter was pulled on its way out: then one when work was still queued,
// none when nothing but the notice was owed, and either when only the
// message on the line was work, whose answer may have come before the pull,
// or when it was pulled before the way out and noticed only on it;
// what the window shows of the lock and the current preset (lock items,
// lock button, pages and menus enabled, preset marks) and of the volumes
// is what the block, and so the device, holds: at the end, and once each
// way out of 断开 has ended, unless it told of a loss, its adapter was
// pulled or the user edited on it.
// Seeded random sequences against emulated devices on pseudo-terminals,
// each ending connected, with a few more steps on the line and two reads
// close together before the checks, locks and unlocks clicked while reads
// are on their way and, before the end, 断开 too; a failing seed prints
// which check failed and what it did.
//
// PANEL_SOAK_SEEDS="a b c" runs other seeds, PANEL_SOAK_STEPS longer ones.

#include "DeviceShell.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QToolButton>

#include "Chartview.h"
#include "DSlider.h"
#include "SwitchButton.h"

#include <cstdio>
#include <map>
#include <optional>

namespace {

const QList<quint32> kSeeds = {3, 11, 17, 23, 42, 57, 64, 71, 88, 95, 101, 123};
constexpr int kSteps = 24;
constexpr int kPresetByte = 275; // of the body
constexpr int kLockByte = 273;
constexpr int kVolumesByte = 263; // the nine master, power-on and maximum volumes
// Steps once connected at the end, on the same line, before the checks.
constexpr int kFinalSteps = 8;

// The line's faults of one sequence.
struct Faults
{
    int delayMs = 0;    // every answer this late (up to 900 ms)
    bool losses = false; // now and then a frame lost on the line
    bool twice = false;  // every answer written twice
    bool repeatLater = false; // every answer written again 500-900 ms later
    quint32 repeatSeed = 0;
    bool noise = false;  // unasked garbage on the line
    bool pulls = false;  // the adapter pulled, and another plugged in
    int spare = 0;       // a silent second adapter: 0 none, 1 listed after, 2 before
    bool pushWhole = false; // a pushed file taken whole, its volumes too
};

QString describe(const Faults &f)
{
    QStringList parts{QStringLiteral("delay %1 ms").arg(f.delayMs)};
    if (f.losses)
        parts << QStringLiteral("losses");
    if (f.twice)
        parts << QStringLiteral("answers twice");
    if (f.repeatLater)
        parts << QStringLiteral("answers again 500-900 ms later (seed %1)").arg(f.repeatSeed);
    if (f.noise)
        parts << QStringLiteral("noise");
    if (f.pulls)
        parts << QStringLiteral("pulled adapters");
    if (f.spare)
        parts << (f.spare == 1 ? QStringLiteral("a silent adapter after")
                               : QStringLiteral("a silent adapter before"));
    if (f.pushWhole)
        parts << QStringLiteral("pushes taken whole");
    return parts.join(QStringLiteral(", "));
}

bool isHandshake(const QByteArray &frame)
{
    return frame == AllData::buildFrame(6, 1, 127, -1).frame;
}

// What the user did and was shown, rather than the notice or a heartbeat.
bool isWork(const QByteArray &frame)
{
    return frame != AllData::buildFrame(6, 1, 0, -1).frame
           && frame != AllData::buildFrame(250, -1, -1, -1).frame;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

    QRandomGenerator rng;
    std::unique_ptr<ShellFixture> f;
    Faults faults;
    std::vector<std::unique_ptr<DeviceEmulator>> devices; // every one used, pulled ones too
    DeviceEmulator *device = nullptr;                     // the one plugged in
    DeviceEmulator *spare = nullptr;
    struct Saved
    {
        QByteArray body; // the settings when the store was carried out
        int connection;  // the number of the connection it was carried out in
    };
    // Device -> slot -> what was reported saved there last.
    std::map<const DeviceEmulator *, std::map<int, Saved>> saved;
    QStringList savedFiles;
    int volumeEdits = 0;
    int mastersLowered = 0; // by a maximum set below them
    int filesLoaded = 0;
    int filesLoadedOther = 0; // with another lock byte or preset number than the panel's
    QStringList log;
    QElapsedTimer clock;
    int pulledWhileHeld = 0;
    // Connections ended otherwise than by the user's hand: each is owed one
    // "连接超时".
    int endsNotTheUsers = 0;
    // Adapters pulled on the way out: with work queued behind the message
    // on the line, which the device never heard (owed one "连接超时"); with
    // only that message as work, whose answer may have come in before the
    // pull (owed none or one). With nothing but the notice, none.
    int wayOutPulls = 0;
    int wayOutPullsOwing = 0;
    int wayOutPullsUncertain = 0;
    bool pulledOnThisWayOut = false;
    int wayOutPullFrom = -1;
    // The connection whose adapter was pulled last while it held it, before
    // any way out.
    int pulledHeldIn = 0;
    int stepNo = 0;
    // Connections are numbered from 1 as they start; those told lost.
    int connectionNo = 0;
    QSet<int> toldLost;
    bool userDisconnecting = false;
    DeviceConnection::State lastStage = DeviceConnection::State::Disconnected;
    bool finalPhase = false;
    // Factory-reset questions still to be answered Yes, by readsCloseTogether.
    int resetsToConfirm = 0;
    // The user changed the block on the current way out (an edit, a lock),
    // which then no longer reaches the device.
    bool touchedWayOut = false;
    // What differed as the last way out ended, and its connection: checked
    // at the next step, once its "连接超时" (if any) has been shown.
    struct WayOutCheck
    {
        int connection = 0;
        QString difference;
    };
    std::optional<WayOutCheck> wayOutCheck;
    int wayOutsChecked = 0;

    void note(const QString &what)
    {
        log << QStringLiteral("%1 ms  %2").arg(clock.elapsed(), 6).arg(what);
    }

    QString story() const
    {
        return QStringLiteral("\n  ") + log.join(QStringLiteral("\n  "));
    }

    int below(int n) { return int(rng.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }

    DeviceConnection::State stage() const { return f->a().connection()->state(); }

    void listPorts()
    {
        QList<PortEntry> list;
        const PortEntry spareEntry{spare ? spare->slavePath() : QString(),
                                   QStringLiteral("USB-SERIAL CH340")};
        if (spare && faults.spare == 2)
            list << spareEntry;
        list << PortEntry{device->slavePath(), QStringLiteral("USB-SERIAL CH340")};
        if (spare && faults.spare == 1)
            list << spareEntry;
        setPortListFunc([list] { return list; });
    }

    DeviceEmulator *plugIn()
    {
        devices.push_back(std::make_unique<DeviceEmulator>());
        DeviceEmulator *d = devices.back().get();
        if (!d->open())
            qFatal("no pseudo-terminal: %s", qPrintable(d->errorString()));
        // Each device repeats at times of its own.
        lineFaults(d, faults.repeatSeed + quint32(devices.size()));
        // Some slots were stored while the device was locked.
        for (int n = 1; n <= 8; ++n) {
            if (chance(20)) {
                QByteArray slot = d->presetSlot(n);
                slot[kLockByte] = char(1);
                d->setPresetSlot(n, slot);
            }
        }
        return d;
    }

    // ---- what the user does ----

    void edit()
    {
        HomeWindow *home = f->a().homeWindow();
        auto *tabs = home->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        tabs->setCurrentIndex(below(tabs->count()));
        QList<QWidget *> controls;
        for (QAbstractSlider *s : home->findChildren<QAbstractSlider *>())
            controls << s;
        for (QLineEdit *e : home->findChildren<QLineEdit *>())
            controls << e;
        for (QToolButton *b : home->findChildren<QToolButton *>())
            controls << b;
        for (QComboBox *c : home->findChildren<QComboBox *>())
            controls << c;
        for (SwitchButton *b : home->findChildren<SwitchButton *>())
            controls << b;
        for (Chartview *c : home->findChildren<Chartview *>())
            controls << c;
        QList<QWidget *> usable;
        for (QWidget *w : controls) {
            if (w->isVisible() && w->isEnabled())
                usable << w;
        }
        if (usable.isEmpty()) {
            note(QStringLiteral("edit: nothing to edit (locked)"));
            return;
        }
        QWidget *w = usable.at(below(usable.size()));
        const QString where = tabs->tabText(tabs->currentIndex()) + QLatin1Char('/') + w->objectName();
        touchWayOut();
        if (auto *s = qobject_cast<QAbstractSlider *>(w)) {
            const int value = s->minimum() + below(s->maximum() - s->minimum() + 1);
            note(QStringLiteral("edit %1 := %2").arg(where).arg(value));
            s->setValue(value);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            const QString text = QString::number(below(25000) / (chance(50) ? 1.0 : 100.0));
            note(QStringLiteral("type %1 into %2").arg(text, where));
            typeInto(e, text);
        } else if (auto *b = qobject_cast<QToolButton *>(w)) {
            note(QStringLiteral("click %1").arg(where));
            b->click();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            const int index = below(c->count());
            note(QStringLiteral("choose %1 in %2").arg(index).arg(where));
            c->setCurrentIndex(index);
        } else if (auto *b = qobject_cast<SwitchButton *>(w)) {
            note(QStringLiteral("switch %1").arg(where));
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto *c = qobject_cast<Chartview *>(w)) {
            dragOnChart(c, where);
        }
    }

    // A press on a band's handle (or anywhere), a few moves with the button
    // held, the release.
    void dragOnChart(Chartview *chart, const QString &where)
    {
        const EqCurveParams curve = chart->getParams();
        QPoint from(below(chart->width()), below(chart->height()));
        if (curve.bandCount > 0 && chance(70)) {
            const int band = below(curve.bandCount);
            from = chart->pointAt(curve.freq[band], curve.gain[band]).toPoint();
        }
        const Qt::MouseButton button = chance(75) ? Qt::LeftButton : Qt::RightButton;
        QPoint to = from;
        QTest::mousePress(chart, button, Qt::NoModifier, from);
        for (int i = 1 + below(3); i > 0; --i) {
            to = QPoint(below(chart->width()), below(chart->height()));
            QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::NoButton, button,
                             Qt::NoModifier);
            QApplication::sendEvent(chart, &move);
        }
        QTest::mouseRelease(chart, button, Qt::NoModifier, to);
        note(QStringLiteral("%1 drag on %2 from (%3, %4) to (%5, %6), selected %7")
                 .arg(button == Qt::LeftButton ? "left" : "right", where)
                 .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())
                 .arg(chart->selectedIndex()));
    }

    // The volume page, opened from its menu item as a user opens it, and one
    // of its six sliders or fields edited: maxima raised and lowered across
    // the master and power-on volumes.
    void volumePage()
    {
        SystemWindows *page = f->a().systemWindows();
        if (!page->isVisible() || chance(20)) {
            if (!f->a().volumeAction()->isEnabled()) {
                note(QStringLiteral("volume page: 音量设置 disabled (locked)"));
                return;
            }
            note(QStringLiteral("open 音量设置"));
            f->a().volumeAction()->trigger();
        }
        if (!page->isVisible() || !page->isEnabled()) {
            note(QStringLiteral("volume page: nothing to edit (locked)"));
            return;
        }
        ++volumeEdits;
        touchWayOut();
        const int row = below(6);
        const QString name = page->numToSlider(row)->objectName();
        // Now and then the master volume first, on the home page, which the
        // maximum can then cross.
        if (row < 3 && chance(40)) {
            auto *strip = f->a().homeWindow()->findChild<QWidget *>(QStringLiteral("widget_vol"));
            const QString names[] = {"Slider_MusVol", "Slider_MicVol", "Slider_EffVol"};
            auto *slider = strip->findChild<QSlider *>(names[row]);
            const int level = below(81);
            note(QStringLiteral("edit home/%1 := %2").arg(names[row]).arg(level));
            slider->setValue(level);
        }
        // Mostly near a volume it may cross: a maximum near the master or
        // power-on volume, a power-on volume near the maximum.
        const ChannelParam &rec = AllData::params.channels[row % 3];
        const int near = row >= 3 ? rec.maxVolume : chance(70) ? rec.volume : rec.powerOnVolume;
        const int value = chance(70) ? qBound(0, near + below(21) - 10, 80) : below(81);
        const int master = rec.volume;
        if (chance(50)) {
            note(QStringLiteral("volume page %1 := %2").arg(name).arg(value));
            page->numToSlider(row)->setValue(value);
        } else {
            const QString text = QString::number(chance(90) ? value : below(1000));
            note(QStringLiteral("type %1 into %2").arg(text, page->numToLineEdit(row)->objectName()));
            typeInto(page->numToLineEdit(row), text);
        }
        if (rec.volume < master) {
            ++mastersLowered;
            note(QStringLiteral("  master volume %1 lowered to %2").arg(master).arg(rec.volume));
        }
        if (chance(15)) {
            note(QStringLiteral("close the volume page"));
            f->a().volumeSubWindow()->close();
        }
    }

    bool menuUsable(QMenu *menu) const { return menu->isEnabled() && menu->menuAction()->isEnabled(); }

    void store()
    {
        if (!menuUsable(f->a().storeMenu()))
            return;
        const int n = 1 + below(8);
        note(QStringLiteral("store M%1").arg(n));
        // Saved once its box says so, which may be once a read on its way
        // is in (see onBox).
        f->a().storeAction(n - 1)->trigger();
    }

    // A box shown: a store carried out, with the settings as they are then,
    // or the end of a connection that lost something.
    void onBox(const PromptRecord &r)
    {
        if (r.kind == QStringLiteral("question") && resetsToConfirm > 0) {
            --resetsToConfirm;
            f->prompts.answers = {QMessageBox::Yes};
            note(QStringLiteral("  the reset question, Yes"));
            return;
        }
        if (r.text == QStringLiteral("连接超时")) {
            // Shown as the connection ends, before another starts.
            toldLost.insert(connectionNo);
            note(QStringLiteral("  \"连接超时\" (connection %1)").arg(connectionNo));
            return;
        }
        if (r.text != QStringLiteral("保存完成!"))
            return;
        for (int i = 0; i < 8; ++i) {
            if (f->a().storeAction(i)->isChecked()) {
                // The device stores the slot's number as the current preset,
                // as the program takes it once the box is closed.
                QByteArray body = AllData::modelToBytes();
                body[kPresetByte] = char(i + 1);
                saved[device][i + 1] = {body, connectionNo};
                note(QStringLiteral("  \"保存完成!\" M%1 (connection %2)").arg(i + 1).arg(connectionNo));
                return;
            }
        }
        note(QStringLiteral("  \"保存完成!\" without a checked slot"));
    }

    // Each end of a connection, by where it came from and why.
    void onStage(DeviceConnection::State s)
    {
        using S = DeviceConnection::State;
        const S before = lastStage;
        lastStage = s;
        if (before == S::Disconnected)
            ++connectionNo;
        if (s != S::Disconnected)
            return;
        // A failed open ends silently; on the way out the user asked for
        // the end (a device that answers never goes silent for ten
        // transmissions), unless the adapter was pulled meanwhile; on the
        // way in the user's 断开 ends it silently.
        const bool wayOut = before == S::Disconnecting || before == S::Closing;
        const bool users = before == S::Opening || wayOut || userDisconnecting;
        // Pulled before the user left, and not yet noticed then: the end
        // tells of a loss when work was given in between.
        if (wayOut && pulledHeldIn == connectionNo && !pulledOnThisWayOut) {
            ++wayOutPullsUncertain;
            note(QStringLiteral("  pulled before the way out, noticed on it"));
        }
        // What the device holds once the way out has ended, every read on its
        // way taken, is what the window shows, as connected.
        if (wayOut && !touchedWayOut && !pulledOnThisWayOut && pulledHeldIn != connectionNo)
            wayOutCheck = WayOutCheck{connectionNo, difference()};
        touchedWayOut = false;
        pulledOnThisWayOut = false;
        if (!users)
            ++endsNotTheUsers;
        note(QStringLiteral("  the connection ends (%1, %2)")
                 .arg(QString::fromLatin1(QMetaEnum::fromType<S>().valueToKey(int(before))),
                      users ? QStringLiteral("the user's") : QStringLiteral("not the user's")));
    }

    // Slot n, or one at random.
    void recall(int n = 0)
    {
        if (!menuUsable(f->a().recallMenu()))
            return;
        if (n == 0)
            n = 1 + below(8);
        note(QStringLiteral("recall M%1").arg(n));
        f->a().recallAction(n - 1)->trigger();
    }

    void saveFile()
    {
        if (!menuUsable(f->a().storeMenu()))
            return;
        const QString name = QStringLiteral("p%1").arg(savedFiles.size());
        f->prompts.files << name;
        note(QStringLiteral("save file %1").arg(name));
        f->a().storeToPcAction()->trigger();
        f->prompts.files.clear();
        const QString path = QStringLiteral("data/") + name + QStringLiteral(".fz");
        if (!QFileInfo::exists(path))
            return;
        savedFiles << name + QStringLiteral(".fz");
        QFile in(path);
        if (chance(50) && in.open(QIODevice::ReadOnly))
            writeVariant(in.readAll());
    }

    // A copy of a body with another lock byte, preset number and volumes,
    // written as another program might have saved it.
    void writeVariant(QByteArray bytes)
    {
        if (bytes.size() != kPresetByte + 1)
            return;
        bytes[kLockByte] = char(chance(50) ? 1 : 0);
        bytes[kPresetByte] = char(below(10));
        for (int i = 0; i < 9; ++i)
            bytes[kVolumesByte + i] = char(below(81));
        const QString name = QStringLiteral("v%1.fz").arg(savedFiles.size());
        QFile out(QStringLiteral("data/") + name);
        if (!holds(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()
                       && out.flush(),
                   QStringLiteral("the variant %1 could not be written").arg(name)))
            return;
        out.close();
        savedFiles << name;
        note(QStringLiteral("  wrote %1: lock %2, preset %3").arg(name).arg(int(bytes[kLockByte]))
                 .arg(int(bytes[kPresetByte])));
    }

    void pushFile()
    {
        if (savedFiles.isEmpty() || !menuUsable(f->a().recallMenu()))
            return;
        const QString name = savedFiles.at(below(savedFiles.size()));
        QFile file(QStringLiteral("data/") + name);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const bool other = bytes.size() == kPresetByte + 1
                           && (quint8(bytes[kLockByte]) != AllData::params.panelLock
                               || quint8(bytes[kPresetByte]) != AllData::params.userMode);
        f->prompts.files << name;
        note(QStringLiteral("load file %1 (push)").arg(name));
        const int before = f->prompts.records.size();
        f->a().loadFromPcAction()->trigger();
        f->prompts.files.clear();
        // Loaded now, rather than refused or held for later.
        for (int i = before; i < f->prompts.records.size(); ++i) {
            if (f->prompts.records.at(i).kind == QLatin1String("open")) {
                ++filesLoaded;
                filesLoadedOther += other ? 1 : 0;
                break;
            }
        }
    }

    void lock()
    {
        const bool on = chance(50);
        note(on ? QStringLiteral("lock") : QStringLiteral("unlock"));
        touchWayOut();
        (on ? f->a().lockAction() : f->a().unlockAction())->trigger();
    }

    // On the way out the block changes without reaching the device.
    void touchWayOut()
    {
        if (onTheWayOut() && !touchedWayOut) {
            touchedWayOut = true;
            note(QStringLiteral("  (on the way out: not checked as it ends)"));
        }
    }

    void factoryReset()
    {
        if (!f->a().restoreFactoryAction()->isEnabled())
            return;
        f->prompts.answers = {QMessageBox::Yes};
        note(QStringLiteral("factory reset, Yes"));
        f->a().restoreFactoryAction()->trigger();
        f->prompts.answers.clear();
    }

    // A channel page's equaliser reset, on the page shown; false where none
    // can be clicked (locked).
    bool resetEqualiser(QTabWidget *tabs)
    {
        auto *button = tabs->currentWidget()->findChild<QToolButton *>(QStringLiteral("toolButton_reset"));
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        note(QStringLiteral("reset the equaliser of %1").arg(tabs->tabText(tabs->currentIndex())));
        touchWayOut();
        button->click();
        return true;
    }

    // Two reads of one head close together, the second clicked while the
    // first is on its way or just after, when late or repeated answers of
    // the first may still come: two or three recalls, two equaliser resets
    // of one channel, or two factory resets with their re-reads.
    void readsCloseTogether()
    {
        const int kind = below(4);
        const int gap = below(1501);
        if (kind < 2) {
            // Two or three in a row, each of another slot than the one
            // before, so that the one taken for the other shows.
            int slot = 1 + below(8);
            recall(slot);
            for (int i = chance(50) ? 2 : 1; i > 0; --i) {
                between(gap);
                slot = 1 + (slot + below(7)) % 8;
                recall(slot);
            }
        } else if (kind == 2) {
            auto *tabs = f->a().homeWindow()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            tabs->setCurrentIndex(below(tabs->count()));
            if (resetEqualiser(tabs)) {
                between(gap);
                resetEqualiser(tabs);
            }
        } else if (f->a().restoreFactoryAction()->isEnabled()) {
            // The second one's question comes once the first re-read is in.
            resetsToConfirm = 2;
            note(QStringLiteral("factory reset"));
            f->a().restoreFactoryAction()->trigger();
            between(gap);
            note(QStringLiteral("factory reset"));
            f->a().restoreFactoryAction()->trigger();
        }
        // The last one on its way, or just in.
        if (chance(30))
            between(below(400));
    }

    // The pause between two reads, the first on its way: now and then a
    // lock or unlock clicked in it, and, before the end, 断开.
    void between(int gap)
    {
        const int first = below(gap + 1);
        QTest::qWait(first);
        if (chance(35))
            lock();
        if (!finalPhase && chance(12) && f->a().connection()->showsConnected()
            && !onTheWayOut()) {
            note(QStringLiteral("disconnect while a read may be on its way (%1)")
                     .arg(f->a().connection()->readOnItsWay() ? QStringLiteral("it is")
                                                              : QStringLiteral("it is not")));
            connectOrDisconnect(false);
            // Mostly left alone until it has ended, so that it is checked.
            if (chance(70)) {
                QElapsedTimer t;
                t.start();
                while (onTheWayOut() && t.elapsed() < 12000)
                    QTest::qWait(20);
                return;
            }
        }
        QTest::qWait(gap - first);
    }

    void connectOrDisconnect(bool mayConnect = true)
    {
        if (mayConnect && chance(60)) {
            note(QStringLiteral("connect"));
            f->a().connectAction()->trigger();
        } else {
            note(QStringLiteral("disconnect"));
            userDisconnecting = true;
            f->a().disconnectAction()->trigger();
            userDisconnecting = false;
            if (mayConnect && faults.pulls && onTheWayOut() && chance(50))
                pullWithin(900);
        }
    }

    // Stores, then 断开, and the adapter pulled on the way out.
    void leaveAndPull()
    {
        if (stage() != DeviceConnection::State::Established)
            return;
        note(QStringLiteral("leave with the adapter pulled on the way out"));
        for (int i = below(3); i > 0; --i)
            store();
        connectOrDisconnect(false);
        // The way out lasts half a second and the notice's answer at least.
        pullWithin(600);
    }

    // The adapter pulled within that many ms, if the way out lasts so long.
    void pullWithin(int ms)
    {
        QTest::qWait(below(ms));
        if (onTheWayOut())
            pullAndReplace();
    }

    bool onTheWayOut() const
    {
        return stage() == DeviceConnection::State::Disconnecting
               || stage() == DeviceConnection::State::Closing;
    }

    // The first pull of a way out: what the link still owes then. The
    // emulator answers only when this thread runs its events, so nothing
    // more reaches the device between the look and the pull.
    void classifyWayOutPull()
    {
        if (!onTheWayOut() || pulledOnThisWayOut)
            return;
        pulledOnThisWayOut = true;
        VLSendDatahandle::fence();
        const CommunicationExecute::Backlog backlog = CommunicationExecute::backlog();
        const QList<SendMesStr> &owed = backlog.messages;
        bool queued = false;
        bool any = false;
        for (int i = 0; i < owed.size(); ++i) {
            if (isWork(owed[i].frame)) {
                any = true;
                queued = queued || i > 0;
            }
        }
        // Dropped for a port gone before: lost for sure.
        for (const SendMesStr &m : backlog.unsent)
            queued = queued || isWork(m.frame);
        // A read still to come (a reset's re-read not sent yet, or one whose
        // answer the link has taken but the window not yet) may be lost.
        any = any || f->a().connection()->readOnItsWay();
        ++wayOutPulls;
        if (queued)
            ++wayOutPullsOwing;
        else if (any)
            ++wayOutPullsUncertain;
        note(QStringLiteral("  on the way out, %1").arg(queued ? QStringLiteral("work queued")
                                                          : any ? QStringLiteral("work on the line")
                                                                : QStringLiteral("nothing owed")));
    }

    // ---- what the line does ----

    void loseAFrame()
    {
        note(QStringLiteral("the next frame is lost"));
        device->setSilentFor(1);
    }

    void pullAndReplace()
    {
        if (f->a().connection()->holdsPort()) {
            ++pulledWhileHeld;
            if (!onTheWayOut())
                pulledHeldIn = connectionNo;
        }
        note(QStringLiteral("adapter pulled, another plugged in"));
        classifyWayOutPull();
        device->unplug();
        device = plugIn();
        listPorts();
    }

    // The last way out's check, once what it told has been shown.
    void settleWayOutCheck()
    {
        if (!wayOutCheck)
            return;
        const WayOutCheck c = *wayOutCheck;
        wayOutCheck.reset();
        if (toldLost.contains(c.connection))
            return;
        ++wayOutsChecked;
        holds(c.difference.isEmpty(),
              QStringLiteral("as the way out of connection %1 ended, %2").arg(c.connection).arg(c.difference));
    }

    void step()
    {
        settleWayOutCheck();
        if (QTest::currentTestFailed())
            return;
        // Once in each sequence with pulled adapters, at a step of its own:
        // a way out with the adapter pulled, connecting first when need be.
        if (!finalPhase && stepNo++ == wayOutPullFrom) {
            if (stage() == DeviceConnection::State::Disconnected) {
                note(QStringLiteral("connect, to leave"));
                f->a().connectAction()->trigger();
                QElapsedTimer t;
                t.start();
                while (stage() != DeviceConnection::State::Established
                       && stage() != DeviceConnection::State::Disconnected && t.elapsed() < 10000)
                    QTest::qWait(20);
            }
            leaveAndPull();
            QTest::qWait(below(120));
            return;
        }
        // Most often where answers come after a resend, twice, or again later.
        if (chance(faults.twice || faults.repeatLater || faults.delayMs > 500 ? 25 : 10)) {
            readsCloseTogether();
            QTest::qWait(chance(30) ? below(900) : below(120));
            return;
        }
        const int what = below(100);
        if (finalPhase) {
            // Connected to stay: the user's work and the line's losses.
            if (what < 36)
                edit();
            else if (what < 48)
                volumePage();
            else if (what < 68)
                store();
            else if (what < 76)
                recall();
            else if (what < 86)
                pushFile();
            else if (what < 92)
                lock();
            else if (what < 96 && faults.losses)
                loseAFrame();
        } else if (what < 30)
            edit();
        else if (what < 40)
            volumePage();
        else if (what < 46)
            store();
        else if (what < 51)
            recall();
        else if (what < 55)
            saveFile();
        else if (what < 62)
            pushFile();
        else if (what < 65)
            lock();
        else if (what < 68)
            factoryReset();
        else if (what < 78)
            connectOrDisconnect();
        else if (what < 84 && faults.losses)
            loseAFrame();
        else if (what < 92 && faults.pulls)
            pullAndReplace();
        else if (what < 97 && faults.pulls)
            leaveAndPull();
        const int pause = chance(30) ? below(900) : below(120);
        QTest::qWait(pause);
    }

    // The line's own faults, on a device as it is plugged in and again at
    // the end.
    void lineFaults(DeviceEmulator *d, quint32 repeatSeed)
    {
        d->setAnswerDelay(faults.delayMs);
        d->setAnswerTwice(faults.twice);
        if (faults.repeatLater)
            d->setRepeatLater(500, 900, repeatSeed);
        if (faults.noise)
            d->setNoise(QByteArray("\x55\x00\xAA\x13\x37\xC3", 6).repeated(1 + below(500)),
                        40 + below(300));
        d->setPushTakenWhole(faults.pushWhole);
    }

    // ---- the quiet line ----

    bool linkIdle()
    {
        VLSendDatahandle::fence();
        CommunicationExecute *ce = CommunicationExecute::getInstance();
        bool idle = false;
        QMetaObject::invokeMethod(
            ce,
            [&] {
                QMutexLocker lock(&sendMutex);
                idle = !ce->resendTimer->isActive() && sendList.isEmpty();
            },
            Qt::BlockingQueuedConnection);
        return idle;
    }

    bool waitQuiet()
    {
        device->clearFaults();
        if (spare) {
            spare->clearFaults();
            spare->setSilentFor(1 << 30);
        }
        QElapsedTimer t;
        t.start();
        int stable = 0;
        while (t.elapsed() < 30000) {
            QTest::qWait(50);
            const DeviceConnection::State s = stage();
            const bool settled = s == DeviceConnection::State::Disconnected
                                 || s == DeviceConnection::State::Established;
            stable = settled && linkIdle() ? stable + 1 : 0;
            if (stable >= 8)
                return true;
        }
        return false;
    }

    void runSequence(quint32 seed, int steps)
    {
        rng.seed(seed);
        faults = Faults();
        if (chance(60))
            faults.delayMs = below(901);
        faults.twice = chance(20);
        // A duplicated answer cannot be told from the answer to a resend:
        // with frames lost as well, nothing on the line says which
        // transmission the device heard.
        faults.losses = !faults.twice && chance(50);
        faults.noise = chance(30);
        faults.pulls = chance(50);
        faults.spare = chance(25) ? 1 + below(2) : 0;
        faults.pushWhole = chance(50);
        // The same holds of an answer repeated later.
        if (!faults.twice && chance(30)) {
            faults.repeatLater = true;
            faults.losses = false;
            faults.repeatSeed = rng.generate();
        }

        f = std::make_unique<ShellFixture>([] { QDir().mkpath(QStringLiteral("data")); });
        devices.clear();
        saved.clear();
        savedFiles.clear();
        volumeEdits = 0;
        mastersLowered = 0;
        filesLoaded = 0;
        filesLoadedOther = 0;
        log.clear();
        pulledWhileHeld = 0;
        endsNotTheUsers = 0;
        wayOutPulls = 0;
        wayOutPullsOwing = 0;
        wayOutPullsUncertain = 0;
        pulledOnThisWayOut = false;
        pulledHeldIn = 0;
        connectionNo = 0;
        toldLost.clear();
        resetsToConfirm = 0;
        touchedWayOut = false;
        wayOutCheck.reset();
        wayOutsChecked = 0;
        stepNo = 0;
        wayOutPullFrom = faults.pulls ? below(steps) : -1;
        finalPhase = false;
        lastStage = stage();
        connect(f->a().connection(), &DeviceConnection::stateChanged, this, &TestSoak::onStage);
        f->prompts.whileOpen = [this](const PromptRecord &r) { onBox(r); };
        clock.start();
        device = plugIn();
        spare = nullptr;
        if (faults.spare) {
            devices.push_back(std::make_unique<DeviceEmulator>());
            spare = devices.back().get();
            QVERIFY(spare->open());
            spare->setSilentFor(1 << 30);
        }
        listPorts();
        note(QStringLiteral("seed %1: %2").arg(seed).arg(describe(faults)));

        // Files of the soak's own, written before the program saves any.
        QByteArray start = AllData::modelToBytes();
        for (int i = below(3); i > 0; --i)
            writeVariant(start);

        note(QStringLiteral("connect"));
        f->a().connectAction()->trigger();
        for (int i = 0; i < steps; ++i)
            step();
        settleWayOutCheck();
        note(QStringLiteral("quiet line"));
        if (!holds(waitQuiet(), QStringLiteral("the line never went quiet")))
            return;
        settleWayOutCheck();
        // Every sequence ends connected, so that what the device holds is
        // checked against what the program shows.
        if (stage() != DeviceConnection::State::Established) {
            note(QStringLiteral("connect, to end connected"));
            f->a().connectAction()->trigger();
            QElapsedTimer t;
            t.start();
            while (stage() != DeviceConnection::State::Established && t.elapsed() < 20000)
                QTest::qWait(20);
            if (!holds(stage() == DeviceConnection::State::Established,
                       QStringLiteral("the connection at the end never completed")))
                return;
        }
        finalPhase = true;
        lineFaults(device, faults.repeatSeed);
        for (int i = 0; i < kFinalSteps; ++i)
            step();
        // Last, two reads close together, played out on the faulty line: a
        // read taken for the other is then what the checks find.
        readsCloseTogether();
        QTest::qWait(2500);
        note(QStringLiteral("quiet line"));
        if (!holds(waitQuiet(), QStringLiteral("the line never went quiet at the end")))
            return;
        settleWayOutCheck();
        check();
        int checked = 0;
        for (const auto &d : saved)
            checked += int(d.second.size());
        std::fprintf(stderr,
                     "seed %u: %s; %d slots checked, %d adapters pulled while held, %d ends not "
                     "the user's, %d pulls on the way out (%d with work queued, %d with work on "
                     "the line), %d ways out checked as they ended, %d volume-page edits (%d "
                     "master volumes lowered), %d files loaded (%d with another lock or preset)\n",
                     seed, qPrintable(describe(faults)), checked, pulledWhileHeld, endsNotTheUsers,
                     wayOutPulls, wayOutPullsOwing, wayOutPullsUncertain, wayOutsChecked,
                     volumeEdits, mastersLowered, filesLoaded, filesLoadedOther);
        f->prompts.whileOpen = nullptr;
        f.reset();
        devices.clear();
    }

    // The whole sequence goes to standard error: a test message is cut short.
    bool holds(bool ok, const QString &what)
    {
        if (!ok) {
            std::fprintf(stderr, "%s%s\n", qPrintable(what), qPrintable(story()));
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        }
        return ok;
    }

    // What the window shows of the block's lock byte, current preset and
    // volumes, where it differs from the block.
    QStringList shownOtherwise() const
    {
        QStringList out;
        const MainWindowAccess &a = f->a();
        const bool locked = AllData::params.panelLock != 0;
        const auto expect = [&out](bool ok, const QString &what) {
            if (!ok)
                out << what;
        };
        expect(a.lockAction()->isChecked() == locked, QStringLiteral("关闭's mark"));
        expect(a.unlockAction()->isChecked() == !locked, QStringLiteral("打开's mark"));
        expect(a.homeWindow()->isEnabled() == !locked, QStringLiteral("the home page"));
        expect(a.systemWindows()->isEnabled() == !locked, QStringLiteral("the volume page"));
        for (QMenu *menu : {a.storeMenu(), a.recallMenu(), a.languageMenu()})
            expect(menu->menuAction()->isEnabled() == !locked, menu->title());
        for (QAction *item : {a.aboutAction(), a.restoreFactoryAction(), a.volumeAction()})
            expect(item->isEnabled() == !locked, item->text());
        const QIcon icon(locked ? QStringLiteral(":/img/image/Lock .png")
                                : QStringLiteral(":/img/image/UnLock.png"));
        expect(a.lockButton()->icon().pixmap(16).toImage() == icon.pixmap(16).toImage(),
               QStringLiteral("the lock button"));
        for (int i = 0; i < 8; ++i) {
            expect(a.recallAction(i)->isChecked() == (AllData::params.userMode == i + 1),
                   QStringLiteral("recall mark M%1").arg(i + 1));
        }
        // No master or power-on volume above its maximum, as the pages allow.
        for (int r = 0; r < 3; ++r) {
            const ChannelParam &rec = AllData::params.channels[r];
            expect(rec.volume <= rec.maxVolume && rec.powerOnVolume <= rec.maxVolume,
                   QStringLiteral("channel %1's volumes %2 and %3 above its maximum %4")
                       .arg(r + 1)
                       .arg(rec.volume)
                       .arg(rec.powerOnVolume)
                       .arg(rec.maxVolume));
        }
        auto *strip = a.homeWindow()->findChild<QWidget *>(QStringLiteral("widget_vol"));
        const QString names[] = {"MusVol", "MicVol", "EffVol"};
        for (int r = 0; r < 3; ++r) {
            const ChannelParam &rec = AllData::params.channels[r];
            expect(strip->findChild<QLineEdit *>(QStringLiteral("lineEdit_") + names[r])->text()
                           == QString::number(rec.volume)
                       && strip->findChild<QSlider *>(QStringLiteral("Slider_") + names[r])->value()
                              == qMin(int(rec.volume), 80),
                   QStringLiteral("the home page's %1").arg(names[r]));
        }
        SystemWindows *page = a.systemWindows();
        if (page->isVisible()) {
            for (int row = 0; row < 6; ++row) {
                const ChannelParam &rec = AllData::params.channels[row % 3];
                const int value = row < 3 ? rec.maxVolume : rec.powerOnVolume;
                expect(page->numToSlider(row)->value() == value
                           && page->numToLineEdit(row)->text() == QString::number(value),
                       QStringLiteral("the volume page's %1").arg(page->numToSlider(row)->objectName()));
            }
        }
        return out;
    }

    // Where the device or the window parts from the block; empty where
    // neither does.
    QString difference() const
    {
        const QByteArray program = AllData::modelToBytes();
        const QByteArray held = device->body();
        if (program != held) {
            int first = 0;
            while (first < program.size() && program.at(first) == held.at(first))
                ++first;
            return QStringLiteral("the device holds another body (first difference at byte %1)")
                .arg(first);
        }
        const QStringList shown = shownOtherwise();
        if (!shown.isEmpty()) {
            return QStringLiteral("the window shows otherwise than the block holds (lock %1, "
                                  "preset %2): %3")
                .arg(AllData::params.panelLock)
                .arg(AllData::params.userMode)
                .arg(shown.join(QStringLiteral("; ")));
        }
        return {};
    }

    void check()
    {
        const int lost = f->prompts.count(QStringLiteral("连接超时"));
        const int owed = endsNotTheUsers + wayOutPullsOwing;
        if (!holds(lost >= owed && lost <= owed + wayOutPullsUncertain,
                   QStringLiteral("%1 \"连接超时\" for %2 connections ended otherwise than by the "
                                  "user and %3 pulled on the way out with work queued (%4 more "
                                  "with work on the line, or pulled before the way out)")
                       .arg(lost)
                       .arg(endsNotTheUsers)
                       .arg(wayOutPullsOwing)
                       .arg(wayOutPullsUncertain)))
            return;
        if (!holds(stage() == DeviceConnection::State::Established,
                   QStringLiteral("not connected at the end")))
            return;
        const QString differs = difference();
        if (!holds(differs.isEmpty(), differs))
            return;
        // Every slot reported saved holds what was saved there last, on
        // every device plugged in, or the connection the store was carried
        // out in told of a loss.
        for (const auto &d : saved) {
            for (const auto &slot : d.second) {
                const bool told = toldLost.contains(slot.second.connection);
                if (!holds(d.first->presetSlot(slot.first) == slot.second.body || told,
                           QStringLiteral("slot %1 of %2 does not hold what was saved, untold")
                               .arg(slot.first)
                               .arg(d.first->slavePath())))
                    return;
            }
        }
        for (const auto &d : devices) {
            const QList<QList<QByteArray>> sessions = d->sessions();
            for (const QList<QByteArray> &session : sessions) {
                if (!holds(isHandshake(session.first()),
                           QStringLiteral("%1 heard %2 before a handshake")
                               .arg(d->slavePath(), QString(session.first().toHex(' ')))))
                    return;
            }
        }
    }

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void sequences_data()
    {
        QTest::addColumn<quint32>("seed");
        QList<quint32> seeds = kSeeds;
        const QByteArray chosen = qgetenv("PANEL_SOAK_SEEDS");
        if (!chosen.isEmpty()) {
            seeds.clear();
            for (const QByteArray &s : chosen.split(' '))
                if (!s.isEmpty())
                    seeds << s.toUInt();
        }
        for (quint32 seed : seeds)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void sequences()
    {
        QFETCH(quint32, seed);
        const int steps = qEnvironmentVariableIsSet("PANEL_SOAK_STEPS")
                              ? qEnvironmentVariableIntValue("PANEL_SOAK_STEPS")
                              : kSteps;
        runSequence(seed, steps);
        if (QTest::currentTestFailed())
            f.reset();
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"

// The update dialog driven by exact sequences of reports from a stand-in
// downloader: the port walk, what each code shows, reports that belong to
// no download, when closing is refused, the box that asks to wait while a
// download ends behind it, and the texts in both languages.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>
#include <utility>

#include "FirmwareFile.h"
#include "PortList.h"
#include "UpdateDialog.h"
#include "UpdateTestSupport.h"

namespace {
const QString kDone = QStringLiteral("更新已经完成");
const QString kNoAnswer = QStringLiteral("设备没有响应");
const QString kWait = QStringLiteral("请等待固件更新完成!");

QList<QMessageBox *> boxesUp()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Sorted: the order of the windows says nothing.
QStringList textsUp()
{
    QStringList texts;
    for (QMessageBox *box : boxesUp())
        texts.append(box->text());
    texts.sort();
    return texts;
}

// Answers every message box up with Ok, as the user would, so that no loop
// is left waiting; their texts.
QStringList answerBoxesUp()
{
    const QStringList texts = textsUp();
    for (QMessageBox *box : boxesUp())
        box->button(QMessageBox::Ok)->click();
    return texts;
}

// Runs once inside the loop of the first message box that shows with this
// text.
class WhenShown : public QObject
{
public:
    WhenShown(const QString &text, std::function<void(QMessageBox *)> action)
        : text(text), action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (event->type() == QEvent::Show && box && box->text() == text && action) {
            QTimer::singleShot(0, this, [box, run = std::exchange(action, nullptr)] { run(box); });
        }
        return false;
    }

private:
    QString text;
    std::function<void(QMessageBox *)> action;
};
} // namespace

class TestUpdateSequences : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString imagePath;
    std::unique_ptr<RecordingPrompts> prompts;
    std::unique_ptr<UpdateDialog> dialog;
    ScriptedDownloader *downloader = nullptr;
    QStringList ports;

    QProgressBar *bar() const { return dialog->findChild<QProgressBar *>("progressBar"); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }

    void openDialog()
    {
        dialog.reset(new UpdateDialog);
        QVERIFY(downloader);
    }

    void choose(const QString &path)
    {
        prompts->fileAnswers.append(path);
        button("file_select")->click();
    }

    void press()
    {
        button("updata")->click();
        downloader->settle();
    }

    // "press", "e<code>" (an error report), "p<percent>" (a progress report),
    // "e<code>@box" (an error report while the next box is up),
    // "p100+e11" (completion and a port error, back to back).
    void play(const QStringList &script)
    {
        for (const QString &step : script) {
            if (step == "press") {
                press();
            } else if (step.endsWith("@box")) {
                const int code = step.mid(1, step.size() - 5).toInt();
                prompts->whileShown = [this, code](const RecordingPrompts::Box &) {
                    prompts->whileShown = nullptr;
                    downloader->report(code);
                };
            } else if (step == "p100+e11") {
                downloader->emitInOrder([](ScriptedDownloader *d) {
                    emit d->progress(100);
                    emit d->error(11);
                });
            } else if (step.startsWith('e')) {
                downloader->report(step.mid(1).toInt());
            } else if (step.startsWith('p')) {
                downloader->advance(step.mid(1).toInt());
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        imagePath = dir.filePath("fw.bin");
        QVERIFY(writeFile(imagePath, patternImage(3000)));
        setPortListFunc([this] {
            QList<PortEntry> list;
            for (const QString &name : ports)
                list.append({name, QString()});
            return list;
        });
        UpdateDialog::setDownloaderFactory([this](QObject *parent) {
            downloader = new ScriptedDownloader(parent);
            return downloader;
        });
    }

    void cleanupTestCase()
    {
        setPortListFunc({});
        UpdateDialog::setDownloaderFactory({});
    }

    void init()
    {
        prompts.reset(new RecordingPrompts);
        ports = QStringList{"A", "B", "C"};
        openDialog();
        choose(imagePath);
    }

    void cleanup()
    {
        dialog.reset();
        downloader = nullptr;
        prompts.reset();
    }

    // Which ports are tried, and which boxes show, for a sequence of reports.
    void portWalk_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("closes"); // requests to release the port
        using S = QStringList;
        QTest::newRow("completes on the first port") << S{"A", "B"} << S{"press", "p0", "p100"}
                                                     << S{"A"} << S{kDone} << 1;
        QTest::newRow("first port silent, the second completes")
            << S{"A", "B"} << S{"press", "e10", "p0", "p100"} << S{"A", "B"} << S{kDone} << 1;
        QTest::newRow("a port error moves on") << S{"A", "B"} << S{"press", "e11", "p100"}
                                               << S{"A", "B"} << S{kDone} << 1;
        QTest::newRow("every port silent") << S{"A", "B"} << S{"press", "e10", "e10"} << S{"A", "B"}
                                           << S{kNoAnswer} << 0;
        QTest::newRow("an answer after the last try ends the walk")
            << S{"A", "B", "C"} << S{"press", "e4"} << S{"A"} << S{kNoAnswer} << 0;
        QTest::newRow("no port at all") << S{} << S{"press"} << S{} << S{kNoAnswer} << 0;
        // Names left by an earlier attempt are not tried again first.
        QTest::newRow("pressing again starts from the first port")
            << S{"A", "B", "C"} << S{"press", "e4", "press", "e10", "e10", "e10", "e10"}
            << S{"A", "A", "B", "C"} << S{kNoAnswer, kNoAnswer} << 0;
        QTest::newRow("each completed download starts from the first port")
            << S{"A", "B"} << S{"press", "p100", "press", "e10", "p100"} << S{"A", "A", "B"}
            << S{kDone, kDone} << 2;
    }

    void portWalk()
    {
        QFETCH(QStringList, available);
        QFETCH(QStringList, script);
        QFETCH(QStringList, tried);
        QFETCH(QStringList, boxes);
        QFETCH(int, closes);
        ports = available;
        play(script);
        QCOMPARE(downloader->initPorts(), tried);
        QCOMPARE(prompts->texts(), boxes);
        QCOMPARE(downloader->closeCount(), closes);
        QVERIFY(dialog->isEnabled());
        for (const QString &f : downloader->initFiles())
            QCOMPARE(f, imagePath);
        for (int baud : downloader->initBauds())
            QCOMPARE(baud, 115200);
    }

    // A code that ends the download shows its fixed text; the dialog stays
    // disabled while the box is up and the bar keeps its value.
    void codeTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("text");
        const QStringList two{"A", "B"};
        QTest::newRow("1") << 1 << two << QStringLiteral("文件传输头文件出错");
        QTest::newRow("2") << 2 << two << QStringLiteral("帧数出错");
        QTest::newRow("3") << 3 << two << QStringLiteral("校验和出错");
        QTest::newRow("4") << 4 << two << kNoAnswer;
        QTest::newRow("5") << 5 << two << QStringLiteral("设备出现错");
        QTest::newRow("unknown code") << 7 << two << QString();
        QTest::newRow("10, no port left") << 10 << QStringList{"A"} << kNoAnswer;
        QTest::newRow("11, no port left") << 11 << QStringList{"A"} << kNoAnswer;
    }

    void codeTexts()
    {
        QFETCH(int, code);
        QFETCH(QStringList, available);
        QFETCH(QString, text);
        ports = available;
        play({"press", "p37", "e" + QString::number(code)});
        QCOMPARE(downloader->initPorts(), QStringList{"A"});
        QCOMPARE(prompts->boxes.size(), 1);
        QCOMPARE(prompts->boxes[0].text, text);
        QCOMPARE(prompts->boxes[0].title, QStringLiteral("更新"));
        QVERIFY(!prompts->boxes[0].enabled);
        QCOMPARE(prompts->boxes[0].bar, 37);
        QVERIFY(dialog->isEnabled());
        QCOMPARE(bar()->value(), 37);
    }

    // Reports that arrive while no download of the dialog's runs start
    // nothing and show nothing.
    void reportsOfNoDownload_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("closes");
        using S = QStringList;
        QTest::newRow("before any download") << S{"e10", "e11", "e4", "p100"} << S{} << S{} << 0;
        QTest::newRow("after completion") << S{"press", "p100", "e11", "e10"} << S{"A"} << S{kDone}
                                          << 1;
        // A device that resets and drops off right after its flash.
        QTest::newRow("completion and a port error back to back")
            << S{"press", "p100+e11"} << S{"A"} << S{kDone} << 1;
        QTest::newRow("a code while an error box is up")
            << S{"press", "e10@box", "e4"} << S{"A"} << S{kNoAnswer} << 0;
        QTest::newRow("completion after an error") << S{"press", "e4", "p100"} << S{"A"}
                                                   << S{kNoAnswer} << 0;
    }

    void reportsOfNoDownload()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, tried);
        QFETCH(QStringList, boxes);
        QFETCH(int, closes);
        play(script);
        QCOMPARE(downloader->initPorts(), tried);
        QCOMPARE(prompts->texts(), boxes);
        QCOMPARE(downloader->closeCount(), closes);
        QVERIFY(dialog->isEnabled());
    }

    // Closing is refused while a download runs, from its start on; a
    // failed one keeps its bar and can be closed.
    void closing_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("bar");
        using S = QStringList;
        QTest::newRow("nothing started") << S{} << true << 0;
        QTest::newRow("header stage or pause") << S{"press"} << false << 0;
        QTest::newRow("on the next port") << S{"press", "e10"} << false << 0;
        QTest::newRow("first acknowledgement") << S{"press", "p0"} << false << 0;
        QTest::newRow("running at 1 %") << S{"press", "p1"} << false << 1;
        QTest::newRow("running at 99 %") << S{"press", "p50", "p99"} << false << 99;
        QTest::newRow("failed at 50 %") << S{"press", "p50", "e4"} << true << 50;
        QTest::newRow("every port failed at 60 %") << S{"press", "p60", "e10", "e10", "e10"} << true
                                                   << 60;
        QTest::newRow("complete") << S{"press", "p50", "p100"} << true << 0;
    }

    void closing()
    {
        QFETCH(QStringList, script);
        QFETCH(bool, closes);
        QFETCH(int, bar);
        play(script);
        const int boxesBefore = prompts->boxes.size();
        dialog->show();
        QCOMPARE(dialog->close(), closes);
        QCOMPARE(dialog->isVisible(), !closes);
        QCOMPARE(this->bar()->value(), bar);
        const QStringList after = prompts->texts().mid(boxesBefore);
        QCOMPARE(after, closes ? QStringList{} : QStringList{kWait});
    }

    // The box that asks to wait, held up while the download goes on behind
    // it, is dismissed once the download ends and before the end is told,
    // so that nothing is left to answer after the end's box; while the
    // download goes on, it stays.
    void waitBoxWhenTheDownloadEnds_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("before"); // played before the close
        QTest::addColumn<QStringList>("behind"); // played while the wait box is up
        QTest::addColumn<QStringList>("told");   // the boxes that follow it
        QTest::addColumn<bool>("ends");
        using S = QStringList;
        QTest::newRow("completes") << S{"A", "B"} << S{"press", "p50"} << S{"p100"} << S{kDone}
                                   << true;
        QTest::newRow("completes on the next port")
            << S{"A", "B"} << S{"press"} << S{"e10", "p0", "p100"} << S{kDone} << true;
        QTest::newRow("fails") << S{"A", "B"} << S{"press", "p50"} << S{"e4"} << S{kNoAnswer}
                               << true;
        QTest::newRow("the last port fails") << S{"A"} << S{"press", "p50"} << S{"e11"}
                                             << S{kNoAnswer} << true;
        QTest::newRow("every port silent") << S{"A", "B"} << S{"press"} << S{"e10", "e10"}
                                           << S{kNoAnswer} << true;
        QTest::newRow("on to the next port") << S{"A", "B"} << S{"press"} << S{"e10"} << S{}
                                             << false;
        QTest::newRow("short of the end") << S{"A"} << S{"press", "p10"} << S{"p99"} << S{}
                                          << false;
    }

    void waitBoxWhenTheDownloadEnds()
    {
        QFETCH(QStringList, available);
        QFETCH(QStringList, before);
        QFETCH(QStringList, behind);
        QFETCH(QStringList, told);
        QFETCH(bool, ends);
        ports = available;
        play(before);
        bool held = false;
        QStringList leftOpen;
        prompts->whileShown = [&](const RecordingPrompts::Box &box) {
            if (box.text != kWait || held)
                return;
            held = true;
            play(behind);
            leftOpen = prompts->openTexts();
        };
        dialog->show();
        QVERIFY(!dialog->close());
        prompts->whileShown = nullptr;
        QVERIFY(held);
        QCOMPARE(prompts->texts(), QStringList{kWait} + told);
        const RecordingPrompts::Box wait = prompts->boxes.first();
        QCOMPARE(wait.tie, Prompts::Tie::Download);
        QCOMPARE(wait.dismissed, ends);
        for (const RecordingPrompts::Box &box : prompts->boxes.mid(1)) {
            QCOMPARE(box.beneath, QStringList{});
            QCOMPARE(box.tie, Prompts::Tie::None);
            QVERIFY(!box.dismissed);
        }
        QCOMPARE(leftOpen, ends ? QStringList{} : QStringList{kWait});
        QCOMPARE(dialog->close(), ends);
    }

    // The same with the real boxes: once the end is told and answered, no
    // box is left up.
    void waitBoxOnScreen_data()
    {
        QTest::addColumn<QString>("behind");
        QTest::addColumn<QString>("told");
        QTest::newRow("completes") << "p100" << kDone;
        QTest::newRow("fails") << "e4" << kNoAnswer;
    }

    void waitBoxOnScreen()
    {
        QFETCH(QString, behind);
        QFETCH(QString, told);
        prompts.reset(); // the default prompts
        play({"press", "p50"});
        QStringList upWithTheEnd;
        QStringList leftUp;
        WhenShown end(told, [&](QMessageBox *box) {
            upWithTheEnd = textsUp();
            box->button(QMessageBox::Ok)->click();
        });
        WhenShown wait(kWait, [&](QMessageBox *) {
            play({behind});
            leftUp = answerBoxesUp();
        });
        dialog->show();
        QVERIFY(!dialog->close());
        QCOMPARE(upWithTheEnd, QStringList{told});
        QCOMPARE(leftUp, QStringList{});
        QVERIFY(boxesUp().isEmpty());
        QVERIFY(dialog->close());
    }

    // The dialog's own check of the file: refused from 64 MiB on.
    void sizeBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("started");
        QTest::newRow("just below 64 MiB") << FirmwareFile::MaxSize - 1 << true;
        QTest::newRow("64 MiB") << FirmwareFile::MaxSize << false;
    }

    void sizeBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, started);
        const QString path = dir.filePath("bound.bin");
        QVERIFY(sparseFile(path, size));
        choose(path);
        press();
        QCOMPARE(downloader->initPorts(), started ? QStringList{"A"} : QStringList{});
        QCOMPARE(prompts->texts(),
                 started ? QStringList{} : QStringList{QStringLiteral("请先选择更新文件!")});
        QFile::remove(path);
    }

    void formAsBuilt()
    {
        QVERIFY(dialog->isWindow());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                           | Qt::WindowContextHelpButtonHint)));
        QCOMPARE(dialog->size(), QSize(600, 91));
        QCOMPARE(bar()->minimum(), 0);
        QCOMPARE(bar()->maximum(), 100);
        QCOMPARE(bar()->value(), 0);
        auto *address = dialog->findChild<QLabel *>("label_address");
        QVERIFY(address->wordWrap());
        QCOMPARE(address->text(), imagePath);
    }

    // Form texts translate when the dialog is built, box texts when a box
    // shows; the downloader's codes stay as they are.
    void texts_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("expected");
        // window title, file button, update button, box title, no file,
        // completion, wait, code 4, file dialog caption
        QTest::newRow("Chinese") << ":/language/ch.qm"
                                 << QStringList{"固件更新", "文件选择", "更新", "更新",
                                                "请先选择更新文件！", "更新完成！",
                                                "请等待固件更新完成！", "设备没有响应", "打开文件"};
        QTest::newRow("English") << ":/language/en.qm"
                                 << QStringList{"Firmware Update", "File Selection", "Update",
                                                "Update", "Please select the update file first!",
                                                "Update completed！",
                                                "Please wait for the firmware update to complete!",
                                                "设备没有响应", "Open File"};
    }

    void texts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, expected);
        QTranslator translator;
        QVERIFY(translator.load(catalogue));
        QCoreApplication::installTranslator(&translator);
        dialog.reset();
        openDialog();
        QStringList got{dialog->windowTitle(), button("file_select")->text(),
                        button("updata")->text()};
        press(); // no file chosen in this dialog
        choose(imagePath);
        play({"press", "p100", "press", "p50"});
        dialog->close();
        play({"e4"});
        got.append(prompts->boxes.first().title);
        got.append(prompts->texts());
        got.append(prompts->lastCaption);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(got, expected);
        QCOMPARE(prompts->lastFilter, QStringLiteral("Files(*.bin)"));
    }
};

QTEST_MAIN(TestUpdateSequences)
#include "tst_update_sequences.moc"

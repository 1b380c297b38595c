// Start-up and window costs of the program: process start to the window
// shown with its first language change handled, resident memory after
// start-up, a full language switch, and a tab change with the page's
// refresh and its chart's redraw. Prints one table; run a release build.

#include "AllData.h"
#include "BenchFigures.h"
#include "Chartview.h"
#include "HomeWindow.h"
#include "MainWindow.h"
#include "MetaTypes.h"
#include "Prompts.h"
#include "Startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::Figures;
using bench::summarise;

void printRow(const char *what, int runs, const Figures &f, const char *unit, const char *goal)
{
    std::printf("| %s | %d | %.2f | %.2f | %.2f | %s | %s |\n", what, runs, f.min, f.median, f.max,
                unit, goal);
}

std::vector<double> timeRuns(int warmUp, int runs, const std::function<void()> &body)
{
    for (int i = 0; i < warmUp; ++i)
        body();
    std::vector<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        body();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    registerLinkMetaTypes();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    std::printf("| operation | runs | min | median | max | unit | goal |\n|---|---:|---:|---:|---:|---|---|\n");

    // Process start, in a child process of its own each run.
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/shell_start_probe");
    std::vector<double> startMs;
    std::vector<double> rssMiB;
    std::vector<double> appPhase, windowPhase, languagePhase; // within the child
    const int processRuns = 15;
    for (int i = 0; i < processRuns + 2; ++i) {
        QProcess child;
        QElapsedTimer t;
        t.start();
        child.start(probe, QStringList());
        double ready = -1;
        while (child.waitForReadyRead(5000)) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith("phases ") && i >= 2) {
                    const QList<QByteArray> p = line.mid(7).split(' ');
                    appPhase.push_back(p.value(0).toDouble());
                    windowPhase.push_back(p.value(1).toDouble() - p.value(0).toDouble());
                    languagePhase.push_back(p.value(2).toDouble() - p.value(1).toDouble());
                }
                if (line == "ready")
                    ready = double(t.nsecsElapsed()) / 1e6;
                else if (line.startsWith("rss ") && i >= 2)
                    rssMiB.push_back(line.mid(4).toDouble() / 1024.0);
            }
            if (!rssMiB.empty() && i >= 2 && rssMiB.size() == size_t(i - 1))
                break;
        }
        child.waitForFinished(5000);
        if (ready < 0) {
            std::fprintf(stderr, "the start probe did not report\n");
            return 1;
        }
        if (i >= 2) // the first runs fill the file cache
            startMs.push_back(ready);
    }
    printRow("process start to window shown, first language change handled", processRuns,
             summarise(startMs), "ms", "<= 250");
    printRow("of which: main() to the application object", processRuns, summarise(appPhase), "ms", "");
    printRow("of which: window built, centred and shown", processRuns, summarise(windowPhase), "ms", "");
    printRow("of which: first language change handled", processRuns, summarise(languagePhase), "ms", "");
    printRow("resident memory after start-up", processRuns, summarise(rssMiB), "MiB", "<= 60");

    // In this process: the program's own window.
    class Silent : public Prompts
    {
    public:
        int exec(QDialog *) override { return 0; }
    } silent;
    Prompts::install(&silent);
    std::unique_ptr<MainWindow> window = startMainWindow(app);
    settle();
    QMenu *language = nullptr;
    for (QAction *a : window->menuBar()->actions()) {
        if (a->menu() && a->menu()->actions().size() == 2)
            language = a->menu();
    }
    QAction *chinese = language->actions().at(0);
    QAction *english = language->actions().at(1);
    bool toEnglish = true;
    const std::vector<double> switchMs = timeRuns(4, 40, [&] {
        (toEnglish ? english : chinese)->trigger();
        toEnglish = !toEnglish;
        settle();
    });
    printRow("language switch, every window and page re-set", 40, summarise(switchMs), "ms",
             "<= 30");

    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    int tab = 0;
    const std::vector<double> tabMs = timeRuns(14, 140, [&] {
        tab = (tab + 1) % tabs->count();
        tabs->setCurrentIndex(tab);
        // The page's chart redrawn now, as the next paint would.
        if (auto *chart = tabs->currentWidget()->findChild<Chartview *>())
            chart->repaint();
    });
    printRow("tab change: page refresh and chart redraw", 140, summarise(tabMs), "ms", "<= 5");

    window.reset();
    Prompts::install(nullptr);
    return 0;
}

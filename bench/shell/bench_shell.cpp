// Start-up and window costs of the program: process start to the window
// shown with its first language change handled, resident memory after
// start-up, a full language switch, and a tab change with the page's
// refresh and its chart's redraw. Every figure is measured beside a
// yardstick in the same run, taking turns with it in rounds so that a change
// in the machine's load falls on both alike, and is also given as a ratio to
// it: start-up and memory beside a bare application that shows an empty main
// window, started the same way; the language switch and the tab change
// beside the reference chart's full redraw with its paint. Prints one table
// and a line of medians; run a release build.

#include "AllData.h"
#include "BenchFigures.h"
#include "BenchRounds.h"
#include "Chartview.h"
#include "HomeWindow.h"
#include "MainWindow.h"
#include "MetaTypes.h"
#include "Prompts.h"
#include "ReferenceChart.h"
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
#include <vector>

namespace {

using bench::Figures;
using bench::runRounds;
using bench::Series;
using bench::summarise;
using bench::timed;

constexpr int kNoRatio = -1;

void printRow(const char *what, size_t runs, const Figures &f, const char *unit, double ratio,
              const char *goal)
{
    char x[32] = "";
    if (ratio >= 0)
        std::snprintf(x, sizeof x, "%.2f", ratio);
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %s | %s | %s |\n", what, runs, f.min, f.median,
                f.max, unit, x, goal);
}

void printRow(const Series &s, const char *unit, double ratio)
{
    printRow(s.what, s.ms.size(), summarise(s.ms), unit, ratio, s.goal);
}

double median(const std::vector<double> &v)
{
    return summarise(v).median;
}

// Keeps language changes from the reference chart: a widget repaints on
// every one, and the reference has no texts, so its repaint would only land
// inside the program's language switch.
class LanguageChangeFilter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::LanguageChange;
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// What one start probe reported, taken from outside: "ready" as the parent
// reads it, from just before the child is started.
struct ProbeRun
{
    double readyMs = -1;
    double rssMiB = -1;
    double appMs = 0, windowMs = 0, languageMs = 0; // within the child
};

ProbeRun runProbe(const QString &probe, const QStringList &arguments)
{
    ProbeRun run;
    QProcess child;
    QElapsedTimer t;
    t.start();
    child.start(probe, arguments);
    while (run.rssMiB < 0 && child.waitForReadyRead(5000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "ready") {
                run.readyMs = double(t.nsecsElapsed()) / 1e6;
            } else if (line.startsWith("phases ")) {
                const QList<QByteArray> p = line.mid(7).split(' ');
                run.appMs = p.value(0).toDouble();
                run.windowMs = p.value(1).toDouble() - run.appMs;
                run.languageMs = p.value(2).toDouble() - p.value(1).toDouble();
            } else if (line.startsWith("rss ")) {
                run.rssMiB = line.mid(4).toDouble() / 1024.0;
            }
        }
    }
    child.waitForFinished(5000);
    if (run.rssMiB < 0)
        run.readyMs = -1;
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    registerLinkMetaTypes();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    std::printf("| operation | runs | min | median | max | unit | x ref | goal |\n"
                "|---|---:|---:|---:|---:|---|---:|---|\n");

    // Process start, in a child process of its own each run, the program and
    // the bare application by turns. The first round fills the file cache.
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/shell_start_probe");
    std::vector<ProbeRun> programRuns, referenceRuns;
    auto probeSeries = [&](std::vector<ProbeRun> &runs, QStringList arguments) {
        return [&runs, arguments, &probe] {
            runs.push_back(runProbe(probe, arguments));
            return runs.back().readyMs;
        };
    };
    Series start{"start_ms", "process start to window shown, first language change handled",
                 "<= 250", 1, probeSeries(programRuns, {}), {}};
    Series startRef{"start_ref_ms", "reference: bare application, empty 1200 x 700 main window shown",
                    "", 1, probeSeries(referenceRuns, {QStringLiteral("--reference")}), {}};
    if (!runRounds({&start, &startRef}, 15)) {
        std::fprintf(stderr, "the start probe did not report\n");
        return 1;
    }
    // The runs of the first round are not kept, as in the rounds' own times.
    programRuns.erase(programRuns.begin());
    referenceRuns.erase(referenceRuns.begin());
    auto of = [](const std::vector<ProbeRun> &runs, double ProbeRun::*field) {
        std::vector<double> v;
        for (const ProbeRun &r : runs)
            v.push_back(r.*field);
        return v;
    };
    const std::vector<double> rss = of(programRuns, &ProbeRun::rssMiB);
    const std::vector<double> rssRef = of(referenceRuns, &ProbeRun::rssMiB);
    const double startRefMs = median(startRef.ms);
    printRow(start, "ms", median(start.ms) / startRefMs);
    // Each phase beside the reference's own where it has one; the reference
    // has no language change.
    const struct
    {
        const char *what;
        double ProbeRun::*field;
        bool compared;
    } phases[] = {
        {"of which: main() to the application object", &ProbeRun::appMs, true},
        {"of which: window built, centred and shown", &ProbeRun::windowMs, true},
        {"of which: first language change handled", &ProbeRun::languageMs, false},
    };
    for (const auto &phase : phases) {
        const std::vector<double> v = of(programRuns, phase.field);
        const double ratio =
            phase.compared ? median(v) / median(of(referenceRuns, phase.field)) : kNoRatio;
        printRow(phase.what, v.size(), summarise(v), "ms", ratio, "");
    }
    printRow("resident memory after start-up", rss.size(), summarise(rss), "MiB",
             median(rss) / median(rssRef), "<= 60");
    printRow(startRef, "ms", 1);
    for (int i = 0; i < 2; ++i) {
        const std::vector<double> v = of(referenceRuns, phases[i].field);
        printRow(i == 0 ? "of which: main() to the application object"
                        : "of which: the empty window shown",
                 v.size(), summarise(v), "ms", 1, "");
    }
    printRow("reference: its resident memory", rssRef.size(), summarise(rssRef), "MiB", 1, "");

    // In this process: the program's own window, and the reference chart of
    // the chart benchmark, a page's size, as the yardstick.
    class Silent : public Prompts
    {
    public:
        int exec(QDialog *) override { return 0; }
    } silent;
    Prompts::install(&silent);
    std::unique_ptr<MainWindow> window = startMainWindow(app);
    ReferenceChart reference;
    reference.resize(ReferenceChart::kPageWidth, ReferenceChart::kPageHeight);
    reference.setCurve(ReferenceChart::pageCurve());
    LanguageChangeFilter noLanguageChange;
    reference.installEventFilter(&noLanguageChange);
    reference.show();
    settle();
    const auto referenceRedraw = [&] {
        reference.update();
        QCoreApplication::processEvents();
    };

    QMenu *language = nullptr;
    for (QAction *a : window->menuBar()->actions()) {
        if (a->menu() && a->menu()->actions().size() == 2)
            language = a->menu();
    }
    QAction *chinese = language->actions().at(0);
    QAction *english = language->actions().at(1);
    bool toEnglish = true;
    Series languageSwitch{"switch_ms", "language switch, every window and page re-set", "<= 30", 4,
                          timed([&] {
                              (toEnglish ? english : chinese)->trigger();
                              toEnglish = !toEnglish;
                              settle();
                          }), {}};
    Series switchRef{"switch_ref_ms", "reference chart full redraw with its paint, in those rounds",
                     "", 6, timed(referenceRedraw), {}};
    runRounds({&languageSwitch, &switchRef}, 10);

    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    int tab = 0;
    Series tabChange{"tab_ms", "tab change: page refresh and chart redraw", "<= 5", 14, timed([&] {
                         tab = (tab + 1) % tabs->count();
                         tabs->setCurrentIndex(tab);
                         // The page's chart redrawn now, as the next paint would.
                         if (auto *chart = tabs->currentWidget()->findChild<Chartview *>())
                             chart->repaint();
                     }), {}};
    Series tabRef{"tab_ref_ms", "reference chart full redraw with its paint, in those rounds", "", 6,
                  timed(referenceRedraw), {}};
    runRounds({&tabChange, &tabRef}, 10);

    printRow(languageSwitch, "ms", median(languageSwitch.ms) / median(switchRef.ms));
    printRow(switchRef, "ms", 1);
    printRow(tabChange, "ms", median(tabChange.ms) / median(tabRef.ms));
    printRow(tabRef, "ms", 1);

    // One line for scripts/bench.sh to gather over several runs.
    std::printf("\nmedians");
    for (const Series *s : {&start, &startRef})
        std::printf(" %s=%.2f", s->key.c_str(), median(s->ms));
    std::printf(" start_ratio=%.3f rss_mib=%.2f rss_ref_mib=%.2f rss_ratio=%.3f",
                median(start.ms) / startRefMs, median(rss), median(rssRef),
                median(rss) / median(rssRef));
    for (const Series *s : {&languageSwitch, &switchRef, &tabChange, &tabRef})
        std::printf(" %s=%.3f", s->key.c_str(), median(s->ms));
    std::printf(" switch_ratio=%.3f tab_ratio=%.3f\n",
                median(languageSwitch.ms) / median(switchRef.ms),
                median(tabChange.ms) / median(tabRef.ms));

    window.reset();
    Prompts::install(nullptr);
    return 0;
}

#pragma once
// Measurements that take turns in rounds, a batch of each per round, so that
// a change in the machine's load falls on all of them alike.

#include <QElapsedTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// One measured operation. run() does it once and gives the milliseconds it
// took as it measures them, or a negative value when it failed.
struct Series
{
    std::string key;  // its name in a "medians" line
    const char *what; // its row in the table
    const char *goal;
    int batch;        // runs a round
    std::function<double()> run;
    std::vector<double> ms;
};

// The milliseconds of body() as a whole.
inline std::function<double()> timed(std::function<void()> body)
{
    return [body = std::move(body)] {
        QElapsedTimer t;
        t.start();
        body();
        return double(t.nsecsElapsed()) / 1e6;
    };
}

// Runs the series in turn, a batch of each per round, after one round that
// is not kept. False at once when a run fails.
inline bool runRounds(const std::vector<Series *> &series, int rounds)
{
    for (int round = 0; round <= rounds; ++round) {
        for (Series *s : series) {
            for (int i = 0; i < s->batch; ++i) {
                const double ms = s->run();
                if (ms < 0)
                    return false;
                if (round > 0)
                    s->ms.push_back(ms);
            }
        }
    }
    return true;
}

} // namespace bench

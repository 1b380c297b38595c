#pragma once
// The figures every benchmark gives of its timed runs.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The value at fraction p of the sorted runs, to the nearest run; 0 of none.
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Figures
{
    double min = 0, median = 0, max = 0;
};

inline Figures summarise(const std::vector<double> &v)
{
    return {percentile(v, 0), percentile(v, 0.5), percentile(v, 1)};
}

} // namespace bench

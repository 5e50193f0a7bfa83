#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The times of one step over a run, in milliseconds.
struct Figures
{
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    // The nearest-rank percentile (0 the fastest, 1 the slowest); 0 when empty.
    double percentile(double p) const
    {
        if (ms.empty()) {
            return 0;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<size_t>(p * double(sorted.size() - 1) + 0.5);
        return sorted[std::min(at, sorted.size() - 1)];
    }
};

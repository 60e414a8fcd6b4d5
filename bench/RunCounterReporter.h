#pragma once

// The console table, and one counter of every run kept by the benchmark's function name, so that
// a benchmark's main can print ratios between its runs after the table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchreport
{
class RunCounterReporter : public benchmark::ConsoleReporter
{
public:
    // Keeps the counter's value divided by divisor (MB from bytes, say).
    explicit RunCounterReporter (std::string counterName, double divisor = 1.0) : counter (std::move (counterName)), unit (divisor) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (const auto found = run.counters.find (counter); found != run.counters.end())
                values[run.run_name.function_name] = found->second.value / unit;
    }

    // The value of the run of that function, 0 when it did not run.
    double valueOf (const std::string& function) const
    {
        const auto found = values.find (function);
        return found != values.end() ? found->second : 0.0;
    }

    std::map<std::string, double> values;

private:
    std::string counter;
    double unit;
};
} // namespace benchreport

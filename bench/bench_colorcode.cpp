// ColorToCode and CodeToColor against the standard library's own hexadecimal
// conversions, measured in the same run; prints each ratio at the end.
#include "colorcode.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <string>

namespace {

void BM_ColorToCode(benchmark::State &state) {
    TColor color = 0x00123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorToCode(color));
        color = (color + 0x010203) & 0x00FFFFFF;
    }
}

void BM_BaselineToChars(benchmark::State &state) {
    std::uint32_t color = 0x00123456;
    for (auto _ : state) {
        char digits[8];
        const auto end = std::to_chars(digits, digits + 8, color, 16).ptr;
        // The same padded, uppercase, six-digit result as ColorToCode.
        std::string code(8, '0');
        std::copy(digits, end, code.end() - (end - digits));
        for (char &c : code)
            c = static_cast<char>(c >= 'a' ? c - 32 : c);
        code.erase(0, 2);
        benchmark::DoNotOptimize(code);
        color = (color + 0x010203) & 0x00FFFFFF;
    }
}

void BM_CodeToColor(benchmark::State &state) {
    const std::string entry = "0000FF";
    for (auto _ : state)
        benchmark::DoNotOptimize(CodeToColor(entry));
}

void BM_BaselineFromChars(benchmark::State &state) {
    const std::string text = "000000FF"; // "$00" + entry with the "$" already consumed
    for (auto _ : state) {
        std::uint32_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value, 16);
        benchmark::DoNotOptimize(value);
    }
}

void BM_CodeToColorFailing(benchmark::State &state) {
    const std::string entry = "#FF0000";
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(CodeToColor(entry));
        } catch (const EConvertError &e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}

void BM_BaselineFromCharsFailing(benchmark::State &state) {
    const std::string text = "00#FF0000";
    for (auto _ : state) {
        std::uint32_t value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        benchmark::DoNotOptimize(result.ptr);
    }
}

BENCHMARK(BM_ColorToCode);
BENCHMARK(BM_BaselineToChars);
BENCHMARK(BM_CodeToColor);
BENCHMARK(BM_BaselineFromChars);
BENCHMARK(BM_CodeToColorFailing);
BENCHMARK(BM_BaselineFromCharsFailing);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        std::printf("\nratio to baseline (lower is faster; goal for success paths: <= 1.5)\n");
        Print("ColorToCode / to_chars", "BM_ColorToCode", "BM_BaselineToChars");
        Print("CodeToColor / from_chars", "BM_CodeToColor", "BM_BaselineFromChars");
        Print("CodeToColor failing / from_chars failing", "BM_CodeToColorFailing",
              "BM_BaselineFromCharsFailing");
    }

private:
    void Print(const char *label, const std::string &ours, const std::string &base) const {
        const auto a = nanoseconds_.find(ours), b = nanoseconds_.find(base);
        if (a != nanoseconds_.end() && b != nanoseconds_.end() && b->second > 0)
            std::printf("  %-42s %8.2fx\n", label, a->second / b->second);
    }
    std::map<std::string, double> nanoseconds_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

#pragma once
// The machine's load over the last minute, which every timed figure depends
// on: the benchmarks print it beside what they measure.
#include <cstdio>
#include <string>

namespace bench {

inline double LoadAverage() {
    double load = 0.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0.0;
        std::fclose(f);
    }
    return load;
}

// The machine's load as /proc/loadavg gives it (the averages over 1, 5 and
// 15 minutes, the runnable and all threads), for printing beside a figure.
inline std::string LoadLine() {
    char text[128] = {};
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f)) text[0] = '\0';
        std::fclose(f);
    }
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return "load " + (line.empty() ? std::string("unknown") : line);
}

}  // namespace bench

#pragma once
// The machine's load over the last minute, which every timed figure depends
// on: the benchmarks print it beside what they measure.
#include <cstdio>

namespace bench {

inline double LoadAverage() {
    double load = 0.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0.0;
        std::fclose(f);
    }
    return load;
}

}  // namespace bench

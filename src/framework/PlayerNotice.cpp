/*
 * Holds the newest posted line and its post time; Current drops it lazily once kShownMs have
 * passed.
 */
#include "framework/PlayerNotice.h"

#include <cstdio>

#include "framework/Time.h"

namespace PlayerNotice {

namespace {
std::string standing;
std::uint32_t postedAt = 0;
}  // namespace

void Post(const std::string& line) {
    // Compared through Current, so an expired line that is posted again is printed again.
    if (line != Current()) std::fprintf(stderr, "glimmerfall: %s\n", line.c_str());
    standing = line;
    postedAt = TimeGetTime();
}

std::string Current() {
    if (standing.empty()) return {};
    if (TimeGetTime() - postedAt >= kShownMs) standing.clear();
    return standing;
}

void Clear() { standing.clear(); }

}  // namespace PlayerNotice

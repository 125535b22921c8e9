#pragma once
// One line the program tells the player on the screen for a few seconds:
// what they must know and would not see otherwise, such as a save that could
// not be written ("Your settings could not be saved: ..."). The newest line
// stands; the main window shows it over whatever screen runs, and it goes
// to the error stream as well. Game thread only.
#include <cstdint>
#include <string>

namespace PlayerNotice {

// How long a line stands, in milliseconds of the program's clock.
constexpr std::uint32_t kShownMs = 6000;

// Puts the line up from now (and on the error stream, unless the same line
// stands already).
void Post(const std::string& line);
// The line standing now; empty when none.
std::string Current();
// Takes the line down (tests, and a new start).
void Clear();

}  // namespace PlayerNotice

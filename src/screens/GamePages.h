#pragma once
// The pages the main menu's Friends and News open in the player's browser:
// how to play with friends on a local network, and this version's release
// notes. They are shipped with the game (written at build time into the
// build tree's "pages" folder, installed into share/glimmerfall/pages/); the
// running program finds the installed copy beside its own folder, and the
// build tree's while it runs where it was built.
#include <string>

namespace GamePages {

inline constexpr char kFriends[] = "friends.html";
inline constexpr char kNews[] = "news.html";

// Written at configure time (cmake/GamePages.cmake): the installed pages'
// folder from the program's own folder, and the build tree's.
extern const char* const kInstalledFromProgram;
extern const char* const kBuildTree;

// The page's file as the running program finds it (the installed copy
// first); empty when there is none.
std::string PageFile(const std::string& name);

// The page's address for the browser ("file://" and the file's absolute
// path); empty when the page is not found.
std::string PageAddress(const std::string& name);

}  // namespace GamePages

// The save file as players keep it: behind a link to another folder, or
// with something that is no file of theirs at its name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "desktop/GameOnDesktop.h"

namespace desktop {
namespace {

const char* const kKept = "Ver3\n1 2 3\n11 16 21 2 6\nKept\n0 0 0 0 0\n0.250000 0.750000\n";

// The line the program tells the player, along the top of the picture:
// light letters on a dark plate.
bool NoticeShown(const Picture& screen, const Box& picture) {
    if (picture.Empty()) return false;
    // The dark plate along the top edge, centred: its middle, which a line
    // this long always spans.
    const Box band = picture.Within(0.3, 0.008, 0.7, 0.045);
    // Small warm-white letters: smoothed, most of their pixels are mid-tones.
    const PixelTest letter = [](Rgb p) { return p.r >= 130 && p.g >= 120 && p.b + 10 <= p.r; };
    const PixelTest dark = [](Rgb p) { return p.r <= 45 && p.g <= 45 && p.b <= 65; };
    const int letters = screen.Count(letter, band);
    return letters >= picture.width / 8 && screen.Count(dark, band) + letters >= band.width * band.height * 7 / 10;
}

mode_t Kind(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// A player who keeps the save file in another folder, behind a link: the
// game reads it through the link, and what it saves lands there, whole,
// while the link stays a link.
TEST(Save, ASaveFileBehindALinkIsReadAndWrittenWhereTheLinkLeads) {
    DesktopSession session({1280, 720, false});
    ASSERT_TRUE(session.Ready());
    const std::string home = session.NewHome();
    std::filesystem::create_directories(home + "/Tavelin");
    std::filesystem::create_directories(home + "/synced");
    const std::string kept = home + "/synced/mine.sav";
    std::ofstream(kept, std::ios::binary) << kKept;
    const std::string save = home + "/Tavelin/TavelinData.sav";
    std::filesystem::create_symlink(kept, save);

    ProgramRun* run = session.StartProgram(home);
    ASSERT_NE(run, nullptr);
    GameOnDesktop game(session, *run);
    ASSERT_TRUE(game.AcceptAndReachMainMenu());
    run->process.Signal(SIGTERM);
    const std::optional<int> status = run->process.WaitExit();
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_EQ(*status, 0) << run->ErrorText();
    EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
    EXPECT_EQ(Kind(save), S_IFLNK) << "the link was replaced";
    EXPECT_TRUE(SaveFileWhole(kept)) << ReadFile(kept);
    EXPECT_NE(ReadFile(kept).find("\nKept\n"), std::string::npos) << "the settings were not read through the link";
    EXPECT_EQ(SavedMusicVolume(kept), 0.25f);
    EXPECT_EQ(run->ErrorText().find("could not be saved"), std::string::npos) << run->ErrorText();
}

// A named pipe or a folder at the save file's name: the game starts on its
// defaults without waiting on it, leaves it as it is, and tells the player
// in one line on the screen that the settings could not be saved.
TEST(Save, WhatIsNoSaveFileIsLeftAloneAndThePlayerIsToldOnTheScreen) {
    struct Case {
        const char* name;
        mode_t kind;
    };
    for (const Case c : {Case{"a named pipe", S_IFIFO}, Case{"a folder", S_IFDIR}}) {
        SCOPED_TRACE(c.name);
        DesktopSession session({1280, 720, false});
        ASSERT_TRUE(session.Ready());
        const std::string home = session.NewHome();
        std::filesystem::create_directories(home + "/Tavelin");
        const std::string save = home + "/Tavelin/TavelinData.sav";
        if (c.kind == S_IFIFO)
            ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(save);

        ProgramRun* run = session.StartProgram(home);
        ASSERT_NE(run, nullptr);
        GameOnDesktop game(session, *run);
        std::optional<GameOnDesktop::Seen> licence = game.WaitForLicence();
        ASSERT_TRUE(licence);
        EXPECT_FALSE(NoticeShown(licence->screen, licence->picture)) << "nothing was saved yet";
        // Accept: the licence's end saves the settings, which cannot be.
        const std::optional<Box> accept = GameOnDesktop::AcceptButton(licence->screen, licence->picture);
        ASSERT_TRUE(accept);
        session.Click(accept->CentreX(), accept->CentreY());
        const std::optional<GameOnDesktop::Seen> told = game.WaitFor(
            [](const Picture& s, const Box& p) { return !GameOnDesktop::IsLicence(s, p) && NoticeShown(s, p); },
            "settings-not-saved");
        ASSERT_TRUE(told);
        session.Keep(told->screen, "settings-not-saved");
        EXPECT_NE(run->ErrorText().find("Your settings could not be saved: TavelinData.sav "), std::string::npos)
            << run->ErrorText();
        run->process.Signal(SIGTERM);
        const std::optional<int> status = run->process.WaitExit();
        ASSERT_TRUE(status) << "SIGTERM did not end the program";
        EXPECT_FALSE(run->SanitizerReported()) << run->ErrorText();
        EXPECT_EQ(Kind(save), c.kind) << "what stood at the save file's name was replaced";
    }
}

}  // namespace
}  // namespace desktop

/*
 * Tests the game's settings variables and their save file: the values a fresh game starts with,
 * switches flipped by key codes, and loading and saving the six-line "Ver3" text. Each test runs
 * inside an EntityWorld, and SetUp points Globals.userDataFolder at a fresh temporary folder, so
 * every save and load in the test works inside that folder. TearDown clears the folder name again.
 * The key test replaces the Game::hooks function pointers with the fakes defined here. The
 * save-file tests put odd things at the save path, such as pipes, folders, links and oversized
 * files, and check that DataLoad falls back to the defaults and DataSave leaves them in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/GameVariables.h"
#include "framework/Globals.h"
#include "framework/PlayerNotice.h"
#include "framework/SaveFile.h"
#include "support/EntityWorld.h"
#include "support/FileSizeLimit.h"
#include "support/NotAFile.h"
#include "support/TempFolder.h"

using namespace world;

namespace {

// Fixture that gives each test its own user data folder, plus helpers to read and write the save
// file as raw bytes.
class GameTest : public EntityWorld {
protected:
    void SetUp() override {
        EntityWorld::SetUp();
        // Copies the temporary folder's path into the global buffer. It runs after the base SetUp,
        // and the folder lives as long as the fixture, so it exists for the whole test.
        CopyPath(Globals.userDataFolder, home.Path());
    }
    void TearDown() override {
        EntityWorld::TearDown();
        // An empty folder name is what the last lines of FailedWriteKeepsThePreviousFile use to
        // mean "no user data folder". Clearing it here keeps later tests from writing into a
        // folder that is gone.
        Globals.userDataFolder[0] = '\0';
    }
    // Binary mode keeps line ends exactly as written, so tests can compare the text byte for byte.
    std::string ReadSave() const {
        std::ifstream in(SaveFilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Truncates any earlier content so the file holds only the given text.
    void WriteSave(const std::string& text) const {
        std::ofstream out(SaveFilePath(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Allowed colour channel values: 0–63 or 191–254. For example, 100 and 255 both fail.
    static bool InRange(int value) { return (value >= 0 && value <= 63) || (value >= 191 && value <= 254); }

    TempFolder home;
};

// Gives 0 when stat fails, so the inode lambda in ASaveThatChangesNothingWritesNothing can use 0
// to mean no file.
std::uintmax_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_ino) : 0;
}

// Key codes that the fake KeyTriggered reports as triggered on every Update until the list is
// changed.
std::vector<int> pressed;
bool KeyTriggered(int code) { return std::find(pressed.begin(), pressed.end(), code) != pressed.end(); }
// Counts calls made through the rumble hook.
int rumbles = 0;
void Rumble(int) { ++rumbles; }

}  // namespace

TEST_F(GameTest, FreshGameHasItsDefaults) {
    Game* game = GetMyGame();
    ASSERT_NE(game, nullptr);
    const auto& v = GameVars();
    EXPECT_TRUE(v.inputFlag);
    EXPECT_FLOAT_EQ(v.playerGravity, -0.005f);
    EXPECT_EQ(v.playerRed, 255);
    EXPECT_EQ(v.playerGreen, 5);
    EXPECT_EQ(v.playerBlue, 150);
    EXPECT_EQ(v.SCORE_CHECKPOINT, 10);
    EXPECT_EQ(v.SCORE_MOONSHARD, 15);
    EXPECT_EQ(v.SCORE_GOAL, 20);
    EXPECT_EQ(v.SCORE_FIREFLY, 1);
    EXPECT_EQ(v.SCORE_KILL, 5);
    // What the save file would give is there before any load.
    EXPECT_EQ(v.playerName, "NoName");
    EXPECT_TRUE(v.rumbleOn && v.wiiControls && v.xbox360Controls && v.resolutionAuto);
    EXPECT_FLOAT_EQ(v.mVolume, 0.5f);
    EXPECT_FLOAT_EQ(v.sVolume, 0.5f);
    EXPECT_EQ(v.playerScores[15], 0);
    EXPECT_EQ(v.startPos, D3DXVECTOR3());
    // Reached by number like every other entity's variables.
    EXPECT_EQ(Variable<std::int32_t>(game, enum_SCORE_GOAL), 20);
    // The number lookup must give the very same object as the named field, not a copy.
    EXPECT_EQ(&Variable<bool>(game, enum_resolutionAuto), &v.resolutionAuto);
    // Fixes the variable's number so that any shift in the numbering fails here.
    EXPECT_EQ(enum_resolutionAuto, 462);
    // Load must put the level index back to 0 whatever it was before.
    CurrentLevelIndex = 7;
    Game::Load();
    EXPECT_EQ(CurrentLevelIndex, 0);
}

TEST_F(GameTest, FunctionKeysToggleTheSwitches) {
    Game::hooks.keyTriggered = &KeyTriggered;
    Game::hooks.rumble = &Rumble;
    rumbles = 0;
    auto& v = GameVars();
    // The code stays in the list, so each Update sees it again. The first Update turns rumble off
    // without a rumble. The second turns it back on and rumbles once.
    pressed = {0x41};
    Game::Update();
    EXPECT_FALSE(v.rumbleOn);
    EXPECT_EQ(rumbles, 0);
    Game::Update();
    EXPECT_TRUE(v.rumbleOn);
    EXPECT_EQ(rumbles, 1);
    // Three codes at once: each one flips its own switch in a single Update.
    pressed = {0x3F, 0x40, 0x42};
    Game::Update();
    EXPECT_FALSE(v.wiiControls);
    EXPECT_FALSE(v.resolutionAuto);
    EXPECT_FALSE(v.xbox360Controls);
    pressed.clear();
}

TEST_F(GameTest, MissingOrForeignFileGivesTheDefaults) {
    // A null entry stands for no file at all. "Ver2" is another version. "Ver3\r\n" has a CR
    // before the newline, and the test expects it to give the defaults too.
    for (const char* content : {static_cast<const char*>(nullptr), "Ver2\n1 2 3\n", "Ver3\r\n1 2 3\n"}) {
        SCOPED_TRACE(content != nullptr ? content : "no file");
        std::filesystem::remove(SaveFilePath());
        if (content != nullptr) WriteSave(content);
        auto& v = GameVars();
        // Values that differ from the defaults, so the checks below show the defaults were put
        // back and not just left over.
        v.playerName = "Someone";
        v.SCORE_GOAL = 99;
        v.rumbleOn = false;
        v.mVolume = 0.1f;
        // The load is repeated twenty times, and the colour rule is checked after each one. Every
        // channel must be in range, and at least one must be 191 or higher.
        for (int round = 0; round < 20; ++round) {
            DataLoad();
            EXPECT_TRUE(InRange(v.playerRed) && InRange(v.playerGreen) && InRange(v.playerBlue));
            EXPECT_TRUE(v.playerRed >= 191 || v.playerGreen >= 191 || v.playerBlue >= 191);
        }
        EXPECT_EQ(v.playerName, "NoName");
        EXPECT_EQ(v.SCORE_GOAL, 20);
        EXPECT_TRUE(v.rumbleOn);
        // With no usable file the player counts as playing for the first time.
        EXPECT_EQ(v.firstTimePlaying, 1);
        EXPECT_FLOAT_EQ(v.mVolume, 0.5f);
    }
}

// Whatever stands at the save file's name, the program reaches its first
// screen: what is not a save file gives the defaults, without a wait and
// without reading more than a save file can hold.
TEST_F(GameTest, WhatCannotBeASaveFileGivesTheDefaultsWithoutWaitingOrReadingOn) {
    // The most a save file may hold. The byte check below allows one extra byte, enough to find
    // out that a file goes past the limit.
    constexpr std::uint64_t kSaveLimit = 64 * 1024;
    const std::string valid = "Ver3\n1 2 3\n11 16 21 2 6\nKept\n0 0 0 0 0\n0.250000 0.750000\n";
    struct Case {
        const char* what;
        bool (*place)(const std::string& path, const std::string& valid);
    };
    const Case cases[] = {
        {"a named pipe with no writer",
         [](const std::string& path, const std::string&) { return notafile::Place(notafile::Kind::NamedPipe, path); }},
        {"a link to /dev/zero",
         [](const std::string& path, const std::string&) {
             return notafile::Place(notafile::Kind::EndlessDevice, path);
         }},
        {"a folder",
         [](const std::string& path, const std::string&) { return notafile::Place(notafile::Kind::Folder, path); }},
        {"a good beginning, then a line of 300 MB",
         [](const std::string& path, const std::string& valid) {
             // Keeps the first three lines of the valid save, everything before "Kept", and then
             // adds a single 300 MB line.
             return notafile::PlaceLongFile(path, valid.substr(0, valid.find("Kept")), 300ull * 1024 * 1024);
         }},
        {"a good save followed by more than a save file holds",
         [](const std::string& path, const std::string& valid) {
             // A file one byte past the limit that begins with a complete valid save. It must
             // still give the defaults.
             return notafile::PlaceLongFile(path, valid, kSaveLimit + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all, because an earlier case may have left a folder at the path.
        std::filesystem::remove_all(SaveFilePath());
        ASSERT_TRUE(c.place(SaveFilePath(), valid));
        auto& v = GameVars();
        v.playerName = "Someone";
        v.SCORE_GOAL = 99;
        v.rumbleOn = false;
        v.mVolume = 0.1f;
        // Counts the bytes the load reads, so an endless device or a huge file that is read to its
        // end shows up as a failure.
        const std::uint64_t bytes = notafile::BytesReadBy([] { DataLoad(); });
        EXPECT_LE(bytes, kSaveLimit + 1);
        EXPECT_EQ(v.playerName, "NoName");
        EXPECT_EQ(v.SCORE_GOAL, 20);
        EXPECT_TRUE(v.rumbleOn);
        EXPECT_FLOAT_EQ(v.mVolume, 0.5f);
        // Saving leaves what is no file of the player's alone, and says so.
        std::filesystem::file_status before = std::filesystem::symlink_status(SaveFilePath());
        PlayerNotice::Clear();
        DataSave();
        EXPECT_EQ(std::filesystem::symlink_status(SaveFilePath()).type(), before.type());
        // Only the long regular files are overwritten, quietly, with a fresh Ver3 save. Pipes,
        // folders and links must get a notice that starts with the given text. rfind at position 0
        // is a starts-with test.
        if (std::filesystem::is_regular_file(before)) {
            EXPECT_EQ(PlayerNotice::Current(), "");
            EXPECT_EQ(ReadSave().substr(0, 5), "Ver3\n");
        } else {
            EXPECT_EQ(PlayerNotice::Current().rfind("Your settings could not be saved: TavelinData.sav ", 0), 0u)
                << PlayerNotice::Current();
        }
    }

    // Up to the bound, it is read as any save file: what follows the six
    // lines is left alone.
    std::filesystem::remove_all(SaveFilePath());
    // A file of exactly the limit is accepted. Its six valid lines are read and the padding after
    // them is ignored.
    ASSERT_TRUE(notafile::PlaceLongFile(SaveFilePath(), valid, kSaveLimit));
    DataLoad();
    EXPECT_EQ(GameVars().playerName, "Kept");
    EXPECT_EQ(GameVars().SCORE_GOAL, 21);
    EXPECT_FLOAT_EQ(GameVars().sVolume, 0.75f);
}

TEST_F(GameTest, SaveAndLoadRoundTrip) {
    auto& v = GameVars();
    v.playerRed = 12;
    v.playerGreen = 200;
    v.playerBlue = 40;
    v.SCORE_CHECKPOINT = 11;
    v.SCORE_MOONSHARD = 16;
    v.SCORE_GOAL = 21;
    v.SCORE_FIREFLY = 2;
    v.SCORE_KILL = 6;
    v.playerName = "Rowan Ash";
    v.rumbleOn = false;
    v.wiiControls = true;
    v.xbox360Controls = false;
    v.resolutionAuto = true;
    v.firstTimePlaying = 0;
    v.mVolume = 0.25f;
    v.sVolume = 0.75f;
    DataSave();
    // Lines in order: version, colour, five scores, name, then rumble, wii, xbox360,
    // resolutionAuto and firstTimePlaying as 0/1, then two volumes with six decimals.
    EXPECT_EQ(ReadSave(), "Ver3\n12 200 40\n11 16 21 2 6\nRowan Ash\n0 1 0 1 0\n0.250000 0.750000\n");
    // No ".tmp" file may be left next to the save after a successful save.
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath() + ".tmp"));

    // Re-initialises the game before loading, so the checks below test what was read from the
    // file.
    Game::_FirstInit();
    DataLoad();
    auto& w = GameVars();
    EXPECT_EQ(w.playerRed, 12);
    EXPECT_EQ(w.playerGreen, 200);
    EXPECT_EQ(w.playerBlue, 40);
    EXPECT_EQ(w.SCORE_CHECKPOINT, 11);
    EXPECT_EQ(w.SCORE_KILL, 6);
    EXPECT_EQ(w.playerName, "Rowan Ash");
    EXPECT_FALSE(w.rumbleOn);
    EXPECT_TRUE(w.wiiControls);
    EXPECT_FALSE(w.xbox360Controls);
    EXPECT_TRUE(w.resolutionAuto);
    EXPECT_EQ(w.firstTimePlaying, 0);
    EXPECT_FLOAT_EQ(w.mVolume, 0.25f);
    EXPECT_FLOAT_EQ(w.sVolume, 0.75f);
}

TEST_F(GameTest, NamesThatCouldShiftTheLines) {
    struct Case {
        const char* what;
        std::string name;
        std::string saved;
    };
    // Each case gives the name set in the game and the name that must appear in the file. An empty
    // name is stored as NoName, line breaks are removed, and 300 characters are cut to 127.
    const Case cases[] = {
        {"empty", "", "NoName"},
        {"NoName", "NoName", "NoName"},
        {"line breaks", "two\r\nlines\n", "twolines"},
        {"too long", std::string(300, 'x'), std::string(127, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameVars().playerName = c.name;
        GameVars().mVolume = 0.125f;
        DataSave();
        const std::string text = ReadSave();
        // Exactly six newlines, so no name can add a line or move the lines after it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
        EXPECT_NE(text.find("\n" + c.saved + "\n"), std::string::npos);
        // Clearing the volume and getting 0.125 back after the load shows that the lines after the
        // name were still read in their right place.
        GameVars().mVolume = 0.0f;
        DataLoad();
        EXPECT_EQ(GameVars().playerName, c.saved);
        EXPECT_FLOAT_EQ(GameVars().mVolume, 0.125f);
    }
}

TEST_F(GameTest, ShortFileChangesOnlyWhatItHolds) {
    // A file with only the header and colour line changes the colour and leaves the scores and the
    // name as they were.
    WriteSave("Ver3\n1 2 3\n");
    auto& v = GameVars();
    v.SCORE_GOAL = 33;
    v.playerName = "Kept";
    DataLoad();
    EXPECT_EQ(v.playerRed, 1);
    EXPECT_EQ(v.playerGreen, 2);
    EXPECT_EQ(v.playerBlue, 3);
    EXPECT_EQ(v.SCORE_GOAL, 33);
    EXPECT_EQ(v.playerName, "Kept");
    // A partial switches line sets only the switches it gives.
    WriteSave("Ver3\n1 2 3\n10 15 20 1 5\nName\n0 0\n");
    // Set to true before loading a switches line with only two values. It must stay true, while
    // rumble and wii take the two zeros.
    v.xbox360Controls = true;
    DataLoad();
    EXPECT_FALSE(v.rumbleOn);
    EXPECT_FALSE(v.wiiControls);
    EXPECT_TRUE(v.xbox360Controls);
}

TEST_F(GameTest, FailedWriteKeepsThePreviousFile) {
    GameVars().playerName = "First";
    DataSave();
    const std::string before = ReadSave();
    // No file may grow in this process for a moment, so the new text cannot be written.
    {
        // While this object is alive, no file in the process may grow. The save therefore fails,
        // and the scope ends the limit before the file is read back.
        FileSizeLimit noGrowth(0);
        GameVars().playerName = "Second";
        DataSave();
    }
    EXPECT_EQ(ReadSave(), before);
    // The notice names the file and gives the system's text for EFBIG.
    EXPECT_EQ(PlayerNotice::Current(),
              "Your settings could not be saved: TavelinData.sav: " + std::string(std::strerror(EFBIG)));
    // No user data folder: nothing is written anywhere.
    Globals.userDataFolder[0] = '\0';
    // With no folder name, saving must do nothing and must not crash. The test has no check after
    // this call.
    DataSave();
}

// A save that would change nothing leaves the file as it is (no new file put
// in its place, nothing flushed); a change, or a file gone or altered from
// outside, is written.
TEST_F(GameTest, ASaveThatChangesNothingWritesNothing) {
    // The inode shows whether a save put a new file in place. 0 means no file.
    const auto inode = [] { return std::filesystem::exists(SaveFilePath()) ? InodeOf(SaveFilePath()) : 0; };
    GameVars().playerName = "Same";
    DataSave();
    const std::string first = ReadSave();
    const auto written = inode();
    ASSERT_NE(written, 0u);
    DataSave();
    // An unchanged save must not replace the file, so the inode stays the same.
    EXPECT_EQ(inode(), written) << "an unchanged save was written again";
    GameVars().playerName = "Other";
    DataSave();
    // A change is written as a new file, which shows up as a new inode.
    EXPECT_NE(inode(), written);
    EXPECT_NE(ReadSave().find("\nOther\n"), std::string::npos);
    // Putting the old text back from outside makes the file differ from the game's state, even
    // though the game's state has not changed since its last save. The next save must still write
    // it.
    WriteSave(first);
    DataSave();
    EXPECT_NE(ReadSave().find("\nOther\n"), std::string::npos) << "a file altered from outside is written anew";
    std::filesystem::remove(SaveFilePath());
    DataSave();
    EXPECT_NE(ReadSave().find("\nOther\n"), std::string::npos) << "a file gone is written anew";
}

// A player who keeps the save file elsewhere, behind a link: it is read
// through the link, and saved there, the link staying a link.
TEST_F(GameTest, ASaveFileBehindALinkIsReadAndWrittenWhereTheLinkLeads) {
    TempFolder elsewhere;
    const std::string kept = elsewhere / "mine.sav";
    {
        std::ofstream out(kept, std::ios::binary);
        out << "Ver3\n1 2 3\n11 16 21 2 6\nKept\n0 0 0 0 0\n0.250000 0.750000\n";
    }
    // The save path becomes a link to a file in another folder.
    std::filesystem::create_symlink(kept, SaveFilePath());
    DataLoad();
    EXPECT_EQ(GameVars().playerName, "Kept");
    GameVars().playerName = "Changed";
    PlayerNotice::Clear();
    DataSave();
    // Saving must write through the link. The link stays a link, and the new name ends up in the
    // target file.
    EXPECT_TRUE(std::filesystem::is_symlink(SaveFilePath()));
    std::ifstream in(kept, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nChanged\n"), std::string::npos) << text.str();
    EXPECT_EQ(PlayerNotice::Current(), "");
}

TEST_F(GameTest, BasicLevelStartsAsAnEmptyTenByTenGrid) {
    LevelCollision& grid = GameVars().basicLevel;
    // The basic level is a 10×10 grid with every cell 0.
    EXPECT_EQ(grid.GetWidth(), 10);
    EXPECT_EQ(grid.GetHeight(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(grid.GetCell(x, y), 0);
    // Reached by its variable number like every other game variable.
    EXPECT_EQ(FindVariable<LevelCollision>(GetMyGame(), enum_basicLevel), &grid);
}

// The menu variants made by name, and what their clicks and frames do.
#include <cmath>
#include <set>

#include "framework/GameVariables.h"
#include "framework/Progress.h"
#include "networking/Match.h"
#include "objects/Player.h"
#include "screens/MenuVariants.h"
#include "screens/PlayWorld.h"
#include "screens/ScreenInput.h"
#include "screens/TitleInstruction.h"
#include "support/TempUserFolder.h"
#include "widgets/Cursor.h"
#include "widgets/Text.h"

using playtest::PlayWorld;

namespace {

// One row per menu variant: the registered name, the type it is built on, and what a fresh copy
// must carry; each field is checked only when its row says it is set, so rows such as HeldButton
// assert nothing but the base.
struct Expected {
    const char* name;
    const char* base;
    bool placed;  // a position is set
    float x, y, z;
    float w, h;           // negative: no size is set
    const char* texture;  // null: not set
    const char* label;    // null: no label object
};

// The size several of the larger buttons share, named once so their rows agree.
constexpr float kWide = 0.39133334f, kTall = 0.08533334f;

// Every variant the menu registers has a row; the count check at the end of the first test fails
// if a row is added or removed without the other. An empty label, as for extendedButton, still
// means a label object exists, unlike null.
const Expected kTable[] = {
    {"CancelButton", "Button", true, 0.2f, -0.15f, 0, 0.3f, 0.1f, "cancelButton", nullptr},
    {"ContinuePlaying", "Button", true, 0.3f, -0.15f, 0, kWide, kTall, "continuePlayingButton", nullptr},
    {"counterToggleButton", "Button", true, 0.7f, -0.22f, 0, 0.3f, 0.1f, "counterToggleOnButton", nullptr},
    {"customGame", "TextButton", true, -0.7f, -0.03f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Custom Game"},
    {"CustomizeButton", "Button", true, -0.35f, -0.22f, 0, 0.3f, 0.1f, "customizeButton", nullptr},
    {"DisplayCharacter", "Player", true, 0.6f, 0.2f, -0.8f, 0.4f, 0.4f, nullptr, nullptr},
    {"DisplayCharacterBack", "Graphic", true, -0.7f, -0.32f, -1.0f, 0.3f, 0.3f, "baseButton", nullptr},
    {"EULAACCEPT", "Button", true, 0.45f, -0.4f, 0, 0.3f, 0.1f, "EULA ACCEPT", nullptr},
    {"EULADECLINE", "Button", true, -0.45f, -0.4f, 0, 0.3f, 0.1f, "EULA DECLINE", nullptr},
    {"extendedButton", "TextButton", true, -0.6f, -0.35f, 0, kWide, kTall, "optionsButton", ""},
    {"Facebook", "Button", true, 0.75f, -0.3f, 0, 0.24f, 0.0735f, "facebook", nullptr},
    {"FullScreenButton", "Button", true, 0, -0.22f, 0, 0.3f, 0.1f, "fullscreenButton", nullptr},
    {"HeldButton", "Button", false, 0, 0, 0, -1, -1, nullptr, nullptr},
    {"hostGame", "Button", true, -0.6f, 0.3f, 0, 0.3f, 0.1f, "hostGameButton", nullptr},
    {"Instructions", "Button", true, -0.6f, -0.15f, 0, kWide, kTall, "howToPlayButton", nullptr},
    {"joinGame", "Button", true, 0.6f, -0.4f, 0, 0.3f, 0.1f, "joinGameButton", nullptr},
    {"MMCursor", "Cursor", false, 0, 0, 0, 40, 40, "moonShard", nullptr},
    {"MMSuperCursor", "MMCursor", false, 0, 0, 0, 80, 80, "moonShard", nullptr},
    {"NetCursor", "Cursor", false, 0, 0, 0, 0.05f, 0.05f, "Cursor A", nullptr},
    {"OpenButton", "Button", true, 0.2f, -0.15f, 0, 0.3f, 0.1f, "openButton", nullptr},
    {"PauseMenuHowToPlay", "TextButton", true, 0, 0, 100, 0.4f, kTall, "baseButton", "#0x444434#How To Play"},
    {"PauseMenuResumeButton", "TextButton", true, 0, 0.3f, 100, 0.4f, kTall, "baseButton", "#0x444434#Resume"},
    {"PauseMenuReturnMainMenu", "TextButton", true, 0, -0.3f, 100, 0.4f, kTall, "baseButton", "#0x444434#Main Menu"},
    {"Quickstart", "TextButton", true, -0.7f, 0.04f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Quickstart"},
    {"Quit", "Button", true, -0.6f, -0.45f, 0, kWide, kTall, "QuitButton", nullptr},
    {"QuitButton", "Button", true, -0.3f, -0.15f, 0, kWide, kTall, "quitButton", nullptr},
    {"quitToMainMenu", "TextButton", true, -0.7f, -0.04f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Main Menu"},
    {"resolutionToggleButton", "Button", true, -0.35f, -0.4f, 0, 0.3f, 0.1f, "resolutionAutoButton", nullptr},
    {"ReturnToPause", "Button", true, 0, 0, 0, 0.3f, 0.1f, "backButton", nullptr},
    {"rummbleToggleButton", "Button", true, 0, -0.4f, 0, 0.3f, 0.1f, "rummbleToggleOnButton", nullptr},
    {"sliderA", "VSlider", true, 0.05f, -0.09f, 0, 0.03f, 0.79f, nullptr, nullptr},
    {"sliderB", "HSlider", true, 0.15f, -0.09f, 0, 0.5f, 0.04f, nullptr, nullptr},
    {"StartGame", "Button", true, -0.6f, 0.05f, 0, kWide, kTall, "newGameButton", nullptr},
    {"StartServer", "TextButton", true, 0.65f, -0.4f, 0, 0.4f, 0.1f, "baseButton", "#0x444434#Start Game"},
    {"TestSoundButton", "Button", true, -0.6f, -0.05f, 0, 0.3f, 0.1f, "continueButton", nullptr},
    {"TitleCharacter", "Player", true, 0.6f, 0.2f, -0.8f, 1, 1, nullptr, nullptr},
    {"toCredits", "TextButton", true, -0.7f, -0.11f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Credits"},
    {"toCustomize", "TextButton", true, -0.7f, -0.43f, 0, 0.28f, 0.06f, "baseButton", "#0x444434#Customize"},
    {"toInstructions", "TextButton", true, -0.7f, -0.18f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#How To Play"},
    {"toLvEditor", "TextButton", true, -0.7f, -0.25f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Level Editor"},
    {"toMMenu", "TextButton", true, 0.7f, -0.4f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Main Menu"},
    {"toMultiplayer", "TextButton", true, -0.7f, -0.04f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Multiplayer"},
    {"toOptions", "TextButton", true, -0.7f, -0.32f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Options"},
    {"toQuit", "TextButton", true, -0.7f, -0.39f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Quit"},
    {"toSingleplayer", "TextButton", true, -0.7f, 0.03f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Singleplayer"},
    {"toWherever", "TextButton", true, 0.7f, -0.43f, 0, 0.35f, 0.07f, "baseButton", "#0x444434#Back"},
    {"Twitter", "Button", true, 0.75f, -0.4f, 0, 0.24f, 0.0835f, "twitter", nullptr},
    {"wiiToggleButton", "Button", true, 0.35f, -0.22f, 0, 0.3f, 0.1f, "wiiToggleOnButton", nullptr},
    {"xboxToggleButton", "Button", true, 0.35f, -0.4f, 0, 0.3f, 0.1f, "xBoxToggleOnButton", nullptr},
};

// State behind the hooks lives in function-local statics because the hook lambdas capture nothing;
// SetUp puts every one back before each test. True means an opener took the page.
bool& OpenerFound() {
    static bool found = true;
    return found;
}
// Each address the openPage hook was given, in call order.
std::vector<std::string>& Opened() {
    static std::vector<std::string> pages;
    return pages;
}
// The answer the remoteConnected hook gives; SetUp makes it true.
bool& RemoteConnected() {
    static bool connected = false;
    return connected;
}
// The answer the closePressed hook gives; tests flip it frame by frame to tell a held key from a
// new press.
bool& ClosePressed() {
    static bool pressed = false;
    return pressed;
}
// How many times each level was built; operator[] makes a zero entry the first time a name is
// asked for, and the map outlives each test, so tests reset the entry they read.
int& Loads(const std::string& level) {
    static std::map<std::string, int> loads;
    return loads[level];
}
// A level builder with the name as a template argument, so it stays a plain function that
// RegisterLevel can take while still knowing which level it counts.
template <const char* Name>
void CountLoads(Entity*, const Entity*) {
    ++Loads(Name);
    Engine::_MakeCopy("Behavior", 5.0);
}
// A named array, since a string literal cannot be a template argument; its text must match the
// name registered for the counting builder.
constexpr char kTarget[] = "Target";

// Every test starts in a registered blank level with the menu's hooks replaced by the statics
// above.
class MenuVariantsTest : public PlayWorld {
protected:
    void SetUp() override {
        PlayWorld::SetUp();
        // Records the address and reports success or failure from OpenerFound, so a test can both
        // read what was opened and make the opening fail.
        MenuVariants::hooks.openPage = [](const char* address) {
            Opened().emplace_back(address);
            return OpenerFound();
        };
        OpenerFound() = true;
        MenuVariants::hooks.remoteConnected = [] { return RemoteConnected(); };
        MenuVariants::hooks.closePressed = [] { return ClosePressed(); };
        Opened().clear();
        RemoteConnected() = true;
        ClosePressed() = false;
        // The blank level reuses the play-level builder, and one frame runs before any test adds
        // objects to it.
        world::RegisterLevel("Blank", &objtest::BuildPlayLevel);
        state = NewState("Blank");
        Frame();
    }
    void TearDown() override {
        // Hooks and screen input go back to their defaults so no lambda installed here, such as
        // the title prompt's, which reads a test's local through a pointer, is called after the
        // test ends.
        MenuVariants::ResetHooks();
        ResetScreenInput();
        PlayWorld::TearDown();
    }
    // A copy of a registered type in the test's state; the name matters where the code looks
    // objects up, as with "Transit" and "NetError".
    Object* Make(const char* type, const char* name = "") { return Object::MakeCopy(state, type, name); }
    // Fires the button's "Logic" event with the button as both source and target, standing in for
    // a pointer or key press.
    void Click(Entity* button) { Entity::_DoEvent("Logic", button, button); }
};

TEST_F(MenuVariantsTest, EachVariantIsMadeByNameWithItsBasePlaceSizePictureAndLabel) {
    for (const Expected& e : kTable) {
        SCOPED_TRACE(e.name);
        // Checked before Make so an unregistered name fails as such rather than as a null copy.
        auto found = Object::_exobjects.find(e.name);
        ASSERT_NE(found, Object::_exobjects.end()) << "not registered";
        EXPECT_EQ(found->second->BaseName(), e.base);
        Object* o = Make(e.name);
        ASSERT_NE(o, nullptr);
        if (e.placed) {
            const auto* p = FindVariable<D3DXVECTOR3>(o, enum_position);
            ASSERT_NE(p, nullptr);
            EXPECT_FLOAT_EQ(p->x, e.x);
            EXPECT_FLOAT_EQ(p->y, e.y);
            EXPECT_FLOAT_EQ(p->z, e.z);
        }
        // A negative width in the row skips the size check; the cursor rows' sizes are on another
        // scale from the buttons'.
        if (e.w >= 0.0f) {
            const auto* s = FindVariable<D3DXVECTOR2>(o, enum_size);
            ASSERT_NE(s, nullptr);
            EXPECT_FLOAT_EQ(s->x, e.w);
            EXPECT_FLOAT_EQ(s->y, e.h);
        }
        if (e.texture != nullptr) {
            const auto* t = FindVariable<const char*>(o, enum_texture);
            ASSERT_NE(t, nullptr);
            EXPECT_STREQ(*t, e.texture);
        }
        // Read through MenuVariants::Label, which finds the text of the label object.
        if (e.label != nullptr) {
            EXPECT_EQ(MenuVariants::Label(o), e.label);
        }
    }
    // 49 rows: the registered set and the table must change together.
    EXPECT_EQ(std::size(kTable), 49u);
}

TEST_F(MenuVariantsTest, TheLargeCursorCarriesTheMoonCursorsDrawingAtEightyPixels) {
    Object* small = Make("MMCursor");
    Object* large = Make("MMSuperCursor");
    // The large cursor shares the moon cursor's draw event, which is not the base Cursor's.
    EXPECT_TRUE(large->GetEvent("GraphicsDraw") == small->GetEvent("GraphicsDraw"));
    EXPECT_FALSE(large->GetEvent("GraphicsDraw") == Event(&ObjectData::Cursor::GraphicsDraw));
    // The halo: white-blue at phase 0, dimmer at pi.
    EXPECT_EQ(ObjectData::Cursor::Tint(0.0f), 0xFFFFFFF0u);
    // Between the two phases only the two middle bytes change, FF to 9F; the top and bottom bytes
    // stay.
    EXPECT_EQ(ObjectData::Cursor::Tint(3.14159265f), 0xFF9F9FF0u);
}

TEST_F(MenuVariantsTest, TheTitlePromptStartsAtAlpha139AndFadesForGoodAfterTheFirstInput) {
    bool pressed = false;
    // Static so the captureless hook can reach the local flag; TearDown's ResetScreenInput removes
    // the hook before the flag goes away.
    static bool* input = &pressed;
    screenInput.anythingPressed = [] { return *input; };
    Object* prompt = Make("TitleInstruction");
    Frame();
    ASSERT_FALSE(objtest::Recorded().quads.empty());
    // The top byte of the last drawn quad's colour is its alpha.
    EXPECT_EQ(objtest::Recorded().quads.back().colour >> 24, 139u);
    pressed = true;
    Frame();
    pressed = false;
    Frames(10);
    const auto& v = VariablesOf<ObjectData::TitleInstruction::Variables>(prompt);
    // 0.9^11, about 0.314, counts eleven frames (the one with the press and the ten after, with
    // pressed false again), each taking a factor 0.9, so the fade does not need the input to stay
    // on.
    EXPECT_NEAR(v.disappear, std::pow(0.9f, 11.0f), 1e-5f) << "it goes on fading without input";
}

TEST_F(MenuVariantsTest, AFadeClickedTwiceInOneFadeSwitchesOnce) {
    world::RegisterLevel("Target", &CountLoads<kTarget>);
    // Reset because the count map survives from other tests.
    Loads("Target") = 0;
    // toWherever has no fixed target (FadeTarget gives it ""); it leads to the level named here
    // when clicked.
    GameVars().backToWhere = "Target";
    // The fade the buttons start, named as in every test here that expects a switch.
    Object* fade = Make("Transition", "Transit");
    Object* back = Make("toWherever");
    Click(back);
    Frames(10);
    // Taken ten frames into the fade; the second click must leave the counter where it was rather
    // than restart it.
    const std::int32_t counter = VariablesOf<ObjectData::Transition::Variables>(fade).counter;
    Click(back);
    EXPECT_EQ(VariablesOf<ObjectData::Transition::Variables>(fade).counter, counter) << "the fade goes on";
    Frames(40);
    EXPECT_EQ(state->GetLevelName(), "Target");
    // One build proves the two clicks switched only once.
    EXPECT_EQ(Loads("Target"), 1);
    EXPECT_EQ(MenuVariants::FadeTarget("toQuit"), "QuitConfirm");
    EXPECT_EQ(MenuVariants::FadeTarget("toWherever"), "");
}

TEST_F(MenuVariantsTest, AButtonToAScreenNotRegisteredIsNotMade) {
    std::string missing;
    // Keeps the last row whose button leads to a screen that is not registered; with none, the
    // test has nothing to check and skips.
    for (const Expected& e : kTable)
        if (const std::string target = MenuVariants::FadeTarget(e.name);
            !target.empty() && !Level::_IsRegistered(target))
            missing = e.name;
    if (missing.empty()) GTEST_SKIP() << "every screen a button leads to is registered";
    // SpawnButton builds in the current state, so this state is made current for the calls and
    // cleared after, so no later code finds it current.
    State::_currentState = state;
    EXPECT_EQ(MenuVariants::SpawnButton(missing), nullptr) << missing;
    EXPECT_NE(MenuVariants::SpawnButton("toQuit"), nullptr);
    EXPECT_NE(MenuVariants::SpawnButton("Facebook"), nullptr);
    State::_currentState = nullptr;
}

TEST_F(MenuVariantsTest, AskAgainChangesItsLabelThenLeavesOnTheSecondClick) {
    Make("Transition", "Transit");
    Object* ask = Make("quitToMainMenu");
    // The first click only swaps the label to the question; the level stays for forty frames.
    Click(ask);
    EXPECT_EQ(MenuVariants::Label(ask), "#0x444434#Are you sure?");
    Frames(40);
    EXPECT_EQ(state->GetLevelName(), "Blank") << "the first click only asks";
    Click(ask);
    Frames(40);
    EXPECT_EQ(state->GetLevelName(), "MainMenu");
}

// Singleplayer leads to the single-play screen, which fills the order when
// the player chooses where to start.
TEST_F(MenuVariantsTest, SingleplayerLeadsToTheSinglePlayScreenAndLeavesTheOrderAlone) {
    // Set beforehand so the checks after the click show it changed neither.
    CurrentLevelIndex = 5;
    LevelOrder = {"x"};
    Make("Transition", "Transit");
    Object* button = Make("toSingleplayer");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(MenuVariants::FadeTarget("toSingleplayer"), "SinglePlayerMenu");
    Click(button);
    EXPECT_EQ(CurrentLevelIndex, 5);
    EXPECT_EQ(LevelOrder, std::vector<std::string>{"x"});
    Frames(40);
    EXPECT_EQ(state->GetLevelName(), "SinglePlayerMenu");
}

TEST_F(MenuVariantsTest, TheSinglePlayerOrderHoldsTheThirteenLevels) {
    GameVars().playerScores[3] = 7;
    CurrentLevelIndex = 5;
    LevelOrder = {"x"};
    LevelOrderNumbers = {9};
    // Zeroes the scores, sets the index to 0 and fills both lists: thirteen names and the numbers
    // 0 to 12.
    MenuVariants::PrepareBuiltInOrder();
    EXPECT_EQ(GameVars().playerScores[3], 0);
    EXPECT_EQ(CurrentLevelIndex, 0);
    ASSERT_EQ(LevelOrder.size(), 13u);
    EXPECT_EQ(LevelOrder.front(), "GrassLevel01");
    EXPECT_EQ(LevelOrder.back(), "SpeedyLevel3");
    std::vector<int> numbers(13);
    for (int i = 0; i < 13; ++i) numbers[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(LevelOrderNumbers, numbers);
    // The numbers are global and would reach the next test.
    LevelOrderNumbers.clear();
}

// The counter's choice is the progress file's, written at its click.
TEST_F(MenuVariantsTest, TheCounterToggleShowsAndKeepsItsChoice) {
    // A fresh user folder for the progress file, for this test only; Load reads whatever is there.
    TempUserFolder folder;
    Progress::Load();
    Object* button = Make("counterToggleButton");
    Frame();
    EXPECT_STREQ(*FindVariable<const char*>(button, enum_texture), "counterToggleOnButton");
    Click(button);
    Frame();
    EXPECT_STREQ(*FindVariable<const char*>(button, enum_texture), "counterToggleOffButton");
    // Clearing the in-memory record before Load proves the choice came back from the file written
    // at the click.
    Progress::Current() = Progress::Record{};
    ASSERT_TRUE(Progress::Load());
    EXPECT_FALSE(Progress::Current().showCounter);
    Click(button);
    ASSERT_TRUE(Progress::Load());
    EXPECT_TRUE(Progress::Current().showCounter);
    // Leaves no counter choice in memory for later tests.
    Progress::Current() = Progress::Record{};
}

TEST_F(MenuVariantsTest, TogglesShowTheirSettingAndFlipIt) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop set and read any of the four settings.
        bool GameData::TheGame::GameVariables::*setting;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"rummbleToggleButton", &GameData::TheGame::GameVariables::rumbleOn, "rummbleToggleOnButton",
         "rumbleToggleOffButton"},
        {"wiiToggleButton", &GameData::TheGame::GameVariables::wiiControls, "wiiToggleOnButton", "wiiToggleOffButton"},
        {"xboxToggleButton", &GameData::TheGame::GameVariables::xbox360Controls, "xBoxToggleOnButton",
         "xBoxToggleOffButton"},
        {"resolutionToggleButton", &GameData::TheGame::GameVariables::resolutionAuto, "resolution480Button",
         "resolutionAutoButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from false so the first frame must show its off picture.
        GameVars().*c.setting = false;
        Object* button = Make(c.name);
        Frame();
        EXPECT_STREQ(*FindVariable<const char*>(button, enum_texture), c.off);
        Click(button);
        EXPECT_TRUE(GameVars().*c.setting);
        Frame();
        EXPECT_STREQ(*FindVariable<const char*>(button, enum_texture), c.on);
    }
    // No window: the full-screen button shows the windowed picture, and its
    // click changes nothing.
    Object* full = Make("FullScreenButton");
    Frame();
    EXPECT_STREQ(*FindVariable<const char*>(full, enum_texture), "windowedButton");
    Click(full);
    Frame();
    EXPECT_STREQ(*FindVariable<const char*>(full, enum_texture), "windowedButton");
}

TEST_F(MenuVariantsTest, TurningRumbleOnVibratesThePadAndTheRemoteOnlyWithItsControlsOn) {
    Object* rumble = Make("rummbleToggleButton");
    // Set after the button is made; the first click turns rumble on, which vibrates the pad once
    // at 100 and the remote not at all while its controls are off.
    GameVars().rumbleOn = false;
    GameVars().wiiControls = false;
    Click(rumble);
    EXPECT_EQ(objtest::Recorded().padRumbles, std::vector<unsigned>{100});
    EXPECT_TRUE(objtest::Recorded().remoteRumbles.empty());
    Click(rumble);  // off: nothing
    EXPECT_EQ(objtest::Recorded().padRumbles.size(), 1u);
    GameVars().wiiControls = true;
    // With remote controls on, turning rumble on vibrates both: one remote rumble and a second pad
    // rumble.
    Click(rumble);
    EXPECT_EQ(objtest::Recorded().remoteRumbles, std::vector<unsigned>{100});
    EXPECT_EQ(objtest::Recorded().padRumbles.size(), 2u);
}

// Friends and News open pages shipped with the game: how to play with
// friends on a local network, and this version's release notes, as files
// the browser reads. With no opener the menu says so.
TEST_F(MenuVariantsTest, FriendsAndNewsOpenTheGamesOwnPagesAndSayWhenNoOpenerIsFound) {
    // The menu writes its failure message into the text message named "NetError", so it exists
    // before any click.
    Object* line = Make("TextMsg", "NetError");
    Click(Make("Facebook"));
    Click(Make("Twitter"));
    ASSERT_EQ(Opened().size(), 2u);
    // Each opened address paired with words its file must contain; which address is which follows
    // the click order.
    const std::pair<std::string, const char*> pages[] = {{Opened()[0], "on your network"},
                                                         {Opened()[1], GF_PROJECT_VERSION}};
    for (const auto& [address, words] : pages) {
        SCOPED_TRACE(address);
        ASSERT_EQ(address.rfind("file:///", 0), 0u);
        std::ifstream page(address.substr(7));
        ASSERT_TRUE(page) << "no page there";
        const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(words), std::string::npos);
    }
    EXPECT_NE(Opened()[0].find("friends"), std::string::npos);
    EXPECT_NE(Opened()[1].find("news"), std::string::npos);
    // A reference, so the same text is read again after the failing click.
    const auto& message = ObjectData::Text::Find(*FindVariable<Object*>(line, enum_textObj))->text;
    EXPECT_EQ(message, "");

    OpenerFound() = false;
    Click(Make("Twitter"));
    EXPECT_EQ(message, MenuVariants::kNoOpener);
    // A positive life shows the message is on screen.
    EXPECT_GT(*FindVariable<std::int32_t>(line, enum_life), 0) << "the message does not show";
}

TEST_F(MenuVariantsTest, PreviewFiguresCarryNoNameLabel) {
    for (const char* name : {"DisplayCharacter", "TitleCharacter"}) {
        SCOPED_TRACE(name);
        Object* figure = Make(name);
        // Built as players but not networked and with no name text above them.
        ASSERT_TRUE(ObjectData::Player::IsPlayer(figure));
        EXPECT_FALSE(ObjectData::Player::Vars(figure).networked);
        EXPECT_EQ(ObjectData::Player::Vars(figure).nameText, nullptr);
    }
}

TEST_F(MenuVariantsTest, ContinueActsOnANewPressOfPauseOrBackNeverOnAKeyHeldFromBefore) {
    Make("Transition", "Transit");
    // True as the button is made, so this press was held before the screen and must not count
    // however long it stays down.
    ClosePressed() = true;  // held when the screen opened
    Make("ContinuePlaying");
    Frames(40);
    EXPECT_EQ(state->GetLevelName(), "Blank");
    // A frame with the key up, then down again: only that new press leaves for the main menu.
    ClosePressed() = false;
    Frame();
    ClosePressed() = true;
    Frames(40);
    EXPECT_EQ(state->GetLevelName(), "MainMenu");
}

}  // namespace

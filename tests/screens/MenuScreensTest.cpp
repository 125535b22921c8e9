// The picture screens and the results screens as a player meets them: built
// by the real level types, left by real key, mouse and remote input.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "framework/GameVariables.h"
#include "networking/Messages.h"
#include "networking/NetTestSupport.h"
#include "networking/NetworkingUpdate.h"
#include "platform/input/InputHooks.h"
#include "screens/Credits.h"
#include "screens/GameResults.h"
#include "screens/ScreenWorld.h"
#include "screens/Transition.h"

using namespace screentest;

namespace {

// ---- The back step --------------------------------------------------------

class BackStepTest : public ScreenWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackStepTest, TheBackKeyLeavesForTheMainMenuAtOnce) {
    Open(GetParam());
    ASSERT_EQ(LevelName(), GetParam());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(LevelName(), GetParam()) << "nothing pressed: the screen stays";
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    EXPECT_EQ(LevelName(), "MainMenu") << "the same frame, no fade first";
}

TEST_P(BackStepTest, OtherKeysDoNotLeave) {
    Open(GetParam());
    for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_B}) {
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
    }
    EXPECT_EQ(LevelName(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, BackStepTest, ::testing::Values("Credits", "CreditsScreen", "HowToPlayScreen"));

// ---- What the picture screens build -----------------------------------------

class PictureScreensTest : public ScreenWorld {
protected:
    // The texts in the ownership line's colour (the button's label is another text).
    std::vector<ObjectData::Text::Variables*> OwnershipLines() const {
        std::vector<ObjectData::Text::Variables*> lines;
        for (auto* text : Texts())
            if (text->text.rfind("#0x888788FF#", 0) == 0) lines.push_back(text);
        return lines;
    }
};

TEST_F(PictureScreensTest, CreditsShowsTheSkyThePictureAndTheOwnershipLineAndFadesIn) {
    Open("Credits");
    EXPECT_EQ(Backgrounds(), (std::vector<std::string>{"nightSky", "BACK-Credits"}));
    auto& v = VariablesOf<LevelData::Credits::Variables>(state->GetLevel());
    ASSERT_NE(v.background2, nullptr);
    EXPECT_EQ(*FindVariable<float>(v.background2, enum_z), -1.0f) << "the sky stands behind the picture";
    const auto lines = OwnershipLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(lines[0]->text.size(), 20u);
    EXPECT_EQ(lines[0]->settings.hAlign, 1);
    EXPECT_EQ(lines[0]->settings.y, -0.46f);
    const auto fades = OfType("Transition");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_GT(VariablesOf<ObjectData::Transition::Variables>(fades[0]).counter, 0) << "the screen fades in";
}

TEST_F(PictureScreensTest, TheSecondCreditsScreenHasNoOwnershipLineAndHowToPlayOnlyItsPage) {
    Open("CreditsScreen");
    EXPECT_EQ(Backgrounds(), (std::vector<std::string>{"nightSky", "BACK-Credits"}));
    EXPECT_TRUE(OwnershipLines().empty());
    Open("HowToPlayScreen");
    EXPECT_EQ(Backgrounds(), (std::vector<std::string>{"BACK HowToPlay"}));
    EXPECT_EQ(OfType("Transition").size(), 1u);
}

// ---- The ranking -------------------------------------------------------------

std::array<std::int32_t, 16> Scores(std::initializer_list<std::int32_t> first) {
    std::array<std::int32_t, 16> scores{};
    std::size_t i = 0;
    for (std::int32_t s : first) scores[i++] = s;
    return scores;
}

TEST(RankingTest, HighestFirstAndTiesFollowTheRemainingListsOrder) {
    using LevelData::GameResults::Rank;
    struct Case {
        std::array<std::int32_t, 16> scores;
        std::vector<int> ranking;
    };
    auto scattered = Scores({});
    scattered[3] = 7;
    scattered[15] = -2;  // a negative score still takes part
    scattered[9] = 7;
    const Case cases[] = {
        {Scores({5, 9, 9}), {1, 2, 0}}, {Scores({9, 9, 9, 5}), {0, 1, 2, 3}},
        {Scores({0, 0, 0}), {}},        {Scores({0, 4, 0, 6}), {3, 1}},
        {scattered, {3, 9, 15}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rank(c.scores), c.ranking);
}

TEST(RankingTest, RankLabelsReadOrdinalsUpToSixteen) {
    using LevelData::GameResults::RankLabel;
    const char* expected[] = {"1st: ", "2nd: ",  "3rd: ",  "4th: ",  "5th: ",  "6th: ",  "7th: ",  "8th: ",
                              "9th: ", "10th: ", "11th: ", "12th: ", "13th: ", "14th: ", "15th: ", "16th: "};
    for (int r = 1; r <= 16; ++r) EXPECT_EQ(RankLabel(r), expected[r - 1]);
}

// ---- The results screens --------------------------------------------------

class ResultsTest : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        remote = 0;
        inputHooks.remoteButtons = [] { return remote; };
    }
    static inline std::uint16_t remote = 0;
};

TEST_F(ResultsTest, GameResultsListsThePlayersWhoScoredInTheirColoursOpaque) {
    auto& game = GameVars();
    const char* names[] = {"Ann", "Bo", "Cy"};
    const std::int32_t scores[] = {5, 9, 9};
    const std::uint32_t colours[] = {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu};
    for (int i = 0; i < 3; ++i) {
        game.playerNames[i] = names[i];
        game.playerScores[i] = scores[i];
        game.playerColors[i] = static_cast<std::int32_t>(colours[i]);
    }
    Open("GameResults");
    EXPECT_EQ(Backgrounds(), (std::vector<std::string>{"nightSky"}));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, "Player Ranking:");
    EXPECT_EQ(texts[0]->settings.primaryColor, 0xFFC4BCACu);
    EXPECT_EQ(texts[1]->text, "1st: Bo (9)\n");
    EXPECT_EQ(texts[2]->text, "2nd: Cy (9)\n");
    EXPECT_EQ(texts[3]->text, "3rd: Ann (5)\n");
    EXPECT_EQ(texts[1]->settings.primaryColor, 0xFF00FF00u);
    EXPECT_EQ(texts[2]->settings.primaryColor, 0xFF0000FFu);
    EXPECT_EQ(texts[3]->settings.primaryColor, 0xFFFF0000u) << "alpha 0 is drawn opaque";
    // The podium: each line 0.65 the height of the one above, one under another.
    EXPECT_FLOAT_EQ(texts[1]->settings.charHeight, 0.15f);
    EXPECT_FLOAT_EQ(texts[2]->settings.charHeight, 0.0975f);
    EXPECT_NEAR(texts[3]->settings.charHeight, 0.063375f, 1e-6);
    EXPECT_GT(texts[1]->settings.y - texts[2]->settings.y, (0.15f + 0.0975f) / 2);
    EXPECT_GT(texts[2]->settings.y - texts[3]->settings.y, (0.0975f + 0.063375f) / 2);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(texts[i]->settings.outline >> 24, 0u) << "a ring round every name";
}

TEST_F(ResultsTest, AMatchWithoutScoresShowsOnlyTheTitle) {
    Open("GameResults");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Player Ranking:");
}

TEST_F(ResultsTest, SinglePlayerResultsShowTheCongratulationAndTheStory) {
    Open("SPResults");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "Congratulations\nYou Win!");
    EXPECT_NE(texts[1]->text.find("former glory.  Awesome!"), std::string::npos);
    EXPECT_EQ(texts[1]->settings.vAlign, 1);
    EXPECT_FLOAT_EQ(texts[1]->settings.width, 1.5f);
}

// The host's ranking, with one client linked through a loopback network whose
// datagrams to the client the test can hold back: the match's last word (the
// switch to the results) may still be on its way to the client, and only the
// network update resends it.
class HostRankingTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        if (Engine* plain = Engine::_engines["NetworkingUpdate"]) Entity::_Destroy(plain);
        Engine::_IncludeEngine("NetworkingUpdate", EngineData::NetworkingUpdate::_Init());
        host = std::make_unique<Networking::NetEngine>(lan.Config(1));
        client = std::make_unique<Networking::NetEngine>(lan.Config(2));
        ASSERT_TRUE(host->HostServer("Match"));
        ASSERT_TRUE(nettest::Join(*host, *client, "Match"));
        EngineData::NetworkingUpdate::SetTarget(host.get());
        id = client->NetID();
    }
    void TearDown() override {
        EngineData::NetworkingUpdate::SetTarget(nullptr);
        if (host) host->Disconnect();
        if (client) client->Disconnect();
        client.reset();
        host.reset();
        ResultsTest::TearDown();
    }
    // The client hears nothing from the host until LetThrough.
    void HoldBack() {
        const std::string clientIp = lan.Ip(2);
        seam.drop = [clientIp](const nettest::SentDatagram& d) { return d.to == clientIp; };
    }
    void LetThrough() { seam.drop = nullptr; }
    // The host sends its last word: the switch to the results.
    void SendTheSwitch() {
        Networking::NetMessage::MSG_LoadLevel last;
        last.levelName = std::string("GameResults");
        host->PrivateSendNetMessage(last, true, false);
    }
    // A frame of both machines.
    void Both() {
        client->DrainReceive();
        client->Update(16);
        host->DrainReceive();
        clock.Advance(16);
        Frame();
    }
    // Frames of both until the client has acknowledged everything (bounded).
    bool UntilAcknowledged() {
        for (int i = 0; i < 100 && host->GetSlotState(id).savedPacks > 0; ++i) Both();
        return host->GetSlotState(id).savedPacks == 0;
    }

    nettest::LoopbackNet lan;
    nettest::TestSeam seam;
    std::unique_ptr<Networking::NetEngine> host, client;
    unsigned int id = 0;
};

// A press leaves for the main menu, which ends the link, only once every
// client has acknowledged everything. The press made while a client still
// lacks something is not used up by the wait: once the client has it all,
// the host leaves without a second press, however long the wait went on.
TEST_F(HostRankingTest, TheHostLeavesTheRankingOnlyOnceEveryClientHasItAll) {
    for (int framesHeldBack : {1, 5, 30}) {
        SCOPED_TRACE(framesHeldBack);
        Open("MainMenu");
        Open("GameResults");
        for (int i = 1; i < LevelData::GameResults::kSettleFrames; ++i) Both();
        HoldBack();
        SendTheSwitch();
        for (int i = 0; i < framesHeldBack; ++i) Both();
        Key(SDL_SCANCODE_SPACE, true);
        Both();
        Key(SDL_SCANCODE_SPACE, false);
        for (int i = 0; i < 3; ++i) Both();
        EXPECT_EQ(LevelName(), "GameResults") << "left while the client still lacked the results";
        LetThrough();
        ASSERT_TRUE(UntilAcknowledged()) << "the host's update did not resend";
        Both();
        EXPECT_EQ(LevelName(), "MainMenu") << "the press was lost while the host waited";
    }
}

class ResultsLeaveTest : public ResultsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Frames until the screen, opened a frame ago, has been up long enough
    // for a press to count.
    void Settle() {
        for (int i = 1; i < LevelData::GameResults::kSettleFrames; ++i) Frame();
    }
};

TEST_P(ResultsLeaveTest, AKeyHeldFromBeforeDoesNotLeaveANewPressDoes) {
    Key(SDL_SCANCODE_SPACE, true);  // still held as the last level ends
    Frame();
    Open(GetParam());
    Settle();
    EXPECT_EQ(LevelName(), GetParam());
    Key(SDL_SCANCODE_SPACE, false);
    Frame();
    EXPECT_EQ(LevelName(), GetParam()) << "letting go is no press";
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    Frame();  // the switch happens at the end of the frame that asked
    EXPECT_EQ(LevelName(), "MainMenu");
}

TEST_P(ResultsLeaveTest, ANewKeyWhileAnotherIsHeldLeaves) {
    Key(SDL_SCANCODE_RIGHT, true);
    Frame();
    Open(GetParam());
    Settle();
    Key(SDL_SCANCODE_A, true);
    Frame();
    Frame();
    EXPECT_EQ(LevelName(), "MainMenu");
}

TEST_P(ResultsLeaveTest, AMouseClickLeaves) {
    Open(GetParam());
    Settle();
    LeftButton(true);
    Frame();
    Frame();
    EXPECT_EQ(LevelName(), "MainMenu");
}

TEST_P(ResultsLeaveTest, ARemoteButtonHeldFromBeforeDoesNotLeaveANewPressDoes) {
    remote = 0x0800;  // A, held as the screen opens
    Frame();
    Open(GetParam());
    Settle();
    EXPECT_EQ(LevelName(), GetParam());
    remote = 0;
    Frame();
    remote = 0x0800;
    Frame();
    Frame();
    EXPECT_EQ(LevelName(), "MainMenu");
}

// A press made before the screen has been up a moment was not made at it
// (a jump still going on as the level ended): it leaves nothing, whether a
// key, the mouse or the remote, in the frame the screen opens or in the last
// frame before the moment is over. The screen still leaves on a later press.
TEST_P(ResultsLeaveTest, APressBeforeTheScreenHasBeenUpAMomentLeavesNothing) {
    enum class Device { Key, Mouse, Remote };
    const auto press = [&](Device device, bool down) {
        if (device == Device::Key) Key(SDL_SCANCODE_SPACE, down);
        if (device == Device::Mouse) LeftButton(down);
        if (device == Device::Remote) remote = down ? 0x0800 : 0;
    };
    const int last = LevelData::GameResults::kSettleFrames - 1;
    for (Device device : {Device::Key, Device::Mouse, Device::Remote}) {
        for (int frame : {1, 2, last}) {  // the screen's frame the press comes in (1: it opens)
            SCOPED_TRACE(::testing::Message() << "device " << static_cast<int>(device) << ", frame " << frame);
            Open("MainMenu");
            if (frame == 1) {
                press(device, true);
                Open(GetParam());
            } else {
                Open(GetParam());
                for (int i = 2; i < frame; ++i) Frame();
                press(device, true);
                Frame();
            }
            press(device, false);
            for (int i = 0; i < 2 * LevelData::GameResults::kSettleFrames; ++i) Frame();
            EXPECT_EQ(LevelName(), GetParam()) << "left on a press made before the screen was seen";
            press(device, true);
            Frame();
            press(device, false);
            Frame();
            EXPECT_EQ(LevelName(), "MainMenu") << "a press made at the screen leaves it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultsLeaveTest, ::testing::Values("GameResults", "SPResults"));

}  // namespace

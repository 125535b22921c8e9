/*
 * Builds the multiplayer lobby screen. Spawn creates its buttons, the game list, the character
 * figure and the message line. Build drops any connection, starts the search for games and
 * installs the network call-backs. A confirmed join goes through ServerConnected to
 * "LoadingLevel", marked as a fresh join. A lost connection or a refused join shows a message and
 * restarts the search. Caption, CardName and CardNameWidth are label helpers that the custom-game
 * set-up uses too.
 */
#include "screens/Lobby.h"

#include "framework/GameVariables.h"
#include "framework/State.h"
#include "networking/NetEngine.h"
#include "networking/NetworkingUpdate.h"
#include "networking/messages/PMSG_Refuse.h"
#include "screens/LoadingLevel.h"
#include "screens/MenuVariants.h"
#include "screens/ScreenSteps.h"
#include "screens/ServerMenu.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

namespace LevelData::Lobby {

namespace {

VariableOffsetTable table;

// The second names given here ("mainMenuButton", "ServerMenu", "character") are the ones Build
// later finds with GetMyObject; if one is missing, Build skips its step.
void Spawn() {
    MenuScreen::TakeNetworkingUpdate();
    LevelTemplate::Spawn("MMCursor", "Cursor");
    MenuVariants::SpawnButton("Quickstart");
    MenuVariants::SpawnButton("customGame");
    MenuVariants::SpawnButton("toMMenu", "mainMenuButton");
    MenuVariants::SpawnButton("toCustomize");
    MenuVariants::SpawnButton("joinGame");
    LevelTemplate::Spawn("ServerMenu", "ServerMenu");
    LevelTemplate::Spawn("DisplayCharacter", "character");
    LevelTemplate::Spawn("DisplayCharacterBack");
    LevelTemplate::Spawn("TextMsg", "NetError");
    LevelTemplate::Spawn("Transition");
    LevelTemplate::Spawn("MenuStars");
}

// The lobby goes on listing games after a lost connection (the loss ended
// the search too), so the player can pick again.
void LostWhileListing() {
    ServerLost();
    EngineData::NetworkingUpdate::Target().FindServers();
}

// The server refused the join (its game filled meanwhile): the lobby says so
// and goes on listing games.
void RefusedWhileListing(unsigned int reason) {
    Entity::_CallEvent("KillUnowned");
    // Any refusal reason other than GAME_FULL is reported as a dropped connection.
    MenuScreen::ShowNetError(State::_currentState, reason == Networking::PrivateNetMessage::PMSG_Refuse::GAME_FULL
                                                       ? kGameFull
                                                       : "Connection dropped.");
    EngineData::NetworkingUpdate::Target().FindServers();
}

void Build(Entity* self, Entity*) {
    GameData::TheGame::GameVariables& game = GameVars();
    MenuScreen::Backdrop("BACK Main Menu");
    game.backToWhere = "Lobby";

    Networking::NetEngine& net = EngineData::NetworkingUpdate::Target();
    // Disconnecting first means the lobby always starts with no connection, whichever screen led
    // here; FindServers then starts the listing afresh.
    net.Disconnect();
    net.FindServers();
    net.SetOnServerConnectCallBack(&ServerConnected);
    net.SetOnKillServerCallBack(&LostWhileListing);
    net.SetOnRefusedCallBack(&RefusedWhileListing);
    // Another screen's client call-backs would act on this one: a quick game
    // hosted from here prepares no clients of its own.
    net.SetOnNewClientCallBack(nullptr);
    net.SetOnKillClientCallBack(nullptr);

    if (Entity* back = self->GetMyObject("mainMenuButton")) back->SetPosition(D3DXVECTOR3{-0.7f, -0.1f, 0.0f});
    MenuScreen::FadeIn(self);
    if (Entity* list = self->GetMyObject("ServerMenu")) {
        // The name is added to the list's stencilNames before its Init event is sent, and only
        // when the list object exists.
        if (auto* v = ObjectData::ServerMenu::Find(list)) v->stencilNames.emplace_back("Dummy Server");
        Entity::_DoEvent("Init", self, list);
    }
    VariablesOf<Variables>(self).background2 = MenuScreen::Backdrop("nightSky", true, -1.0f);
    if (Entity* character = self->GetMyObject("character")) {
        LevelTemplate::SetIfPresent(character, enum_size, D3DXVECTOR2{0.15f, 0.15f});
        LevelTemplate::SetIfPresent(character, enum_position, D3DXVECTOR3{-0.7f, -0.32f, -0.8f});
    }
    // Packs the player's colour as 0xAARRGGBB with full alpha, each part masked to 8 bits: red
    // 255, green 128, blue 0 gives 0xFFFF8000.
    const std::uint32_t colour = 0xFF000000u | (static_cast<std::uint32_t>(game.playerRed) & 0xFFu) << 16 |
                                 (static_cast<std::uint32_t>(game.playerGreen) & 0xFFu) << 8 |
                                 (static_cast<std::uint32_t>(game.playerBlue) & 0xFFu);
    CardName(game.playerName, colour);
    Caption("Multiplayer", -0.35f, 0.4f, 0.15f, 0, 0xFFBBBBBBu);
}

}  // namespace

void ServerConnected() {
    // With the index at -1 and the join marked, LoadingLevel's Load counts up to entry 0, and a
    // client at entry 0 asks the host for the level in play.
    CurrentLevelIndex = -1;
    LevelData::LoadingLevel::JoinedMatch();
    // The call-back may fire with no current state; then the screen is not switched.
    if (State::_currentState != nullptr) State::SetLevel(State::_currentState, "LoadingLevel");
}

void ServerLost() {
    Entity::_CallEvent("KillUnowned");
    MenuScreen::ShowNetError(State::_currentState, "Connection dropped.");
}

Object* Caption(const std::string& text, float x, float y, float charHeight, std::int32_t hAlign,
                std::uint32_t colour) {
    ScreenSteps::LabelSetup setup;
    setup.text = text;
    setup.x = x;
    setup.y = y;
    setup.charHeight = charHeight;
    setup.hAlign = hAlign;
    setup.vAlign = 1;
    setup.setVAlign = true;
    setup.primaryColor = colour;
    setup.setColor = true;
    Object* label = ScreenSteps::Label(setup);
    // Raising "CalcText" on the label lays its text out now; a failed Label returns null and
    // nothing is raised.
    if (label != nullptr) Widgets::RaiseOwn(label, "CalcText", label);
    return label;
}

namespace {
// Where the card's name stands: the card's centre line, above the figure.
constexpr float kCardNameX = -0.7f, kCardNameY = -0.21f;
constexpr const char* kCardFont = "ashleyscriptmtstd";
}  // namespace

void CardName(const std::string& name, std::uint32_t colour) {
    Caption(name, kCardNameX, kCardNameY, kCardNameHeight, 1, colour);
}

// Lays the name out into a local layout with the same place, alignment and height as CardName.
// totalWidth is multiplied by the letters' height to give view units: a totalWidth of 3 gives
// 0.24, inside kCardNameRoom.
float CardNameWidth(const std::string& name) {
    TextSettings s;
    TextData layout;
    s.hAlign = 1;
    s.vAlign = 1;
    s.x = kCardNameX;
    s.y = kCardNameY;
    s.width = 1.0f;
    s.charHeight = kCardNameHeight;
    s.font = kCardFont;
    s.colorize = true;
    s.information = &layout;
    CalcText(name, s, layout);
    return layout.totalWidth * kCardNameHeight;
}

Level* _Init() {
    // The last handler is the shared BackStep, given in the place where MainMenu gives its own
    // Update.
    return MenuScreen::RegisterWithSky("Lobby", table, &MenuScreen::Copy<Variables, &Spawn>, Event(), &Build,
                                       &ScreenSteps::BackStep);
}

}  // namespace LevelData::Lobby

// The variants of the match screens (the lobby, the match set-up and the
// figure's customising): the network actions, the networked cursor, the
// preview figure and its plate.
#include "screens/MenuVariantSteps.h"

#include <cstdint>
#include <cstdlib>

#include "framework/GameVariables.h"
#include "framework/Object.h"
#include "networking/LevelTransfer.h"
#include "objects/GameplayHooks.h"
#include "objects/Player.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/input/Mouse.h"
#include "screens/NetworkActions.h"
#include "widgets/Cursor.h"

namespace MenuVariants {

namespace {

// backToWhere is read when the fade ends, not when the button is clicked.
void GoToBackToWhere(Entity* self, Entity*) { State::SetLevel(self->_state, GameVars().backToWhere); }
// Fades first, then goes wherever backToWhere names at that moment.
void FadeToBackToWhere(Entity* self, Entity*) { FadeThen(self, &GoToBackToWhere); }

// Moves the owned cursor to the mouse, mapped from screen to game coordinates. UpdateNetObj is
// then called with the new position.
void NetCursorOwned(Entity* self, Entity*) {
    auto& v = VariablesOf<ObjectData::Cursor::Variables>(self);
    graphicsEngine.ScreenToGame(Mouse.GetScreenX(), Mouse.GetScreenY(), v.position.x, v.position.y);
    UpdateNetObj(self);
}
void NetCursorSetBehavior(Entity* self, Entity*) {
    const auto& v = VariablesOf<ObjectData::Cursor::Variables>(self);
    // The owner's machine gets OwnedBehavior. On every other machine Behavior is empty, so one
    // machine's mouse never moves another player's cursor.
    self->SetEvent("Behavior", v.ownerID == gameplayHooks.clientId() ? self->GetEvent("OwnedBehavior") : Event());
}

// ---- preview characters ----

void PreviewBehavior(Entity* self, Entity*) {
    auto& v = ObjectData::Player::Vars(self);
    const GameData::TheGame::GameVariables& game = GameVars();
    // Opaque, as the player's own colour is.
    v.playerColor =
        0xFF000000u | static_cast<std::uint32_t>(game.playerRed * 65536 + game.playerGreen * 256 + game.playerBlue);
    v.facingRight += 0.01f;
    v.leftFootSize = {0.24f, 0.16f};
    v.rightFootSize = {0.24f, 0.16f};
    // wallJump serves as a countdown here. Below zero, a new x velocity is drawn in [-0.07, 0.07)
    // and the next wait is set to 120 to 299 calls.
    if (--v.wallJump < 0) {
        v.velocity.x = static_cast<float>(std::rand() % 1024) / 1024.0f * 0.14f - 0.07f;
        v.wallJump = std::rand() % 180 + 120;
    }
}

void PlateDraw(Entity* self, Entity*) {
    const auto* position = FindVariable<D3DXVECTOR3>(self, enum_position);
    const auto* size = FindVariable<D3DXVECTOR2>(self, enum_size);
    const auto* texture = FindVariable<const char*>(self, enum_texture);
    // Any missing variable means nothing is drawn.
    if (!position || !size || !texture) return;
    float cx = 0.0f, cy = 0.0f, s = 1.0f;
    gameplayHooks.camera(cx, cy, s);
    // A fixed translucent tint, with no rotation.
    gameplayHooks.addFrame(position->x / s + cx, position->y / s + cy, position->z, size->x / s, size->y / s, 0.0f,
                           *texture, 0x66FFFFFFu);
}

void BindPreview(Object* o) { BindEngine(o, "Behavior", &PreviewBehavior); }
void BindPlate(Object* o) { BindEngine(o, "GraphicsDraw", &PlateDraw); }
// SetBehavior chooses between OwnedBehavior and an empty Behavior. UnOwnedBehavior is empty.
void BindNetCursor(Object* o) {
    BindEvent(o, "OwnedBehavior", &NetCursorOwned);
    BindEvent(o, "UnOwnedBehavior", Event());
    BindEvent(o, "SetBehavior", &NetCursorSetBehavior);
}
void BindQuickstart(Object* o) { BindEvent(o, "Logic", &NetworkActions::Quickstart); }
// Start and join bind a Behavior as well as a Logic from NetworkActions.
void BindStartServer(Object* o) {
    BindEvent(o, "Logic", &NetworkActions::StartServer);
    BindEngine(o, "Behavior", &NetworkActions::StartServerBehavior);
}
void BindJoinGame(Object* o) {
    BindEvent(o, "Logic", &NetworkActions::JoinGame);
    BindEngine(o, "Behavior", &NetworkActions::JoinGameBehavior);
}
// toWherever has no entry in Targets, so SpawnButton spawns it without any level check.
void BindBackToWhere(Object* o) { BindEvent(o, "Logic", &FadeToBackToWhere); }

void PreviewExtra(Object* o) {
    // With wallJump at 0, the first Behavior call takes it to -1 and so picks a velocity at once.
    // StillFigure then takes the figure off the network.
    LevelTemplate::SetIfPresent<std::int32_t>(o, enum_wallJump, 0);
    StillFigure(o);
}

// Rows for the lobby, match set-up and customising screens. Only customGame, hostGame and
// toCustomize fade to fixed levels found in Targets.
constexpr Variant kVariants[] = {
    {"customGame", "TextButton", true, P(-0.7f, -0.03f), S(0.35f, 0.07f), "baseButton", "#0x444434#Custom Game",
     &BindFade<kMakeGame>, nullptr},
    {"DisplayCharacter", "Player", true, P(0.6f, 0.2f, -0.8f), S(0.4f, 0.4f), nullptr, nullptr, &BindPreview,
     &PreviewExtra},
    {"DisplayCharacterBack", "Graphic", true, P(-0.7f, -0.32f, -1.0f), S(0.3f, 0.3f), "baseButton", nullptr, &BindPlate,
     nullptr},
    {"hostGame", "Button", true, P(-0.6f, 0.3f), S(0.3f, 0.1f), "hostGameButton", nullptr, &BindFade<kMakeGame>,
     nullptr},
    {"joinGame", "Button", true, P(0.6f, -0.4f), S(0.3f, 0.1f), "joinGameButton", nullptr, &BindJoinGame, nullptr},
    {"NetCursor", "Cursor", false, kNowhere, S(0.05f, 0.05f), "Cursor A", nullptr, &BindNetCursor, nullptr},
    {"Quickstart", "TextButton", true, P(-0.7f, 0.04f), S(0.35f, 0.07f), "baseButton", "#0x444434#Quickstart",
     &BindQuickstart, nullptr},
    {"StartServer", "TextButton", true, P(0.65f, -0.4f), S(0.4f, 0.1f), "baseButton", "#0x444434#Start Game",
     &BindStartServer, nullptr},
    {"toCustomize", "TextButton", true, P(-0.7f, -0.43f), S(0.28f, 0.06f), "baseButton", "#0x444434#Customize",
     &BindFade<kCustomize>, nullptr},
    {"toWherever", "TextButton", true, P(0.7f, -0.43f), S(0.35f, 0.07f), "baseButton", "#0x444434#Back",
     &BindBackToWhere, nullptr},
};

// Built at compile time from kVariants.
constexpr auto kRows = RowsOf<kVariants>();

}  // namespace

// A span over a constexpr array, valid for the program's life, gathered by Rows().
std::span<const ExObjectEntry> MultiplayerRows() { return kRows; }

}  // namespace MenuVariants

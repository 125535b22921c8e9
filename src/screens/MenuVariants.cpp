/*
 * Supplies the menu variants that several screens share, and the helpers that each screen's
 * variant unit calls. These helpers cover event binding, fade-then-go, ask-before-acting buttons,
 * label access, guarded spawning and resetting the built-in level order. Rows() joins the common
 * table with every screen's table once, sorted by name without regard to case, for the type
 * registry. The asking helpers share one static map from entity to the Logic event and label it
 * had before asking. Ask fills an entry and PutAway or Unload removes it, so a button is asking
 * exactly while it has an entry. FadeTarget and SpawnButton share a static table of fade targets,
 * so a fade button is spawned only when its target level is registered.
 */
#include "screens/MenuVariants.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "framework/BuiltInLevels.h"
#include "framework/GameVariables.h"
#include "framework/Level.h"
#include "framework/Object.h"
#include "framework/State.h"
#include "networking/Match.h"
#include "objects/Player.h"
#include "platform/graphics/Buffer.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"
#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/input/Mouse.h"
#include "platform/input/WiiRemote.h"
#include "platform/window/WebPage.h"
#include "screens/GamePages.h"
#include "screens/MenuVariantSteps.h"
#include "widgets/Cursor.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

namespace MenuVariants {

const char* const kFirstPage = GamePages::kFriends;
const char* const kSecondPage = GamePages::kNews;
// Both messages are shown on the main menu's message line when a social page cannot be opened.
const char* const kPageMissing = "The page is missing from where the game was installed.";
const char* const kNoOpener = "No program to open web pages was found: install xdg-utils.";

namespace {

bool OpenPage(const char* address) { return OpenWebPage(address); }
bool RemoteConnected() { return WiiRemote.Connected(); }
bool ClosePressed() { return inputEngine.MenuPauseButtonPressed() || inputEngine.BackButtonPressed(); }

// The program's own hooks: the desktop opener, the remote's state and the input engine's pause or
// back buttons. ResetHooks copies these back after a test has replaced any of them.
constexpr Hooks kDefaults{&OpenPage, &RemoteConnected, &ClosePressed};

// ---- the cursors every menu shows ----

void MoonCursorDraw(Entity* self, Entity*) {
    // The base frame is always drawn. The halo and shards are drawn only while visible. With no
    // current buffer nothing is drawn.
    Buffer* buffer = graphicsEngine.GetCurrentBuffer();
    auto& v = VariablesOf<ObjectData::Cursor::Variables>(self);
    if (buffer == nullptr) return;
    // Tile slot 13 is pointed at the moon texture on every draw, so the AddTile call below on slot
    // 13 draws with it.
    buffer->tileTexture[13] = FindTiledTexture("moon");
    buffer->tileTechnique[13] = "TechniqueTileColor2D";
    float cx = 0.0f, cy = 0.0f, s = 1.0f;
    Widgets::Camera(cx, cy, s);
    const float H = Widgets::WindowHeight();
    // Sizes are stored in pixels; dividing by the window height gives screen units. For example,
    // 40 px in a 800 px high window gives 0.05.
    const float w = v.size.x / H, h = v.size.y / H, r = v.rotation;
    // The frame is centred half its size ahead along the rotation, then mapped through the camera.
    // With r = 0 and w = 0.05, x moves 0.025 right before dividing by s and adding cx.
    const float x = (v.position.x + std::cos(r) * w * 0.5f) / s + cx;
    const float y = (v.position.y + std::sin(r) * h * 0.5f) / s + cy;
    const Frame& frame = FrameOf(v.texture);
    // The extra 1.570795 is about a quarter turn (π/2), the same for the frame, halo and shards.
    buffer->AddFrame(x, y, v.position.z, w / s, h / s, r + 1.570795f, frame, static_cast<int>(0xFFFFFFFFu));
    if (!v.visible) return;
    // The halo colour follows the moon phase, and the shards reuse it.
    const int halo = static_cast<int>(ObjectData::Cursor::Tint(v.moonPhase));
    // The halo is drawn at 90% of the frame's size, on the moon tile slot.
    buffer->AddTile(13, x, y, v.position.z, 0.9f * w / s, 0.9f * h / s, r + 1.570795f, frame, halo);
    for (int i = 0; i < ObjectData::Cursor::kShards; ++i) {
        // A shard is skipped only when both its width and height are zero or less.
        if (v.shardSize[i].x <= 0.0f && v.shardSize[i].y <= 0.0f) continue;  // nothing to see
        // Shards are not offset by the cursor's rotation. They sit 0.075 deeper in z than the
        // cursor and are sized like the frame, divided by the window height and the camera scale.
        buffer->AddFrame(v.shardPosition[i].x / s + cx, v.shardPosition[i].y / s + cy, v.position.z + 0.075f,
                         v.shardSize[i].x / H / s, v.shardSize[i].y / H / s, v.shardRotation[i], frame, halo);
    }
}

// Registered with the engine as well as added as an event, so the cursor's own draw is replaced by
// the moon drawing.
void BindMoonCursor(Object* o) { BindEngine(o, "GraphicsDraw", &MoonCursorDraw); }

// The variants many screens use: the cursors, the dialogs' open and cancel
// buttons, the way back to the main menu.
constexpr Variant kVariants[] = {
    {"CancelButton", "Button", true, P(0.2f, -0.15f), S(0.3f, 0.1f), "cancelButton", nullptr, nullptr, nullptr},
    {"MMCursor", "Cursor", false, kNowhere, S(40.0f, 40.0f), "moonShard", nullptr, &BindMoonCursor, nullptr},
    {"MMSuperCursor", "MMCursor", false, kNowhere, S(80.0f, 80.0f), nullptr, nullptr, nullptr, nullptr},
    {"OpenButton", "Button", true, P(0.2f, -0.15f), S(0.3f, 0.1f), "openButton", nullptr, nullptr, nullptr},
    {"toMMenu", "TextButton", true, P(0.7f, -0.4f), S(0.35f, 0.07f), "baseButton", "#0x444434#Main Menu",
     &BindFade<kMainMenu>, nullptr},
};
// Built at compile time from kVariants, and gathered by Rows() together with every screen's rows.
constexpr auto kCommonRows = RowsOf<kVariants>();

// Case is no matter to the registry's order of names.
bool NameBefore(const ExObjectEntry& a, const ExObjectEntry& b) {
    // Compares lowercase characters until they differ or both end. For example, "toMMenu" comes
    // before "Twitter" because 'o' < 'w'. A name that is a prefix of another sorts first, since
    // its terminating 0 is the smaller value.
    for (std::size_t i = 0;; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a.name[i]));
        const int y = std::tolower(static_cast<unsigned char>(b.name[i]));
        if (x != y || x == 0) return x < y;
    }
}

// The fade-then-go variants and their targets.
const std::unordered_map<std::string, std::string>& Targets() {
    // Keys must match variant names exactly, including case. A variant absent here, such as
    // toWherever, gets an empty target.
    static const std::unordered_map<std::string, std::string> targets = {
        {"ContinuePlaying", kMainMenu}, {"customGame", kMakeGame},    {"CustomizeButton", kCustomize},
        {"EULAACCEPT", kHalvernSplash}, {"extendedButton", kOptions}, {"hostGame", kMakeGame},
        {"Instructions", kHowToPlay},   {"Quit", kQuitConfirm},       {"StartGame", kLobby},
        {"toCredits", kCredits},        {"toCustomize", kCustomize},  {"toInstructions", kHowToPlay},
        {"toLvEditor", kLevelEditor},   {"toMMenu", kMainMenu},       {"toMultiplayer", kLobby},
        {"toOptions", kOptions},        {"toQuit", kQuitConfirm},     {"toSingleplayer", kSinglePlayerMenu},
        {"quitToMainMenu", kMainMenu},
    };
    return targets;
}

}  // namespace

// Global so tests can swap single functions; every call site reads through it.
Hooks hooks = kDefaults;
void ResetHooks() { hooks = kDefaults; }

// Only adds the named event; nothing is registered with the engine.
void BindEvent(Object* o, const char* name, Event handler) { o->AddEvent(name, handler); }
// Adds the event and also registers it with the engine under the same name. The menu binders use
// this for Behavior and GraphicsDraw.
void BindEngine(Object* o, const char* name, Event handler) {
    o->AddEvent(name, handler);
    o->AddToEngine(name, handler);
}

void SetTexture(Entity* self, const char* texture) {
    // Does nothing when the entity has no texture variable.
    LevelTemplate::SetIfPresent<const char*>(self, enum_texture, texture);
}

// Runs the parent type's Behavior on the entity, for binders that want the plain button behaviour.
void SuperBehavior(Entity* self, Entity*) { Entity::_DoEvent("Super.Behavior", self, self); }

// Starts the fade-out, then sets FadedOut so that follow is what runs when the fade ends.
void FadeThen(Entity* self, Event follow) {
    self->CallEvent("StartFadingOut");
    self->SetEvent("FadedOut", follow);
}

namespace {

// What an asking button read and did before its question.
struct Before {
    // The Logic event to restore when the question is put away.
    Event logic;
    // The label text to restore with it.
    std::string label;
};
std::unordered_map<const Entity*, Before>& Questions() {
    // Keyed by entity address. Entries are erased on put-away and on Unload, so a freed entity's
    // address never reads as asking.
    static std::unordered_map<const Entity*, Before> questions;
    return questions;
}

// Restores the saved Logic and label, then drops the entry. It does nothing for a button that is
// not asking.
void PutAway(Entity* self) {
    auto it = Questions().find(self);
    if (it == Questions().end()) return;
    self->SetEvent("Logic", it->second.logic);
    SetLabel(self, it->second.label);
    Questions().erase(it);
}

void AskingBehavior(Entity* self, Entity* other) {
    Entity::_DoEvent("Super.Behavior", other, self);
    // Only an asking button can be put away, so a button that is not asking does no further work
    // here.
    if (!Asking(self)) return;
    const bool* pressedHere = FindVariable<bool>(self, enum_triggered);
    // A left click that this button did not register, for example on another button, counts as
    // elsewhere. So does a click when the button has no triggered variable.
    const bool elsewhere = Mouse.Triggered(0) && (pressedHere == nullptr || !*pressedHere);
    // Losing window focus cancels the question too.
    if (elsewhere || !inputHooks.windowActive()) PutAway(self);
}

void AskingUnload(Entity* self, Entity* other) {
    // The entry is erased before the parent's Unload runs.
    Questions().erase(self);
    Entity::_DoEvent("Super.Unload", other, self);
}

}  // namespace

void Ask(Entity* self, Event act, const char* question) {
    // Only the first Ask saves. A second Ask while asking must not save the question itself as the
    // state to go back to.
    if (!Asking(self)) Questions()[self] = Before{self->GetEvent("Logic"), Label(self)};
    // From now on a click runs act, so the first click asks and the next one acts.
    self->SetEvent("Logic", act);
    SetLabel(self, question);
}

bool Asking(const Entity* self) { return Questions().count(self) != 0; }

// Asking buttons need both: Behavior to cancel on an outside click, and Unload to drop the entry.
void BindAsking(Object* o) {
    BindEngine(o, "Behavior", &AskingBehavior);
    BindEvent(o, "Unload", &AskingUnload);
}

void StillFigure(Object* o) {
    // Non-player objects are left untouched.
    if (!ObjectData::Player::IsPlayer(o)) return;
    ObjectData::Player::DropNetworking(o);
}

// An empty Event is bound as Behavior in place of the type's own.
void BindStill(Object* o) { BindEngine(o, "Behavior", Event()); }

// Read before main, while the types register: every screen's rows are
// constant-initialised, so they are whole by then.
std::span<const ExObjectEntry> Rows() {
    // Built once on the first call and kept, so the returned span stays valid for the rest of the
    // program.
    static const std::vector<ExObjectEntry> rows = [] {
        std::vector<ExObjectEntry> all;
        for (std::span<const ExObjectEntry> screen :
             {std::span<const ExObjectEntry>(kCommonRows), MainMenuRows(), OptionsRows(), MultiplayerRows(),
              PauseMenuRows(), QuitConfirmRows(), EulaRows()})
            all.insert(all.end(), screen.begin(), screen.end());
        // std::sort is not stable, so names equal apart from case end up in no fixed order.
        std::sort(all.begin(), all.end(), &NameBefore);
        return all;
    }();
    return rows;
}

std::string FadeTarget(const std::string& variant) {
    auto found = Targets().find(variant);
    // An empty string means no fade target.
    return found != Targets().end() ? found->second : std::string();
}

Object* SpawnButton(const std::string& type, const std::string& name) {
    const std::string target = FadeTarget(type);
    // A fade variant whose level is not registered gives null. Variants with no target, and types
    // that are not variants, go straight to Spawn.
    if (!target.empty() && !Level::_IsRegistered(target)) return nullptr;
    return LevelTemplate::Spawn(type, name);
}

void SetLabel(Entity* button, const std::string& text) {
    Object** label = FindVariable<Object*>(button, enum_textObj);
    // A button without a textObj variable is left unchanged, as is one whose object is not a Text.
    if (label == nullptr) return;
    if (ObjectData::Text::Variables* t = ObjectData::Text::Find(*label)) t->text = text;
}

std::string Label(Entity* button) {
    Object** label = FindVariable<Object*>(button, enum_textObj);
    // Any missing link in the chain gives "".
    ObjectData::Text::Variables* t = label != nullptr ? ObjectData::Text::Find(*label) : nullptr;
    return t != nullptr ? t->text : std::string();
}

void PrepareBuiltInOrder() {
    // Scores are cleared and the level index set to 0 before the order is rebuilt.
    for (std::int32_t& score : GameVars().playerScores) score = 0;
    CurrentLevelIndex = 0;
    LevelOrder.clear();
    LevelOrderNumbers.clear();
    // Fills both lists in step: entry i holds BuiltInLevelNames[i] and the number i. For example,
    // entry 2 is the third built-in name with number 2.
    for (std::size_t i = 0; i < BuiltInLevelNames.size(); ++i) {
        LevelOrder.emplace_back(BuiltInLevelNames[i]);
        LevelOrderNumbers.push_back(static_cast<int>(i));
    }
}

}  // namespace MenuVariants

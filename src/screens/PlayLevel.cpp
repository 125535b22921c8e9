/*
 * Supplies what every playable level shares. Register makes a level prototype whose copy step
 * creates the update and draw engines, plus the camera, level graphics, an error message and a
 * transition. BuildFromGrid walks the game's basicLevel grid row by row, growing grass, spawning
 * pick-ups, springs, checkpoints and goals, and putting an already spawned Player_0 on the start
 * cell. PauseStep compares the inputs in the controls table against the previous frame's values
 * kept in the level's variables. OpenPauseMenu and ClosePauseMenu spawn and delete the menu and,
 * outside a network game, hold and release the world's engines.
 */
#include "screens/PlayLevel.h"

#include <cstdio>
#include <cstdlib>

#include "framework/Engine.h"
#include "framework/GameVariables.h"
#include "framework/LevelCollision.h"
#include "framework/Time.h"
#include "networking/NetEngine.h"
#include "networking/NetworkingUpdate.h"
#include "networking/messages/MSG_SetClientInfo.h"
#include "objects/Player.h"
#include "platform/input/Input.h"
#include "platform/input/InputHooks.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/XBox.h"
#include "platform/sound/SoundEngine.h"
#include "widgets/WidgetSupport.h"

bool ConnectionDropped = false;
bool LevelLoadFailed = false;

namespace PlayLevel {

namespace {

// The match's network engine: the program's, or one a test gave the
// per-frame network update.
Networking::NetEngine& Net() { return EngineData::NetworkingUpdate::Target(); }

VariableOffsetTable table;

bool PausePressed() { return inputEngine.PauseButtonPressed(); }
bool BackPressed() { return inputEngine.BackButtonPressed(); }
bool MenuPausePressed() { return inputEngine.MenuPauseButtonPressed(); }
bool NetworkGame() { return Net().IsServer() || Net().IsClient(); }
bool MatchBackPressed() {
    constexpr std::uint16_t kRemoteOne = 0x0200;
    // The remote counts only when Wii controls are on and a remote-button hook is installed. With
    // no hook, the remote reads as not pressed.
    const bool remote =
        GameVars().wiiControls && inputHooks.remoteButtons != nullptr && (inputHooks.remoteButtons() & kRemoteOne) != 0;
    return Keyboard.Pressed(DIK_ESCAPE) || remote || XBox.B() || XBox.Back();
}

// What keeps running while the level stands still under its pause menu.
bool RunsWhilePaused(Entity* member) {
    // Transitions are kept running by type and the pause menu's members by name; everything else
    // stands still.
    if (member->GetType() == "Transition") return true;
    for (const char* name : {"ResButton", "MainMButton", "HTOPButton", "Cursor", "HTPImage", "TabManager"})
        if (member->GetName() == name) return true;
    return false;
}

void HeldPass(Entity* self, Entity*) { Engine::UpdateMembers(static_cast<Engine*>(self), &RunsWhilePaused); }

// Every update pass of the state's engines walks only the menu; drawing goes
// on, and so does the camera's publishing of where it stands: each frame
// starts from the origin, and a level drawn from there shows a corner of its
// first cell over half the window.
void HoldWorld(State* state) {
    for (Engine* engine : state->engines) {
        const std::string& name = engine->GetName();
        // An engine already held is skipped. Holding it again would overwrite Running.Update with
        // HeldPass, and ReleaseWorld could then never restore its own pass.
        if (name == "GraphicsDraw" || name == "PreCameraUpdate" || engine->GetEvent("Update") == Event(&HeldPass))
            continue;
        engine->_SetEvent("Running.Update", engine->GetEvent("Update"));
        engine->_SetEvent("Update", &HeldPass);
    }
}

void ReleaseWorld(State* state) {
    for (Engine* engine : state->engines) {
        // Only engines whose Update is HeldPass are touched, so releasing a world that was never
        // held changes nothing.
        if (engine->GetEvent("Update") != Event(&HeldPass)) continue;
        engine->_SetEvent("Update", engine->GetEvent("Running.Update"));
    }
}

void Copy(Entity* copy, const Entity* source) {
    // The variables exist before PreLoad runs. Load runs only after the engines, camera, graphics,
    // error text and transition are spawned, so it can find them by name.
    ConstructVariables<Variables>(copy, source);
    copy->DoEvent("PreLoad");
    Engine::_MakeCopy("PreCameraUpdate", 5.1);
    Engine::_MakeCopy("Behavior", 5.0);
    Engine::_MakeCopy("PostCameraUpdate", 4.9);
    Engine::_MakeCopy("NetworkingUpdate", 1.075);
    Engine::_MakeCopy("GraphicsUpdate", 1.05);
    Engine::_MakeCopy("GraphicsDraw", 1.0);
    LevelTemplate::Spawn("Camera", "Camera");
    LevelTemplate::Spawn("LevelGraphics", "LevelGraphics");
    LevelTemplate::Spawn("TextMsg", "NetError");
    LevelTemplate::Spawn("Transition", "Transit");
    copy->DoEvent("Load");
}

void Free(Entity* self) {
    // Unload runs before the lists are cleared, while it can still see them.
    self->DoEvent("Unload");
    Variables& v = Vars(self);
    v.ObjectList.clear();
    v.levelName.clear();
    v.EngineList.clear();
}

// A fresh fraction 0 <= q < 1 in steps of 1/1024.
float Q() { return static_cast<float>(std::rand() % 1024) / 1024.0f; }

// A cell counts as not solid unless it holds a terrain code 1 to 9.
bool NotSolid(int value) { return value < 1 || value > 9; }
// A neighbour holding code 2 to 6 stops grass from growing on that side of a cell.
bool DirtOrSpikes(int value) { return value >= 2 && value <= 6; }
// Blades beside a cell holding 104 to 106 are drawn at 60% width.
bool HoldsSpring(int value) { return value >= 104 && value <= 106; }

// π/2 in radians, the base angle of an upright top blade.
constexpr float kUp = 1.570795f;

// One blade at (x, y) leaning by lean (added to the base angle), handed to
// the grass manager.
void AddBlade(Entity* manager, const char* type, float x, float y, float rotation, bool underSpring) {
    Object* blade = LevelTemplate::Spawn(type);
    if (blade == nullptr) return;
    if (auto* position = FindVariable<D3DXVECTOR3>(blade, enum_position)) {
        position->x = x;
        position->y = y;
    }
    // The sway phase mixes a random part with the position, so neighbouring blades sway out of
    // step: the blade at (3, 2) gets 8 + 3.9 = 11.9, plus 0 to 2.
    LevelTemplate::SetIfPresent(blade, enum_grassDance, 2.0f * Q() + 4.0f * y + 1.3f * x);
    LevelTemplate::SetIfPresent(blade, enum_grassRotation, rotation);
    if (underSpring)
        if (auto* size = FindVariable<D3DXVECTOR2>(blade, enum_size)) size->x *= 0.6f;
    // The manager receives the blade through currentGrass and then AddGrass, so currentGrass must
    // be set first.
    LevelTemplate::SetIfPresent<Entity*>(manager, enum_currentGrass, blade);
    Entity::_DoEvent("AddGrass", manager, manager);
}

// The blades of one grass cell, side by side in the order top, bottom, left, right.
void GrowGrass(Entity* manager, const LevelCollision& grid, int x, int y) {
    // A non-negative tile code suppresses a side by its bit: 1 for top, 4 for bottom, 8 for left,
    // 2 for right. A negative code suppresses no side. A side is also skipped at the grid's edge
    // or beside a cell holding 2 to 6.
    const int w = grid.GetWidth();
    const int h = grid.GetHeight();
    const int t = grid.GetTileGridCell(y * w + x);
    auto at = [&](int column, int row) { return grid.GetCell(row * w + column); };
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    auto lean = [] { return 0.2f * Q() + 0.7f; };
    auto jitter = [] { return 0.6f * Q() - 0.3f; };

    // Top.
    if (!((t >= 0 && (t & 1)) || y >= h - 1 || DirtOrSpikes(at(x, y + 1)))) {
        // The top side faces row y + 1, so the grid's y grows upward.
        const bool spring = HoldsSpring(at(x, y + 1));
        // Each of the two leaning corner blades appears only where both the diagonal cell and the
        // cell beside it are open.
        if (NotSolid(at(x - 1, y + 1)) && NotSolid(at(x - 1, y)))
            AddBlade(manager, "GrassBlade", fx + 0.1f, fy + 0.85f, kUp + lean(), spring);
        if (NotSolid(at(x + 1, y + 1)) && NotSolid(at(x + 1, y)))
            AddBlade(manager, "GrassBlade", fx + 0.1f + 0.8f, fy + 0.85f, kUp - lean(), spring);
        // Five blades spaced a fifth of a cell apart, at offsets 0.1, 0.3, 0.5, 0.7 and 0.9.
        for (int i = 0; i < 5; ++i)
            AddBlade(manager, "GrassBlade", fx + 0.1f + static_cast<float>(i) / 5.0f, fy + 0.9f, kUp + jitter(),
                     spring);
    }
    // Bottom.
    if (!((t >= 0 && (t & 4)) || y < 1 || DirtOrSpikes(at(x, y - 1)))) {
        const bool spring = HoldsSpring(at(x, y - 1));
        if (NotSolid(at(x - 1, y - 1)) && NotSolid(at(x - 1, y)))
            AddBlade(manager, "GrassBladeDown", fx + 0.1f, fy + 0.05f, 3.14159f + kUp - lean(), spring);
        if (NotSolid(at(x + 1, y - 1)) && NotSolid(at(x + 1, y)))
            AddBlade(manager, "GrassBladeDown", fx + 0.1f + 0.8f, fy + 0.05f, 3.14159f + kUp + lean(), spring);
        for (int i = 0; i < 5; ++i)
            AddBlade(manager, "GrassBladeDown", fx + 0.1f + static_cast<float>(i) / 5.0f, fy, kUp + 3.14159f + jitter(),
                     spring);
    }
    // Left.
    if (!((t >= 0 && (t & 8)) || x < 1 || DirtOrSpikes(at(x - 1, y)))) {
        const bool spring = HoldsSpring(at(x - 1, y));
        if (NotSolid(at(x - 1, y - 1)) && NotSolid(at(x, y - 1)))
            AddBlade(manager, "GrassBladeLeft", fx + 0.05f, fy + 0.1f, kUp + kUp - lean(), spring);
        if (NotSolid(at(x - 1, y + 1)) && NotSolid(at(x, y + 1)))
            AddBlade(manager, "GrassBladeLeft", fx + 0.05f, fy + 0.9f, kUp + kUp + lean(), spring);
        for (int i = 0; i < 5; ++i)
            AddBlade(manager, "GrassBladeLeft", fx, fy + 0.1f + static_cast<float>(i) / 5.0f, kUp + kUp + jitter(),
                     spring);
    }
    // Right.
    if (!((t >= 0 && (t & 2)) || x >= w - 1 || DirtOrSpikes(at(x + 1, y)))) {
        const bool spring = HoldsSpring(at(x + 1, y));
        if (NotSolid(at(x + 1, y - 1)) && NotSolid(at(x, y - 1)))
            AddBlade(manager, "GrassBladeRight", fx + 0.95f, fy + 0.1f, 4.712385f + kUp + lean(), spring);
        if (NotSolid(at(x + 1, y + 1)) && NotSolid(at(x, y + 1)))
            AddBlade(manager, "GrassBladeRight", fx + 0.95f, fy + 0.9f, 4.712385f + kUp - lean(), spring);
        for (int i = 0; i < 5; ++i)
            AddBlade(manager, "GrassBladeRight", fx + 1.0f, fy + 0.1f + static_cast<float>(i) / 5.0f,
                     kUp + 4.712385f + jitter(), spring);
    }
}

void PlaceAt(Object* object, float x, float y) {
    if (auto* position = FindVariable<D3DXVECTOR3>(object, enum_position)) {
        position->x = x;
        position->y = y;
    }
}

// The single character after a counted prefix: '0' + n, wrapping at 256.
std::string Counted(const char* prefix, int n) {
    // Counted("S_", 1) gives "S_1". From n = 10 the character leaves the digits, so 10 gives
    // "S_:".
    return std::string(prefix) + static_cast<char>(static_cast<unsigned char>((48 + n) & 255));
}

// One backdrop of the three layers.
void Backdrop(float zShift, float parallax, float xShift, float sizeFactor, std::uint32_t color, bool keepDefaults) {
    Object* back = LevelTemplate::Spawn("ParaBack");
    if (back == nullptr) return;
    LevelTemplate::SetIfPresent<const char*>(back, enum_texture, "nightSkyGround");
    // With keepDefaults, the layer keeps its template's depth, parallax, position, size and
    // colour; only its texture is set.
    if (keepDefaults) return;
    // Every other layer is pushed back by zShift, gets its own parallax, is shifted right and is
    // scaled by sizeFactor.
    if (auto* z = FindVariable<float>(back, enum_z)) *z -= zShift;
    LevelTemplate::SetIfPresent(back, enum_cameraParallax, D3DXVECTOR2{parallax, parallax});
    if (auto* position = FindVariable<D3DXVECTOR3>(back, enum_position)) position->x += xShift;
    if (auto* size = FindVariable<D3DXVECTOR2>(back, enum_size)) {
        size->x *= sizeFactor;
        size->y *= sizeFactor;
    }
    LevelTemplate::SetIfPresent(back, enum_color, color);
}

}  // namespace

// Every input the pause logic reads goes through this table, so replacing one entry changes it
// everywhere. ResetControls restores the defaults.
Controls controls{&PausePressed, &BackPressed, &MenuPausePressed, &NetworkGame, &MatchBackPressed};
void ResetControls() {
    controls = Controls{&PausePressed, &BackPressed, &MenuPausePressed, &NetworkGame, &MatchBackPressed};
}

Variables& Vars(Entity* level) { return VariablesOf<Variables>(level); }

_DATA* Register(const char* name, Event load, Event update) {
    // Copy and Free become the prototype's copy and free steps. PreLoad starts empty, and Unload
    // always ends the pause.
    _DATA* prototype = LevelTemplate::Begin<Variables>(name, table, &Copy, &Free);
    prototype->_AddEvent("PreLoad", Event());
    prototype->_AddEvent("Load", load);
    prototype->_AddEvent("Unload", &Unload);
    prototype->_AddEvent("Update", update);
    LevelTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    const _DATA& p = *prototype;
    BindVariable(table, p, enum_ObjectList, v.ObjectList);
    BindVariable(table, p, enum_levelName, v.levelName);
    BindVariable(table, p, enum_Paused, v.Paused);
    BindVariable(table, p, enum_EngineList, v.EngineList);
    BindVariable(table, p, enum_startTime, v.startTime);
    BindVariable(table, p, enum_camera, v.camera);
    BindVariable(table, p, enum_pausePressed, v.pausePressed);
    BindVariable(table, p, enum_backPressed, v.backPressed);
    v.levelName = name;
    return prototype;
}

void StartMusic() {
    soundEngine.StopAllMusic();
    // One track starts at full volume. Two more start silent, and their handles are kept in the
    // game variables.
    soundEngine.PlayMusic(static_cast<AudioList>(5), 1.0f);
    GameVars().breakableMusic = soundEngine.PlayMusic(static_cast<AudioList>(0), 0.0f);
    GameVars().walkMusic = soundEngine.PlayMusic(static_cast<AudioList>(8), 0.0f);
}

Object* MakeLocalPlayer(Entity* level) {
    Variables& v = Vars(level);
    // The player is placed at (2, 2) until BuildFromGrid moves it onto the start cell, and it
    // carries the level's start time.
    Object* player = LevelTemplate::Spawn("Player", "Player_0");
    if (player != nullptr) {
        if (auto* position = FindVariable<D3DXVECTOR3>(player, enum_position)) {
            position->x = 2.0f;
            position->y = 2.0f;
        }
        LevelTemplate::SetIfPresent(player, enum_startTime, v.startTime);
    }
    return player;
}

void BuildFromGrid(Entity* level, bool networkedMatch, void (*afterRow)(int row)) {
    Variables& lv = Vars(level);
    GameData::TheGame::GameVariables& game = GameVars();
    LevelCollision& grid = game.basicLevel;
    // The tile grid is generated first because GrowGrass reads from it.
    grid.GenerateCompleteTileGrid();

    Object* manager = LevelTemplate::Spawn("GrassManager");
    // Player_0 must already exist; without a player, the start cell places nothing.
    Entity* player = level->GetMyObject("Player_0");
    if (!ObjectData::Player::IsPlayer(player)) player = nullptr;
    // These counters make the names unique: f0, f1 … for fireflies, m0 … for shards, S_1 … shared
    // by all three spring kinds, and FT1 … for breakable tiles, which spawn only in a networked
    // match.
    int fireflies = 0, shards = 0, springs = 0, fakes = 0;
    const int w = grid.GetWidth();
    const int h = grid.GetHeight();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cell = grid.GetCell(x, y);
            if (cell < 1 || cell > 108) continue;
            // Objects stand at cell centres: cell (3, 7) gives (3.5, 7.5).
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            switch (cell) {
                case LevelCellValue::GrassTile:
                    if (manager != nullptr) GrowGrass(manager, grid, x, y);
                    break;
                case LevelCellValue::BreakableTile:
                    if (networkedMatch) LevelTemplate::Spawn("FakeBrokenTerrain", Counted("FT", ++fakes));
                    break;
                case LevelCellValue::Fireflies:
                    PlaceAt(LevelTemplate::Spawn("Firefly", "f" + std::to_string(fireflies++)), cx, cy);
                    break;
                case LevelCellValue::LevelStart:
                    if (player != nullptr) {
                        auto& pv = ObjectData::Player::Vars(player);
                        pv.position.x = cx;
                        pv.position.y = cy;
                        // The start cell also becomes the checkpoint and the start position, and
                        // the camera jumps there at scale 1.
                        game.checkpointPosition = {cx, cy};
                        game.startPos = pv.position;
                        if (Entity* camera = level->GetMyObject("Camera")) {
                            LevelTemplate::SetIfPresent(camera, enum_position, pv.position);
                            LevelTemplate::SetIfPresent(camera, enum_scale, 1.0f);
                        }
                        pv.cameraPosition = {cx, cy};
                        // Each start cell moves the player and adds it to ObjectList again, so if
                        // there are several, the last one in row order holds the player.
                        lv.ObjectList.push_back(static_cast<Object*>(player));
                    }
                    break;
                case LevelCellValue::LevelGoal: PlaceAt(LevelTemplate::Spawn("LevelGoal"), cx, cy); break;
                case LevelCellValue::Checkpoint: PlaceAt(LevelTemplate::Spawn("Checkpoint"), cx, cy); break;
                case LevelCellValue::Spring:
                    PlaceAt(LevelTemplate::Spawn("Spring", Counted("S_", ++springs)), cx, cy);
                    break;
                case LevelCellValue::SpringRight:
                    PlaceAt(LevelTemplate::Spawn("SideSpring", Counted("S_", ++springs)), cx, cy);
                    break;
                case LevelCellValue::SpringLeft:
                    PlaceAt(LevelTemplate::Spawn("SideSpring2", Counted("S_", ++springs)), cx, cy);
                    break;
                case LevelCellValue::SpeedBoost: PlaceAt(LevelTemplate::Spawn("SpdBoost"), cx, cy); break;
                case LevelCellValue::MoonShard:
                    PlaceAt(LevelTemplate::Spawn("MoonShard", "m" + std::to_string(shards++)), cx, cy);
                    break;
                default: break;
            }
        }
        // Called after every row, the last one included, with that row's y.
        if (afterRow != nullptr) afterRow(y);
    }

    SpawnSky();
}

bool InNetworkGame() { return Net().IsServer() || Net().IsClient(); }

void RegisterLocalPlayer(Object* player) {
    GameData::TheGame::GameVariables& game = GameVars();
    // The colour is the player's own, or slot 0's stored colour when no player is given.
    const std::uint32_t color = ObjectData::Player::IsPlayer(player) ? ObjectData::Player::Vars(player).playerColor
                                                                     : static_cast<std::uint32_t>(game.playerColors[0]);
    if (Net().IsClient()) {
        // The constructor keeps the colour and name in this machine's table too.
        Networking::NetMessage::MSG_SetClientInfo info(color, game.playerName, Net().NetID());
        Net().PrivateSendNetMessage(info, true, false);
    } else if (Net().IsServer()) {
        // The clients learn the host's name and colour from the host itself,
        // not only when they join during a level.
        Networking::NetMessage::MSG_SetClientInfo info(color, game.playerName, 0);
        Net().PrivateSendNetMessage(info, true, false);
    } else {
        // Offline, the local player is written straight into slot 0.
        game.playerColors[0] = static_cast<std::int32_t>(color);
        game.playerNames[0] = game.playerName;
    }
}

void RetireLocalPlayer(Entity* level) {
    Entity* player = level->GetMyObject("Player_0");
    if (!ObjectData::Player::IsPlayer(player)) return;
    // The player is taken out of ObjectList and renamed before deletion, so a later lookup of
    // Player_0 does not find it.
    std::erase(Vars(level).ObjectList, static_cast<Object*>(player));
    player->SetName("OldPlayer");
    player->_Delete();
}

void LogServerConnected() { std::fputs("\n * Connections with server completes! \n", stderr); }

void SpawnSky() {
    LevelTemplate::Spawn("guiImage", "guiImage");
    // Three backdrops: the nearer two are shifted and coloured, darker the farther back they lie,
    // and the front one keeps its template's settings. The night sky is spawned last.
    Backdrop(2.0f, 0.95f, 300.0f, 0.8f, 0xFF2E2E2Eu, false);
    Backdrop(1.0f, 0.75f, 100.0f, 0.9f, 0xFF5C5C5Cu, false);
    Backdrop(0.0f, 0.0f, 0.0f, 1.0f, 0u, true);
    if (Object* background = LevelTemplate::Spawn("Background"))
        LevelTemplate::SetIfPresent<const char*>(background, enum_texture, "nightSky");
}

// Leaving the level ends the pause, whatever the menu's state.
void Unload(Entity*, Entity*) {
    GamePaused = false;
    soundEngine.SetPaused(false);
}

void OpenPauseMenu(Entity* level) {
    Variables& v = Vars(level);
    GamePaused = true;
    v.Paused = true;
    soundEngine.SetPaused(true);
    State* state = level->_state;
    LevelTemplate::SpawnIn(state, "MMCursor", "Cursor");
    Object* resume = LevelTemplate::SpawnIn(state, "PauseMenuResumeButton", "ResButton");
    LevelTemplate::SpawnIn(state, "PauseMenuReturnMainMenu", "MainMButton");
    LevelTemplate::SpawnIn(state, "PauseMenuHowToPlay", "HTOPButton");
    // The menu opens from the keyboard or the pad: Resume is chosen, and the
    // pointer waits beside it rather than wherever the mouse was left.
    Widgets::GiveFocus(resume);
    // A network game keeps running under its menu, and a null state holds nothing.
    if (state != nullptr && !controls.networkGame()) HoldWorld(state);
}

void ClosePauseMenu(Entity* level) {
    Variables& v = Vars(level);
    GamePaused = false;
    v.Paused = false;
    soundEngine.SetPaused(false);
    // The how-to-play page is not among these items, and PauseStep never closes the menu while
    // that page is up.
    for (const char* name : {"ResButton", "MainMButton", "HTOPButton", "Cursor"})
        if (Entity* item = level->GetMyObject(name)) item->_Delete();
    if (level->_state != nullptr) ReleaseWorld(level->_state);
}

// Enter both selects and pauses: while the menu is open only a new press of
// the other pause controls or of back closes it, so the Enter meant for the
// focused button never closes the menu first.
void PauseRule(Entity* self, Entity*) { PauseStep(self, controls.back()); }

void PauseStep(Entity* self, bool back) {
    // The three inputs' last values are stored every frame, whether the menu is open or not, so
    // each press acts only once. For example, if pause is held from frame 1, the menu opens on
    // frame 1 only. While the menu is open, only a fresh menu-pause or back press closes it.
    Variables& v = Vars(self);
    const bool pause = controls.pause();
    const bool close = controls.menuPause();
    if (v.Paused) {
        const bool press = (close && !v.closePressed) || (back && !v.backPressed);
        // While the how-to-play page is up, no press closes the menu.
        if (press && self->GetMyObject("HTPImage") == nullptr) ClosePauseMenu(self);
    } else if (pause && !v.pausePressed) {
        OpenPauseMenu(self);
    }
    v.pausePressed = pause;
    v.backPressed = back;
    v.closePressed = close;
}

}  // namespace PlayLevel

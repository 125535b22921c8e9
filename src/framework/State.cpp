/*
 * Runs each game state: its current level, its engines and objects, and its name and subscriber
 * maps. Each frame, UpdateAll calls Game::Update and then every state's Update. Update applies a
 * pending level change (nextLevelName) before and after the level and its engines run, and then
 * the deferred function is called. EndOfFrame destroys marked objects, then marked engines, then
 * states that are deleted or quitting. _currentState names the state being worked on, so GetList,
 * PriorityChanged and the maps route to it, falling back to the game entity and then to the orphan
 * containers.
 */
#include "framework/State.h"

#include <algorithm>
#include <vector>

#include "framework/Engine.h"
#include "framework/Fatal.h"
#include "framework/Game.h"
#include "framework/Level.h"
#include "framework/Object.h"
#include "framework/Progress.h"
#include "framework/Quit.h"
#include "framework/SaveFile.h"

namespace {
// Where game-wide names, subscriptions and engines go while no game entity
// exists (before start-up has made it).
EntityMap orphanEntities;
// Used by _GetEntityList, GetList and PriorityChanged when there is neither a current state nor a
// game entity.
SubscriberMap orphanSubscribers;
std::list<Engine*> orphanEngines;
bool orphanPriorityChanged = false;

// Values of nextLevelName that are commands rather than level names.
const std::string kQuit = "Quit";
const std::string kRestart = "Restart";
}  // namespace

// A no-op that lets DeferredGameFunction always be called without a null check.
void EmptyDeferredFunction(void*) {}

namespace {
// Constant-initialised, filled by the input layer before main.
StateHooks inputDefaults;
}  // namespace

StateHooks State::DefaultHooks() { return inputDefaults; }

// Sets the reset both in the defaults handed to later states and in hooks.
void State::SetDefaultInputReset(void (*resetInput)()) {
    inputDefaults.resetInput = resetInput;
    hooks.resetInput = resetInput;
}

// nextLevelName starts as the state's name, so Init loads the level of that name.
State::State(const std::string& name, bool isVisible) : nextLevelName(name), stateName(name), visible(isVisible) {
    if (hooks.createWindow != nullptr) hooks.createWindow(this);
    Init();
}

// A pending Restart is turned into the current name so that Free destroys the level instead of
// keeping it for a reload.
State::~State() {
    if (nextLevelName == kRestart) nextLevelName = currentLevelName;
    Free();
    if (hooks.destroyWindow != nullptr) hooks.destroyWindow(this);
}

void State::Init() {
    // The caller's _currentState is restored at the end, so Init can run in the middle of another
    // state's work.
    State* remembered = _currentState;
    _currentState = this;
    previousLevelName = currentLevelName;
    if (nextLevelName == kRestart) {
        nextLevelName = currentLevelName;
        restarting = true;
    } else {
        currentLevelName = nextLevelName;
        restarting = false;
    }
    // An unregistered name reverts both names, so SwitchLevel sees no change and does not ask for
    // it again.
    level = Level::_Load(currentLevelName);
    if (level == nullptr) {
        // Not a registered level: nothing is loaded and nothing asks for it again.
        currentLevelName = previousLevelName;
        nextLevelName = currentLevelName;
    }
    priorityChanged = false;
    InitAllEngines();
    if (hooks.resetInput != nullptr) hooks.resetInput();
    // restartFrom is the old level, which SwitchLevel keeps alive until this event has run.
    if (restarting && level != nullptr) Entity::_DoEvent("Restart", restartFrom, level);
    _currentState = remembered;
}

// The order matters: the level hears "Unload" first, its events are cleared, then engines and
// objects are torn down, and the level itself goes last. It leaves _currentState null.
void State::Free() {
    _currentState = this;
    if (level != nullptr) {
        // The level hears "Unload" while its handlers, engines and objects are
        // all still there; its teardown below then finds the events cleared.
        level->DoEvent("Unload");
        level->_ClearEvents();
    }
    ClearEngines();
    ClearObjects();
    engines.clear();
    // On a restart the level is kept here; SwitchLevel destroys it after Init.
    if (nextLevelName != kRestart && level != nullptr) {
        if (level->_free != nullptr) level->_free(level);
        Entity::_Destroy(level);
        level = nullptr;
    }
    _currentState = nullptr;
}

// Answers false only when the state quits before its engines have run, which makes Update skip the
// rest of the frame.
bool State::SwitchLevel(bool beforeEngines) {
    if (nextLevelName == currentLevelName) return true;
    if (nextLevelName != kQuit && nextLevelName != kRestart && !Level::_IsRegistered(nextLevelName)) {
        DebugOutput(("No level named \"" + nextLevelName + "\"; staying on \"" + currentLevelName + "\"\n").c_str());
        nextLevelName = currentLevelName;
        return true;
    }
    // Settings and the window choice are saved on every real switch, including quit and restart.
    DataSave();
    Progress::KeepWindowChoice();
    if (nextLevelName == kQuit) {
        deleted = true;
        if (beforeEngines) {
            _currentState = nullptr;
            return false;
        }
        return true;
    }
    if (nextLevelName == kRestart) {
        Level* old = level;
        Free();
        restartFrom = old;
        Init();
        restartFrom = nullptr;
        // Init restores the null that Free left, so the state is set again before the old level's
        // teardown runs.
        _currentState = this;
        if (old != nullptr) {
            if (old->_free != nullptr) old->_free(old);
            Entity::_Destroy(old);
        }
    } else {
        Free();
        Init();
    }
    _currentState = this;
    return true;
}

// The level switch runs both before and after the frame. frameOpen marks the span that
// RecoverFromFailedFrame must close.
void State::Update() {
    _currentState = this;
    if (!SwitchLevel(true)) return;
    if (hooks.beginFrame != nullptr) hooks.beginFrame(this);
    frameOpen = true;
    Level::_Update(level);
    priorityChanged = false;
    UpdateAllEngines();
    SwitchLevel(false);
    if (hooks.endFrame != nullptr) hooks.endFrame(this);
    frameOpen = false;
    _currentState = nullptr;
}

// Only records the request; it takes effect at that state's next SwitchLevel.
void State::SetLevel(State* state, const std::string& name) {
    if (state != nullptr) state->nextLevelName = name;
}

// ---- lists ----

void State::AddObject(Object* object) {
    // An object with no state, or one already listed, is ignored. _statePlace keeps the list
    // position so removal needs no search.
    if (object == nullptr || object->_state == nullptr || object->_listed) return;
    object->_state->objects.push_back(object);
    object->_statePlace = std::prev(object->_state->objects.end());
    object->_listed = true;
}

void State::RemoveObject(Object* object) {
    if (object == nullptr || object->_state == nullptr || !object->_listed) return;
    object->_state->objects.erase(object->_statePlace);
    object->_listed = false;
}

// Routes to the current state, then to the game entity, then to the orphan list.
std::list<Engine*>& State::GetList() {
    if (_currentState != nullptr) return _currentState->engines;
    if (Game* game = GetMyGame()) return game->engines;
    return orphanEngines;
}

std::list<Engine*>::iterator State::AddToList(Engine* engine) {
    std::list<Engine*>& list = GetList();
    // Inserts before the first engine of lower priority, so the list runs from highest to lowest
    // and equal priorities keep their order of adding: adding a 3 to 5,3,3 places it after both
    // 3s.
    auto place = std::find_if(list.begin(), list.end(),
                              [&](const Engine* e) { return e->GetPriority() < engine->GetPriority(); });
    return list.insert(place, engine);
}

void State::RemoveFromList(std::list<Engine*>::iterator place) { GetList().erase(place); }

void State::RemoveFromList(Engine* engine) {
    std::list<Engine*>& list = GetList();
    auto found = std::find(list.begin(), list.end(), engine);
    if (found != list.end()) list.erase(found);
}

// The flag is chosen by the same routing as GetList.
void State::PriorityChanged() {
    if (_currentState != nullptr) {
        _currentState->priorityChanged = true;
    } else if (Game* game = GetMyGame()) {
        game->priorityChanged = true;
    } else {
        orphanPriorityChanged = true;
    }
}

void State::HandlePriorityChange() {
    if (_currentState != nullptr) {
        _currentState->priorityChanged = false;
    } else if (Game* game = GetMyGame()) {
        game->priorityChanged = false;
    } else {
        orphanPriorityChanged = false;
    }
}

namespace {
void RaiseOnEngines(const char* name) {
    std::list<Engine*>& list = State::GetList();
    for (auto it = list.begin(); it != list.end(); ++it) Entity::_DoEvent(name, nullptr, *it);
}
}  // namespace

void State::InitAllEngines() { RaiseOnEngines("Load"); }
void State::UpdateAllEngines() { RaiseOnEngines("Update"); }
void State::ClearAllEngines() { RaiseOnEngines("Unload"); }

// The list is copied because _Delete may change it. Every engine is deleted before any is
// destroyed.
void State::ClearEngines() {
    std::vector<Engine*> all(engines.begin(), engines.end());
    for (Engine* engine : all) engine->_Delete();
    engines.clear();
    for (Engine* engine : all) Entity::_Destroy(engine);
}

// The list is read again after the deletes, so objects created during teardown are destroyed too.
void State::ClearObjects() {
    std::vector<Object*> all(objects.begin(), objects.end());
    for (Object* object : all) object->_Delete();
    // Objects made by a teardown join the list too and go with the rest.
    all.assign(objects.begin(), objects.end());
    for (Object* object : all) Entity::_Destroy(object);  // each unlinks itself
    subscribers.clear();
}

// ---- end of frame ----

void State::RemoveDeletedObjects() {
    // _currentState is set to each state in turn so that destruction routes to that state's lists.
    for (State* state : _list) {
        _currentState = state;
        std::vector<Object*> marked;
        for (Object* object : state->objects)
            if (object->_Deleted()) marked.push_back(object);
        for (Object* object : marked) Entity::_Destroy(object);  // unlinks itself
    }
    _currentState = nullptr;
}

void State::RemoveDeletedEngines() {
    for (State* state : _list) {
        _currentState = state;
        std::vector<Engine*> marked;
        // Engines are taken off the list here; objects unlink themselves when destroyed.
        for (auto it = state->engines.begin(); it != state->engines.end();) {
            if ((*it)->_Deleted()) {
                marked.push_back(*it);
                it = state->engines.erase(it);
            } else {
                ++it;
            }
        }
        for (Engine* engine : marked) Entity::_Destroy(engine);
    }
    _currentState = nullptr;
}

void State::RemoveDeleted() {
    for (auto it = _list.begin(); it != _list.end();) {
        State* state = *it;
        // A state whose next level is Quit is removed as well. Once no state is left, the program
        // is set to quit.
        if (state->deleted || state->nextLevelName == kQuit) {
            it = _list.erase(it);
            delete state;
        } else {
            ++it;
        }
    }
    if (_list.empty()) SetQuitting(nullptr);
}

// Objects go first, then engines, then whole states.
void State::EndOfFrame() {
    RemoveDeletedObjects();
    RemoveDeletedEngines();
    RemoveDeleted();
}

bool State::UpdateAll() {
    try {
        Game::Update();
        for (auto it = _list.begin(); it != _list.end(); ++it) (*it)->Update();
        // The slot is reset before the call, so the deferred function can queue another one for
        // the next frame.
        void (*deferred)(void*) = DeferredGameFunction;
        DeferredGameFunction = &EmptyDeferredFunction;
        deferred(nullptr);
        return true;
    } catch (...) {
        RecoverFromFailedFrame();
        return false;
    }
}

void State::RecoverFromFailedFrame() {
    _currentState = nullptr;
    for (State* state : _list) {
        if (state->frameOpen) {
            state->frameOpen = false;
            if (hooks.abandonFrame != nullptr) hooks.abandonFrame(state);
        }
        // Every state that is not quitting reloads its level at its next switch.
        if (state->nextLevelName != kQuit) state->nextLevelName = kRestart;
    }
}

// ---- look-ups ----

State* State::GetState(const std::string& name) {
    for (State* state : _list)
        if (state->stateName == name) return state;
    return nullptr;
}

EntityMap& State::_GetEntities(State* state) {
    if (state != nullptr) return state->entities;
    if (Game* game = GetMyGame()) return game->entities;
    return orphanEntities;
}

SubscriberMap& State::_GetEntityList(State* state) {
    if (state != nullptr) return state->subscribers;
    if (Game* game = GetMyGame()) return game->subscribers;
    return orphanSubscribers;
}

bool State::WasActive() { return _currentState != nullptr ? _currentState->windowActive : wasAnyActive; }

int State::GetRenderHeight() {
    // Answers 0 when no state is current or no renderHeight hook is set.
    if (_currentState == nullptr || hooks.renderHeight == nullptr) return 0;
    return hooks.renderHeight(_currentState);
}

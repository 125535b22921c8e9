// Registration at the top: the order the registries are filled in, and the
// rows each layer hands over. A type is registered by a row in its own
// layer's <Layer>Types() (e.g. src/widgets/WidgetTypes.cpp); its name must be
// in the order below (a new type's name goes in at its sorted place), and no
// two rows may register one name: the program stops at start with the name
// otherwise (CheckTypeRegistration). A listed name that no layer fills stays
// reserved: its row is skipped and the name answers null.
#include "program/TypeRegistration.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "framework/Fatal.h"

#include "networking/NetworkingTypes.h"
#include "objects/ObjectTypes.h"
#include "platform/engines/PlatformEngines.h"
#include "screens/ScreenTypes.h"
#include "stencil/EditorTypes.h"
#include "widgets/WidgetTypes.h"

namespace {

// Object types, sorted by name without regard to case.
const char* const kObjectOrder[] = {
    "Background",
    "BoxTool",
    "BrushTool",
    "Button",
    "Camera",
    "CameraGraphic",
    "Checkpoint",
    "ColorizedBox",
    "Cursor",
    "CustomLevelSelector",
    "DragButton",
    "EditorButton",
    "ExplorerBotAI",
    "FakeBrokenTerrain",
    "FillTool",
    "Firefly",
    "Graphic",
    "GrassBlade",
    "GrassBladeDown",
    "GrassBladeLeft",
    "GrassBladeRight",
    "GrassManager",
    "Grid",
    "guiImage",
    "HSlider",
    "LevelEditorManager",
    "LevelEditorObjectList",
    "LevelGoal",
    "LevelGraphics",
    "LoadingLevelBackground",
    "MenuStars",
    "MoonShard",
    "MoveTool",
    "newButton",
    "OpenLevelList",
    "ParaBack",
    "Particle",
    "PausedHowToPlayImage",
    "PlayCounter",
    "Player",
    "PointSlider",
    "PosSizeDummy",
    "PseudoPara",
    "ResultCard",
    "ServerMenu",
    "ShatterMoon",
    "SideSpring",
    "SideSpring2",
    "SingleLineTextBox",
    "Slider",
    "SolverBotAI",
    "SpdBoost",
    "Spring",
    "StencilFuncProp",
    "StencilMenu",
    "StencilObjProp",
    "TabManager",
    "Text",
    "TextBox",
    "TextButton",
    "TextMsg",
    "TitleInstruction",
    "Transition",
    "VSlider",
    "WanderBotAI",
    "WindowGrid",
};

// Extended objects (name, base type), sorted by name without regard to case.
const ExObjectEntry kExObjectOrder[] = {
    {"AddStencilButton", "Button", nullptr},
    {"CancelButton", "Button", nullptr},
    {"ContinuePlaying", "Button", nullptr},
    {"counterToggleButton", "Button", nullptr},
    {"customGame", "TextButton", nullptr},
    {"CustomizeButton", "Button", nullptr},
    {"DisplayCharacter", "Player", nullptr},
    {"DisplayCharacterBack", "Graphic", nullptr},
    {"EditCursor", "Cursor", nullptr},
    {"EULAACCEPT", "Button", nullptr},
    {"EULADECLINE", "Button", nullptr},
    {"extendedButton", "TextButton", nullptr},
    {"Facebook", "Button", nullptr},
    {"FullScreenButton", "Button", nullptr},
    {"gridSliderH", "HSlider", nullptr},
    {"gridSliderV", "VSlider", nullptr},
    {"HeldButton", "Button", nullptr},
    {"hostGame", "Button", nullptr},
    {"Instructions", "Button", nullptr},
    {"joinGame", "Button", nullptr},
    {"LevelEditorCreateCancel", "Button", nullptr},
    {"LevelEditorCreateConfirm", "Button", nullptr},
    {"LevelEditorCreateConfirmSaveAs", "Button", nullptr},
    {"LevelEditorOpenCancel", "Button", nullptr},
    {"LevelEditorOpenConfirm", "Button", nullptr},
    {"LevelEditorResizeConfirm", "Button", nullptr},
    {"ListButton", "TextButton", nullptr},
    {"lvEditorBox", "Button", nullptr},
    {"lvEditorBucket", "Button", nullptr},
    {"lvEditorCircle", "Button", nullptr},
    {"lvEditorFill", "Button", nullptr},
    {"lvEditorGrid", "Grid", nullptr},
    {"lvEditorMoveButton", "Button", nullptr},
    {"lvEditorNew", "Button", nullptr},
    {"lvEditorOpen", "Button", nullptr},
    {"lvEditorPencil", "Button", nullptr},
    {"lvEditorPlay", "Button", nullptr},
    {"lvEditorResize", "Button", nullptr},
    {"lvEditorSave", "Button", nullptr},
    {"lvEditorSaveAs", "Button", nullptr},
    {"lvEditorSettings", "Button", nullptr},
    {"lvEditorZoom", "Button", nullptr},
    {"MMCursor", "Cursor", nullptr},
    {"MMSuperCursor", "MMCursor", nullptr},
    {"NetCursor", "Cursor", nullptr},
    {"OpenButton", "Button", nullptr},
    {"PauseMenuHowToPlay", "TextButton", nullptr},
    {"PauseMenuResumeButton", "TextButton", nullptr},
    {"PauseMenuReturnMainMenu", "TextButton", nullptr},
    {"Quickstart", "TextButton", nullptr},
    {"Quit", "Button", nullptr},
    {"QuitButton", "Button", nullptr},
    {"quitToMainMenu", "TextButton", nullptr},
    {"resolutionToggleButton", "Button", nullptr},
    {"ReturnToPause", "Button", nullptr},
    {"rummbleToggleButton", "Button", nullptr},
    {"sliderA", "VSlider", nullptr},
    {"sliderB", "HSlider", nullptr},
    {"StartGame", "Button", nullptr},
    {"StartServer", "TextButton", nullptr},
    {"StencilButton", "Button", nullptr},
    {"TestSoundButton", "Button", nullptr},
    {"TitleCharacter", "Player", nullptr},
    {"toCredits", "TextButton", nullptr},
    {"toCustomize", "TextButton", nullptr},
    {"toInstructions", "TextButton", nullptr},
    {"toLvEditor", "TextButton", nullptr},
    {"toMMenu", "TextButton", nullptr},
    {"toMultiplayer", "TextButton", nullptr},
    {"toOptions", "TextButton", nullptr},
    {"toQuit", "TextButton", nullptr},
    {"toSingleplayer", "TextButton", nullptr},
    {"toWherever", "TextButton", nullptr},
    {"Twitter", "Button", nullptr},
    {"wiiToggleButton", "Button", nullptr},
    {"xboxToggleButton", "Button", nullptr},
};

// Level names, each given one row of the level table in this order; a name that no layer registers
// keeps a row whose init is null.
const char* const kLevelOrder[] = {
    "Credits",
    "CreditsScreen",
    "Customize",
    "HalvernSplash",
    "Eula",
    "GameResults",
    "HowToPlayScreen",
    "InstanceEditor",
    "LevelEditor",
    "LevelEditorCreate",
    "LevelEditorCreateAs",
    "LevelEditorLoad",
    "LevelEditorResize",
    "LoadingLevel",
    "Lobby",
    "MainMenu",
    "MakeGame",
    "Multiplayer",
    "Options",
    "Profiler",
    "QuitConfirm",
    "QuitWindow",
    "Sandbox",
    "SinglePlayer",
    "SinglePlayerMenu",
    "SPResults",
    "StencilCodeBlock",
    "StencilEditor",
    "StencilFuncPropLevel",
    "StencilObjPropLevel",
    "TeamSplash",
    "TextEditor",
    "TitleScreen",
};

// Engine names, one row each in this order, filled in the same way as the levels.
const char* const kEngineOrder[] = {
    "Behavior",     "Behavior2", "GameInput",        "GraphicsDraw",     "GraphicsUpdate",
    "GuiManager",   "Input",     "NetworkingUpdate", "PostCameraUpdate", "PreCameraUpdate",
    "ProfilerDraw", "Sound",     "WindowEngine",
};

// Searches the layers in the order LayerTypeRows gives, and each layer's rows in order, returning
// the first row whose name matches exactly, case included; table picks which of the four spans of
// TypeRows is read. Null when no layer has the name.
template <class Entry>
const Entry* FindRow(const std::vector<TypeRows>& layers, std::span<const Entry> TypeRows::*table, const char* name) {
    for (const TypeRows& layer : layers)
        for (const Entry& row : layer.*table)
            if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// The four registries as installed: one row per name of each order, in that order.
struct Tables {
    std::vector<ObjectTypeEntry> objects;
    std::vector<ExObjectEntry> exObjects;
    std::vector<LevelTypeEntry> levels;
    std::vector<EngineTypeEntry> engines;
};

Tables& ProgramTables() {
    // Built once, on the first call, and kept for the program's life, so rows planted later never
    // reach it. Each row takes its name from the order and its init from the first layer row of
    // that name, or null: with no layer registering "Firefly", its row is {"Firefly", null}.
    static Tables tables = [] {
        const std::vector<TypeRows> layers = LayerTypeRows();
        Tables t;
        for (const char* name : kObjectOrder) {
            const ObjectTypeEntry* row = FindRow(layers, &TypeRows::objects, name);
            t.objects.push_back({name, row != nullptr ? row->init : nullptr});
        }
        // The base always comes from the order; only differences comes from the layer's row, so a
        // row naming another base still gets the order's base here.
        for (const ExObjectEntry& entry : kExObjectOrder) {
            const ExObjectEntry* row = FindRow(layers, &TypeRows::exObjects, entry.name);
            t.exObjects.push_back({entry.name, entry.baseName, row != nullptr ? row->differences : nullptr});
        }
        for (const char* name : kLevelOrder) {
            const LevelTypeEntry* row = FindRow(layers, &TypeRows::levels, name);
            t.levels.push_back({name, row != nullptr ? row->init : nullptr});
        }
        for (const char* name : kEngineOrder) {
            const EngineTypeEntry* row = FindRow(layers, &TypeRows::engines, name);
            t.engines.push_back({name, row != nullptr ? row->init : nullptr});
        }
        return t;
    }();
    return tables;
}

// Installed before main, so that every program and test that links the
// program layer registers the same types in the same order.
[[maybe_unused]] const bool tablesInstalled = [] {
    // Runs during static initialisation, before main; planted is still empty then, so the tables
    // hold only the layers' rows.
    InstallProgramTypeTables();
    return true;
}();

// ---------------------------------------------------------------- faults

// Rows a test plants beside the layers' (constant-initialised: none).
TypeRows planted;

// These overloads let RegistryFaults read a name from a plain order entry and from an
// extended-object entry alike.
const char* NameOf(const char* name) { return name; }
const char* NameOf(const ExObjectEntry& entry) { return entry.name; }

// One registry's words in the faults' lines.
struct Registry {
    const char* kind;   // "object type"
    const char* order;  // "object order"
};

std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

// The faults of one registry: a name its order lists twice, a row whose name
// the order does not list, two rows of one name.
template <class Entry, class OrderEntry, std::size_t N>
void RegistryFaults(const std::vector<TypeRows>& layers, std::span<const Entry> TypeRows::*table,
                    const OrderEntry (&order)[N], Registry registry, std::vector<std::string>& faults) {
    // First pass: each name the order lists a second time is a fault. Names compare exactly, so
    // "guiImage" and "GuiImage" would count as different names.
    const std::string kind = std::string("the ") + registry.kind + " ";
    std::set<std::string> listed;
    for (const OrderEntry& entry : order)
        if (!listed.insert(NameOf(entry)).second)
            faults.push_back(kind + Quoted(NameOf(entry)) + " is in the " + registry.order + " twice");
    // Second pass, over every layer's rows: a name the order lacks is reported and not counted as
    // registered; a listed name seen again, e.g. "Button" given by two layers, gives "the object
    // type "Button" is registered twice".
    std::set<std::string> registered;
    for (const TypeRows& layer : layers) {
        for (const Entry& row : layer.*table) {
            if (listed.count(row.name) == 0)
                faults.push_back(kind + Quoted(row.name) + " is not in the " + registry.order);
            else if (!registered.insert(row.name).second)
                faults.push_back(kind + Quoted(row.name) + " is registered twice");
        }
    }
}

// An extended object is made from the base its order names: a row that says
// otherwise would be made from another type than its code expects.
void BaseFaults(const std::vector<TypeRows>& layers, std::vector<std::string>& faults) {
    // Each layer row is matched by name against the whole order; a name the order lacks gives
    // nothing here, since RegistryFaults reports it, while a name listed twice with different
    // bases can give a fault for each entry.
    for (const TypeRows& layer : layers) {
        for (const ExObjectEntry& row : layer.exObjects) {
            for (const ExObjectEntry& entry : kExObjectOrder) {
                if (std::strcmp(entry.name, row.name) != 0 || std::strcmp(entry.baseName, row.baseName) == 0) continue;
                faults.push_back("the extended object " + Quoted(row.name) + " is made from " + Quoted(row.baseName) +
                                 ", but the extended-object order makes it from " + Quoted(entry.baseName));
            }
        }
    }
}

}  // namespace

std::vector<TypeRows> LayerTypeRows() {
    // The seven layers in a fixed order, which FindRow follows; planted rows are appended last,
    // and only when a test has planted some.
    std::vector<TypeRows> layers{FrameworkTypes(), PlatformTypes(), NetworkingTypes(), GameplayTypes(),
                                 WidgetTypes(),    ScreenTypes(),   EditorTypes()};
    if (!planted.objects.empty() || !planted.exObjects.empty() || !planted.levels.empty() || !planted.engines.empty())
        layers.push_back(planted);
    return layers;
}

void InstallProgramTypeTables() {
    // Hands over the four vectors of the static in ProgramTables, so they stay alive after this
    // call.
    Tables& t = ProgramTables();
    InstallTypeTables({t.objects, t.exObjects, t.levels, t.engines});
}

std::vector<std::string> TypeRowFaults(const std::vector<TypeRows>& layers) {
    std::vector<std::string> faults;
    // Faults come in registry order: objects, then extended objects followed by their base faults,
    // then levels, then engines; an empty result means no fault was found.
    RegistryFaults(layers, &TypeRows::objects, kObjectOrder, {"object type", "object order"}, faults);
    RegistryFaults(layers, &TypeRows::exObjects, kExObjectOrder, {"extended object", "extended-object order"}, faults);
    BaseFaults(layers, faults);
    RegistryFaults(layers, &TypeRows::levels, kLevelOrder, {"level type", "level order"}, faults);
    RegistryFaults(layers, &TypeRows::engines, kEngineOrder, {"engine", "engine order"}, faults);
    return faults;
}

void CheckTypeRegistration() {
    // Checks the rows the layers give now, planted ones included; only the first fault's text goes
    // to FatalError.
    const std::vector<std::string> faults = TypeRowFaults(LayerTypeRows());
    if (!faults.empty()) FatalError(faults.front().c_str(), "glimmerfall", 1);
}

// Replaces any earlier planted rows rather than adding to them; they count from the next
// LayerTypeRows call, so in TypeRowFaults and CheckTypeRegistration, but not in the tables already
// built.
void PlantTypeRows(const TypeRows& rows) { planted = rows; }

// Back to no planted rows, so LayerTypeRows again gives only the seven layers.
void ResetPlantedTypeRows() { planted = TypeRows{}; }

/*
 * Builds the single-player screen: a heading, Continue, New Game and Main Menu buttons on the
 * left, and one line per built-in level with the player's records on the right. Build runs as the
 * screen's load step and lays everything out once from the current progress record. Every choice
 * goes through a guard on the level's `chosen` flag, so only the first accepted click starts a
 * fade; Play also sets CurrentLevelIndex before fading to "SinglePlayer".
 */
#include "screens/SinglePlayerMenu.h"

#include <cstdlib>
#include <string>

#include "framework/BuiltInLevels.h"
#include "framework/GameVariables.h"
#include "framework/Progress.h"
#include "framework/State.h"
#include "networking/Match.h"
#include "screens/GameResults.h"
#include "screens/MenuScreen.h"
#include "screens/MenuVariants.h"
#include "screens/PlayHud.h"
#include "screens/ScreenSteps.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

namespace LevelData::SinglePlayerMenu {

namespace {

// The screen level's own variables, reached from any of its widgets through LevelOf and Vars.
struct Variables {
    Object* background2 = nullptr;
    bool chosen = false;  // a choice is fading to it; later clicks do nothing
};
VariableOffsetTable table;

constexpr char kLineInk[] = "#0xF4F1FF#";
constexpr std::uint32_t kRecordColour = 0xFFD8D2F0u;
constexpr std::uint32_t kDimColour = 0xFF7C7898u;
constexpr float kListTop = 0.3f, kLineStep = 0.054f;
// The lines' plates stand inside the list's frame, clear of its border even
// when a chosen plate grows.
constexpr float kLineX = -0.08f;
constexpr D3DXVECTOR2 kLineSize{0.32f, 0.046f};
// Clear of a parked pointer beside the lines' plates.
constexpr float kRecordsX = 0.15f;
constexpr float kChoiceX = -0.62f;
constexpr D3DXVECTOR2 kChoiceSize{0.36f, 0.08f};

void Spawn() {
    LevelTemplate::Spawn("MMCursor", "Cursor");
    LevelTemplate::Spawn("Transition");
    LevelTemplate::Spawn("MenuStars");
}

Variables& Vars(Entity* level) { return VariablesOf<Variables>(level); }
Entity* LevelOf(Entity* widget) {
    // A widget reaches its screen's variables through its state's current level; without a state
    // nothing is chosen.
    return widget != nullptr && widget->_state != nullptr ? widget->_state->GetLevel() : nullptr;
}

void GoPlay(Entity* self, Entity*) { State::SetLevel(self->_state, "SinglePlayer"); }
void GoMainMenu(Entity* self, Entity*) { State::SetLevel(self->_state, "MainMenu"); }

// Single play from built-in level index, once per visit of the screen.
void Play(Entity* button, int index) {
    Entity* level = LevelOf(button);
    // A level that is not reachable in the current progress is ignored, and chosen stays false, so
    // another choice can still be made.
    if (level == nullptr || Vars(level).chosen || !Progress::Reachable(Progress::Current(), index)) return;
    Vars(level).chosen = true;
    // Prepared before the index is set and the fade begins, so the level starts in the built-in
    // order.
    MenuVariants::PrepareBuiltInOrder();
    CurrentLevelIndex = index;
    MenuScreen::FadeOutTo(button, &GoPlay);
}

void ContinueLogic(Entity* self, Entity*) { Play(self, Progress::ContinueLevel(Progress::Current())); }
void NewGameLogic(Entity* self, Entity*) { Play(self, 0); }
void LevelLogic(Entity* self, Entity*) {
    const std::string& name = self->GetName();
    const std::string prefix = "Level_";
    if (name.compare(0, prefix.size(), prefix) != 0) return;
    // Button names are one-based: "Level_3" plays index 2. Names without the prefix are ignored.
    Play(self, std::atoi(name.c_str() + prefix.size()) - 1);
}
void BackLogic(Entity* self, Entity*) {
    Entity* level = LevelOf(self);
    if (level == nullptr || Vars(level).chosen) return;
    Vars(level).chosen = true;
    MenuScreen::FadeOutTo(self, &GoMainMenu);
}

ScreenSteps::LabelSetup Small(const std::string& text, float x, float y, std::uint32_t colour, float height = 0.028f) {
    ScreenSteps::LabelSetup s;
    s.text = text;
    s.x = x;
    s.y = y;
    // Every label is placed at z -1000 with a width of 2.0 and twice its character height as its
    // box height.
    s.z = -1000.0f;
    s.setZ = true;
    s.width = 2.0f;
    s.height = 2.0f * height;
    s.setHeight = true;
    s.charHeight = height;
    s.hAlign = 1;
    s.vAlign = 1;
    s.setVAlign = true;
    s.font = "default";
    s.primaryColor = colour;
    s.setColor = true;
    return s;
}

// A label whose left end is at x (the text type lays out about its centre).
void LeftLabel(const std::string& text, float x, float y, std::uint32_t colour, float height = 0.028f) {
    PlayHud::Lettering look;
    look.charHeight = height;
    // Moves the label's centre half its measured width to the right: text 0.2 wide at x 0.15 is
    // centred at 0.25, so it starts at 0.15.
    ScreenSteps::Label(Small(text, x + PlayHud::Width(text, look) / 2.0f, y, colour, height));
}

std::string Records(const Progress::LevelRecord& r, int index) {
    if (!r.finished) return "not finished yet";
    // Records are shown against the level's own totals, e.g. "shards 4/7".
    const PlayHud::Totals totals = PlayHud::LevelTotals(index);
    return PlayHud::Clock(r.bestFrames) + "   shards " + std::to_string(r.mostShards) + "/" +
           std::to_string(totals.shards) + "   fireflies " + std::to_string(r.mostFireflies) + "/" +
           std::to_string(totals.fireflies) + "   deaths " + std::to_string(r.fewestDeaths);
}

void LevelLine(const Progress::Record& progress, int index) {
    // Line index 4 sits at 0.3 - 4 * 0.054 = 0.084.
    const float y = kListTop - kLineStep * static_cast<float>(index);
    const std::string title = "  " + std::to_string(index + 1) + ".  " + PlayHud::LevelTitle(index);
    if (!Progress::Reachable(progress, index)) {
        // Unreachable levels get plain dim labels rather than buttons, so they cannot be clicked;
        // the title starts 0.012 inside the plate's left end (-0.08 - 0.16 + 0.012 = -0.228),
        // where a button's caption would start.
        LeftLabel(title, kLineX - kLineSize.x / 2.0f + 0.012f, y, kDimColour, 0.03f);
        LeftLabel("not reached yet", kRecordsX, y, kDimColour);
        return;
    }
    // The name "Level_N" is what LevelLogic parses back into the level index.
    Object* button = ScreenSteps::TextButton("Level_" + std::to_string(index + 1), {kLineX, y, 0.0f}, kLineSize,
                                             kLineInk + title, &LevelLogic, "levelLineButton");
    // The line's name starts at its plate's left end.
    if (Object** caption = FindVariable<Object*>(button, enum_textObj))
        if (ObjectData::Text::Variables* t = ObjectData::Text::Find(*caption)) t->settings.hAlign = 0;
    LeftLabel(Records(progress.levels[static_cast<std::size_t>(index)], index), kRecordsX, y, kRecordColour);
}

void Build(Entity* self, Entity*) {
    Vars(self).background2 = MenuScreen::Backdrop("nightSky", true, -1.0f);
    MenuScreen::Backdrop("BACK Singleplayer");
    MenuScreen::FadeIn(self);
    ScreenSteps::LabelSetup heading = GameResults::Heading("Singleplayer");
    heading.y = 0.43f;
    heading.charHeight = 0.1f;
    heading.height = 0.12f;
    ScreenSteps::Label(heading);

    const Progress::Record& progress = Progress::Current();
    // The level Continue plays, shown one-based beneath the button.
    const int next = Progress::ContinueLevel(progress);
    const std::string ink = "#0x444434#";
    Object* continueButton =
        ScreenSteps::TextButton(kContinue, {kChoiceX, 0.22f, 0.0f}, kChoiceSize, ink + "Continue", &ContinueLogic);
    ScreenSteps::Label(
        Small("Level " + std::to_string(next + 1) + ": " + PlayHud::LevelTitle(next), kChoiceX, 0.155f, kRecordColour));
    ScreenSteps::TextButton(kNewGame, {kChoiceX, 0.04f, 0.0f}, kChoiceSize, ink + "New Game", &NewGameLogic);
    ScreenSteps::Label(Small("From level 1; your records stay", kChoiceX, -0.025f, kRecordColour));
    // Stops at whichever is smaller, the progress record's level count or the number of built-in
    // level names.
    for (int i = 0; i < Progress::kLevels && i < static_cast<int>(BuiltInLevelNames.size()); ++i)
        LevelLine(progress, i);
    // Inside the panel's frame, clear of its border.
    ScreenSteps::TextButton(kBack, {kChoiceX, -0.34f, 0.0f}, kChoiceSize, ink + "Main Menu", &BackLogic);
    // Continue is chosen as the screen opens: the first Enter plays it, and
    // the button shows it (grown, the pointer beside it) until the mouse moves.
    Widgets::GiveFocus(continueButton);
}

}  // namespace

Level* _Init() {
    // The copy step spawns the cursor, transition and stars; Build is the load step and
    // ScreenSteps::BackStep the frame step.
    auto* prototype = MenuScreen::Register<Variables>("SinglePlayerMenu", table, &MenuScreen::Copy<Variables, &Spawn>,
                                                      Event(), &Build, &ScreenSteps::BackStep);
    // Only background2 is a script variable; `chosen` is not bound.
    BindVariable(table, *prototype, enum_background2, prototype->vars.background2);
    return prototype;
}

}  // namespace LevelData::SinglePlayerMenu

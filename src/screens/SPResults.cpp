/*
 * Builds the single-player win screen: registers "SPResults" as a menu level with the shared
 * results variables and prompt spawn, with Load building the page and GameResults::Update running
 * each frame.
 */
#include "screens/SPResults.h"

#include "screens/GameResults.h"

namespace LevelData::SPResults {

namespace {

VariableOffsetTable table;

void Load(Entity* self, Entity*) {
    GameResults::Arm(self);
    MenuScreen::Backdrop("nightSky");
    ScreenSteps::Label(GameResults::Heading("Congratulations\nYou Win!"));

    ScreenSteps::LabelSetup story;
    story.text =
        "Venturing off far and wide, you have gathered the light from the mystical fireflies and recovered the moon "
        "shards to restore the moon to its former glory.  Awesome!";
    story.fixedWidth = false;
    story.hAlign = 1;
    story.vAlign = 1;
    // Each set flag makes Label write its value; without them vAlign, z, height and colour keep
    // the Text type's defaults.
    story.setVAlign = true;
    story.y = -0.2f;
    story.z = -1000.0f;
    story.setZ = true;
    story.width = 1.5f;
    story.height = 2.0f;
    story.setHeight = true;
    story.multiLine = true;
    story.charHeight = 0.08f;
    story.primaryColor = GameResults::kHeadingColour;
    story.setColor = true;
    ScreenSteps::Label(story);
}

}  // namespace

Level* _Init() {
    return MenuScreen::Register<GameResults::Variables>(
        "SPResults", table, &MenuScreen::Copy<GameResults::Variables, &GameResults::SpawnPrompt>, Event(), &Load,
        &GameResults::Update);
}

}  // namespace LevelData::SPResults

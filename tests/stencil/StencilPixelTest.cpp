// The stencil editor's screens and the instance editor drawn through the real
// renderer with the baked sheets, each at its window's size, read back as
// pixels: the four lists with a chosen row, the properties window on each
// tab, and the instance editor inspecting a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "stencil/InstanceEditor.h"
#include "stencil/StencilMenu.h"
#include "stencil/StencilObjProp.h"
#include "stencil/StencilObjPropLevel.h"
#include "stencil/StencilRows.h"
#include "support/ScreenPixelWorld.h"
#include "widgets/ScrollBar.h"
#include "widgets/SingleLineTextBox.h"
#include "widgets/Text.h"
#include "widgets/WidgetSupport.h"

using editortest::Rgb;

namespace {

class StencilPixelTest : public editortest::ScreenPixelWorld {
protected:
    StencilPixelTest() : ScreenPixelWorld("stencil") {}

    // Raises an event on one of the screen's entities as its state would.
    void Raise(Entity* entity, const char* event) {
        State* remembered = State::_currentState;
        State::_currentState = screen;
        Widgets::RaiseOwn(entity, event, screen->GetLevel());
        State::_currentState = remembered;
    }

    static std::function<bool(const Rgb&)> Near(int r, int g, int b) {
        return [=](const Rgb& c) { return std::abs(c.r - r) < 16 && std::abs(c.g - g) < 16 && std::abs(c.b - b) < 16; };
    }
    static bool Ink(const Rgb& c) { return c.r + c.g + c.b < 300; }
    // The script face's thin strokes on a light plate.
    static bool Lettering(const Rgb& c) { return c.r + c.g + c.b < 450; }
    static bool Caption(const Rgb& c) { return Near(0xC4, 0xBD, 0xAD)(c); }
    static bool Light(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool Backdrop(const Rgb& c) { return Near(0x70, 0x6D, 0x55)(c); }
};

TEST_F(StencilPixelTest, TheMainScreenShowsFourListsAndTheChosenRow) {
    Open("StencilEditor", 800, 600);
    auto* objects = ObjectData::StencilMenu::Find(screen->GetLevel()->GetMyObject("ObjectMenu"));
    ASSERT_NE(objects, nullptr);
    for (int i = 0; i < 3; ++i) screen->Update();
    // The third row chosen: its box has the keyboard.
    auto* chosen = ObjectData::SingleLineTextBox::Find(objects->myStencilList[2]);
    chosen->selected = true;
    chosen->colorBG = chosen->selectionColor;
    Draw("main");
    EXPECT_TRUE(Backdrop(At(0.0f, -0.46f))) << "the backdrop below the lists";
    const float x = objects->position.x + 0.08f;  // right of the short names, on the plain row
    EXPECT_TRUE(Near(120, 210, 240)(At(x, 0.4f))) << "a name row";
    EXPECT_TRUE(Light(At(x, 0.35f))) << "the chosen row";
    EXPECT_TRUE(Has(objects->position.x, 0.4f, 0.18f, 0.02f, &Ink)) << "the first name";
    auto* engines = ObjectData::StencilMenu::Find(screen->GetLevel()->GetMyObject("EngineMenu"));
    ASSERT_LT(engines->stencilNames.size(), 33u);
    EXPECT_TRUE(Near(120, 210, 240)(At(0.5f, -0.4f))) << "an empty row of the engines' list, in the list's band";
    for (float menuX : {-0.5f, -0.17f, 0.17f, 0.5f})
        EXPECT_TRUE(Has(menuX, 0.44f, 0.2f, 0.04f, &Caption)) << "caption " << menuX;
}

TEST_F(StencilPixelTest, ThePropertiesWindowShowsTheVariablesOnItsTabAndHidesThemOnTheOther) {
    Open("StencilObjPropLevel", 700, 600);
    Level* level = screen->GetLevel();
    auto* props = LevelData::StencilObjPropLevel::Find(level);
    props->objName = "Player";
    props->objType = "OBJECT";
    Raise(level, "Init");
    Entity* table = level->GetMyObject("VariableTable");
    auto* panel = ObjectData::StencilObjProp::Find(table);
    panel->hide = false;
    panel->clickedStencil = "Add Stencil";
    Raise(table, "Behavior");
    ASSERT_EQ(panel->myTypeList.size(), 1u);
    Draw("variables", 3);
    EXPECT_TRUE(Has(0.0f, 0.45f, 0.3f, 0.05f, &Caption)) << "the title";
    EXPECT_TRUE(Has(-0.5f, 0.45f, 0.14f, 0.045f, &Lettering)) << "the VARIABLES tab's word";
    EXPECT_TRUE(Has(-0.3f, 0.45f, 0.14f, 0.045f, &Lettering)) << "the functions tab's word";
    EXPECT_TRUE(Near(226, 221, 205)(At(-0.32f, 0.3875f))) << "the type row";
    EXPECT_TRUE(Near(185, 185, 180)(At(0.45f, 0.3875f))) << "the value row";
    EXPECT_TRUE(Has(-0.4f, 0.3875f, 0.18f, 0.02f, &Ink)) << "\"int\"";
    for (float x : {0.3f, 0.4f, 0.5f}) EXPECT_FALSE(Backdrop(At(x, 0.45f))) << "button " << x;

    panel->hide = true;
    Raise(table, "Behavior");
    Draw("functions", 3);
    EXPECT_TRUE(Backdrop(At(-0.32f, 0.3875f))) << "the rows moved away";
    // The buttons moved away too; the functions panel's own stand where they were.
    EXPECT_NEAR(FindVariable<D3DXVECTOR3>(panel->addButton, enum_position)->x, 10.3f, 1e-4f) << "and the buttons";
}

TEST_F(StencilPixelTest, ThePropertiesWindowOpensOnAMarkedTabWithHeadedColumnsAndSaysWhenItIsEmpty) {
    Open("StencilObjPropLevel", 700, 600);
    Level* level = screen->GetLevel();
    auto* props = LevelData::StencilObjPropLevel::Find(level);
    props->objName = "Player";
    props->objType = "OBJECT";
    Raise(level, "Init");
    // The pointer stands wherever the test before left it: not drawn.
    const Entity* pointer = level->GetMyObject("Cursor");
    const auto noPointer = [pointer](Object* o) { return o != pointer; };
    Draw("opened", 3, noPointer);
    const auto pale = [](const Rgb& c) { return c.r > 200 && c.g > 195 && c.b > 180; };
    // The functions tab is the one shown, marked by the bar under it.
    const float barY = 0.45f - 0.025f - 0.0035f;
    EXPECT_TRUE(Has(-0.3f, barY, 0.12f, 0.006f, pale)) << "the bar under the functions tab";
    EXPECT_FALSE(Has(-0.5f, barY, 0.12f, 0.006f, pale)) << "no bar under the variables tab";
    // Its columns' headers above the rows, and the line of an empty panel, in
    // light ink on the dark backdrop (the headers' small letters blend into
    // it at their edges).
    const auto lighter = [](const Rgb& c) { return c.r + c.g + c.b > 450; };
    for (float x : {-0.4f, -0.05f, 0.3f}) {
        EXPECT_TRUE(Has(x, 0.4095f, 0.08f, 0.012f, lighter)) << "header at " << x;
        EXPECT_FALSE(Has(x, 0.4095f, 0.08f, 0.012f, &Ink)) << "no dark letters at " << x;
    }
    EXPECT_TRUE(Has(0.0f, 0.3875f, 0.5f, 0.02f, &Light)) << "the empty panel says how to add a row";

    props->clickedStencil = "VARIABLES";
    Raise(level, "Update");
    Draw("variables-tab", 3, noPointer);
    EXPECT_TRUE(Has(-0.5f, barY, 0.12f, 0.006f, pale)) << "the bar moved under the variables tab";
    EXPECT_FALSE(Has(-0.3f, barY, 0.12f, 0.006f, pale));
    EXPECT_TRUE(Has(0.25f, 0.4095f, 0.12f, 0.012f, lighter)) << "the value column's header";
}

TEST_F(StencilPixelTest, TheReportBreaksALongLineBetweenWordsInsideItsBoxAndScrollsWhenItOverflows) {
    Open("StencilObjPropLevel", 700, 600);
    Level* level = screen->GetLevel();
    auto* props = LevelData::StencilObjPropLevel::Find(level);
    props->objName = "Player";
    props->objType = "OBJECT";
    Raise(level, "Init");
    const std::string words =
        "line 3: 'undeclaredThing' was not declared in this scope; a variable of the stencil or a type of the "
        "running program must declare it.";
    LevelData::StencilObjPropLevel::ShowReport(screen, words);
    EXPECT_EQ(StencilRows::LabelText(props->report), words) << "the words stay as they were given";
    const Entity* pointer = level->GetMyObject("Cursor");
    const auto noPointer = [pointer](Object* o) { return o != pointer; };
    Draw("report-wrapped", 1, noPointer);
    const TextSettings& s = ObjectData::Text::Find(props->report)->settings;
    const float right = s.x + s.width / 2, top = s.y + s.height / 2;
    const auto pale = [](const Rgb& c) { return c.r + c.g + c.b > 450; };
    const float rowY[2] = {top - 0.5f * s.charHeight, top - 1.5f * s.charHeight};
    for (float y : rowY) EXPECT_TRUE(Has(s.x, y, s.width, s.charHeight * 0.6f, pale)) << "a row at " << y;
    // Nothing past the box's right edge, up to the build button.
    EXPECT_EQ(Count(right + 0.002f, top, right + 0.07f, top - 2.0f * s.charHeight, pale), 0);
    EXPECT_EQ(FindVariable<D3DXVECTOR3>(props->reportBar, enum_position)->y, 10.0f) << "two rows need no bar";

    // Four times as long: more rows than the box holds, and the bar scrolls them.
    std::string longer;
    for (int i = 0; i < 4; ++i) longer += words + " ";
    LevelData::StencilObjPropLevel::ShowReport(screen, longer);
    Draw("report-scrolling", 1, noPointer);
    const auto* bar = Widgets::ScrollBar::Find(props->reportBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->ticks, 1);
    EXPECT_NEAR(bar->position.y - bar->size.y / 2, s.y - s.height / 2, 1e-4f)
        << "the bar shows, on the report's bottom";
    EXPECT_EQ(s.startLine, 0);
}

TEST_F(StencilPixelTest, TheInstanceEditorShowsAPlayersVariables) {
    MakePlayer("Player_0", 3.0f, 2.0f);
    Open("InstanceEditor", 800, 600);
    Level* level = screen->GetLevel();
    auto* v = LevelData::InstanceEditor::Find(level);
    StencilRows::SetText(v->StateNameTextBox, "Play");
    StencilRows::SetText(v->InstanceNameTextBox, "Player_0");
    v->clickedStencil = "confirm";
    Raise(level, "Update");
    Raise(level, "Update");
    ASSERT_NE(v->theAlmightlyInstance, nullptr);
    Draw("instance", 3);
    EXPECT_TRUE(Backdrop(At(-0.45f, -0.45f)));
    // Types and names left-aligned in their columns, the values wide.
    EXPECT_TRUE(Has(-0.56f, 0.35f, 0.14f, 0.02f, &Ink)) << "the first row's type";
    EXPECT_TRUE(Has(-0.25f, 0.35f, 0.14f, 0.02f, &Ink)) << "the first row's name";
    EXPECT_TRUE(Light(At(0.58f, 0.35f))) << "the first value's box, to its right end";
    int filled = 0;
    for (Object* cell : v->ValueList) filled += StencilRows::Text(cell).empty() ? 0 : 1;
    EXPECT_GT(filled, 10) << "values read from the player";
    EXPECT_TRUE(Has(0.2f, 0.325f, 0.28f, 0.02f, &Ink)) << "the second value";
    EXPECT_FALSE(Backdrop(At(v->InstanceNamePos.x + 0.32f + 0.25f, 0.4f))) << "the confirm button";
}

}  // namespace

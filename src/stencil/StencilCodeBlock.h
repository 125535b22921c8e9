#pragma once
// "StencilCodeBlock" ("Code Block"): the window that shows one function's
// body of a stencil in a multi-line text box and commits an edited body
// with its "confirm" button. It checks first that its record still holds
// the chosen function under the name its opener saw; when not, it shows
// only "FAILED TO COMMIT THIS FUNCTION!" and takes no edits.
//
// The record arrives as a copy of the opening panel's at "Init" (the panel
// is the event's other entity). A commit writes the body into that copy
// and, while the panel still runs in its window and still holds the
// function under the same name at the same place, into the panel's record
// too; otherwise the window says that the body was kept only here. The
// window follows its function in the panel by the function's lasting id, so
// a rename committed there, a changed kind or a removed row above it leave
// the body going to its own function; the title follows its name row.
// committed stencil (StencilStore) keeps the body, and saves it, when it
// holds the function at that place under that name. The title names the
// function and its stencil. The message lines show what the last build of
// the stencil found in this body, by its lines, when the window opens and
// after each build; a red mark beside the box points at the first such line
// while it is in view.
#include <cstdint>
#include <string>

#include "converter/CppData.h"
#include "framework/LevelTemplate.h"

namespace LevelData::StencilCodeBlock {

struct Variables {
    std::string objType;
    std::string objName;
    std::int32_t functionIndex = -1;
    float titleNameX = -0.15f;
    Object* titleText = nullptr;
    Object* codeBlock = nullptr;
    CppData ObjData;
    CppFunctions myFunc;
    Object* applyButton = nullptr;
    std::string clickedStencil = "nothing";
    bool fail = false;
    std::string desiredStencilName;

    // The panel that opened the window, as it was then: its state and its
    // object id tell whether it still runs.
    State* openerState = nullptr;
    Object* opener = nullptr;
    int openerId = -1;
    // The lines that tell how the last commit went, and what the last
    // build of the stencil found in this body.
    Object* message = nullptr;
    Object* messageBar = nullptr;  // scrolls the lines while they do not all fit
    int shownBuild = 0;
    // The mark beside the body's line where the last build of the stencil
    // found its first error in this body (line from 1; 0: none).
    Object* errorMark = nullptr;  // the red plate
    Object* errorSign = nullptr;  // the "!" over it
    int errorLine = 0;
    // The function in the opening panel, whatever it is renamed to there
    // (0: none), and the name the title shows: its name row's.
    std::int32_t functionId = 0;
    std::string shownName;
    // The body the message lines speak of while they tell how a commit went:
    // once the box holds another, they say nothing of it.
    bool tellsCommit = false;
    std::string committedBody;
};

using _DATA = LevelTemplate::Data<Variables>;

Level* _Init();

// The window's variables, or null for any other level.
Variables* Find(Entity* level);

// What the window's message line says after a commit that reached only the
// window's own record.
inline constexpr char kKeptHere[] = "The functions list changed: this body was kept in this window only.";
// After a commit that reached the properties window but not the committed
// stencil (its functions tab was not committed yet).
inline constexpr char kInPanelOnly[] =
    "Kept in the properties window; commit its functions tab to keep the function with the stencil.";
// After a commit the stencil's script took.
inline constexpr char kSaved[] = "Kept with the stencil and saved in its script.";

}  // namespace LevelData::StencilCodeBlock

// Keys typed as a code block opens, as a quick modder types them: a
// function's name chosen in the properties window, F6, and letters typed at
// once after it (in the same go as F6, and a moment later, while the code
// block's window may not show yet). The letters are the code block's: the
// function's name in the properties window stays as it was, and so does
// the stencil's script when the properties are committed after. Every place
// clicked is found from the screen's pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "desktop/StencilOnDesktop.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

// A stencil whose one function, an engine function, has a body of one line.
constexpr char kScript[] =
    "// Stencil script\n\n#Variables\n{\n\tint glow = 0;\n}\n\n"
    "// Function bound to engine\nBehavior\n{\n\tself->glow = 1;\n}\n";

class StencilKeysOnDesktop : public StencilDesktopCase {
protected:
    StencilKeysOnDesktop() : session({2560, 1440, true}) {}

    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        run = Start(session, kScript);
        ASSERT_NE(run, nullptr);
    }

    DesktopSession session;
    ProgramRun* run = nullptr;
};

TEST_F(StencilKeysOnDesktop, KeysTypedAsACodeBlockOpensLeaveTheFunctionsNameAsItWas) {
    const std::optional<TopWindow> editor = Named(session, "Stencil Editor");
    ASSERT_TRUE(editor);
    ChooseFirstObject(session, *editor);
    session.Key("F6");
    const std::optional<TopWindow> properties = Named(session, "Properties");
    ASSERT_TRUE(properties);
    const std::vector<Box> columns = WaitForColumns(session, *properties, 1, 0);
    ASSERT_EQ(columns.size(), 3u) << "returns, name and kind";
    const std::vector<Box> buttons = RoundButtons(session.Grab(), *properties);
    ASSERT_EQ(buttons.size(), 3u) << "add, remove and commit";
    const Box nameCell = columns[1], commit = buttons[2];

    struct Typing {
        const char* how;
        const char* letters;
        std::chrono::milliseconds after;  // from F6 to the first letter; 0: in the same go
    };
    const Typing typings[] = {
        {"typed in the same go as F6", "xyz", 0ms},
        {"typed 0.3 s after F6", "self", 300ms},
    };
    for (const Typing& typing : typings) {
        SCOPED_TRACE(typing.how);
        // The function's name chosen, as a modder clicks it.
        session.Click(nameCell.CentreX(), nameCell.CentreY());
        std::this_thread::sleep_for(300ms);
        if (typing.after == 0ms) {
            session.InOneGo({"key", "F6", "type", "--delay", "0", typing.letters});
        } else {
            session.InOneGo({"key", "F6"});
            std::this_thread::sleep_for(typing.after);
            session.InOneGo({"type", "--delay", "0", typing.letters});
        }
        const std::optional<TopWindow> block = Named(session, "Code Block");
        ASSERT_TRUE(block) << "F6 opened no code block";
        Box code, tick;
        WaitForCodeBox(session, *block, code, tick);
        ASSERT_FALSE(code.Empty()) << "the code block shows no box";

        // The properties committed as they stand: the script names the
        // function as before.
        const auto before = std::filesystem::last_write_time(scriptPath);
        session.Click(commit.CentreX(), commit.CentreY());
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::last_write_time(scriptPath) != before; }))
            << "the properties' commit wrote no script";
        const std::string script = SavedScript();
        EXPECT_NE(script.find("engine\nBehavior\n{"), std::string::npos)
            << "the keys typed as the code block opened renamed the function:\n"
            << script;
        EXPECT_EQ(script.find(std::string("Behavior") + typing.letters), std::string::npos) << script;

        // The code block closed for the next try.
        session.AskToClose(*block);
        ASSERT_TRUE(WaitUntil([&] { return !session.WindowExists(block->id); })) << "the code block did not close";
    }
    CloseAndExpectEndsWell(session, *run, *editor);
}

}  // namespace
}  // namespace desktop

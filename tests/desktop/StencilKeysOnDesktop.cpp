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

class StencilKeysOnDesktop : public StencilDesktopCase {
protected:
    StencilKeysOnDesktop() : session({2560, 1440, true}) {}

    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        run = Start(session, kOneEngineFunctionScript);
        ASSERT_NE(run, nullptr);
    }

    DesktopSession session;
    ProgramRun* run = nullptr;
};

TEST_F(StencilKeysOnDesktop, KeysTypedAsACodeBlockOpensLeaveTheFunctionsNameAsItWas) {
    CodeBlockWindows w;
    ASSERT_NO_FATAL_FAILURE(OpenFirstProperties(session, w));
    const Box nameCell = w.columns[1], commit = w.commit;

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
    CloseAndExpectEndsWell(session, *run, *w.editor);
}

}  // namespace
}  // namespace desktop

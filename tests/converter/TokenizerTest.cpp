// The script tokenizer: text mode, file mode, scope names and parameter codes.
#include <gtest/gtest.h>

#include "Probe.h"

namespace {

using Tokens = std::vector<std::string>;

// Every test gets a new converter, so its lines, tokens, flags and messages start empty for that
// test.
struct Tokenizer : ::testing::Test {
    CppConvert converter;
    CppConvertProbe probe{converter};
    TempFolder folder;

    Tokens TextIntoList(const std::string& text) {
        int kind = 0;
        // In text mode with toList true, a return of 1 is expected and the tokens land in lines();
        // the list is copied out here.
        EXPECT_EQ(probe.TokenizeScope(kind, text, true), 1);
        return Tokens(probe.lines().begin(), probe.lines().end());
    }
    Tokens TextIntoSequence(const std::string& text) {
        int kind = 0;
        // With toList false the tokens go to tokens() instead, and lines() is left alone.
        EXPECT_EQ(probe.TokenizeScope(kind, text, false), 1);
        return probe.tokens();
    }
    Tokens List() { return Tokens(probe.lines().begin(), probe.lines().end()); }
};

TEST_F(Tokenizer, TextModeTokens) {
    const struct {
        const char* text;
        Tokens expected;
    } cases[] = {
        {"a+=b", {"a", "+=", "b"}},
        {"a = = b", {"a", " ", "=", " ", "=", " ", "b"}},
        {"x==y", {"x", "==", "y"}},
        {"x!=y", {"x", "!=", "y"}},
        {"self ->position", {"self", " ", "->", "position"}},
        {"self->position.x = 1;", {"self->position.x", " ", "=", " ", "1", ";"}},
        {"s = \"a;b\";", {"s", " ", "=", " ", "\"a;b\"", ";"}},
        {"c = '{'; d", {"c", " ", "=", " ", "'{'", ";", " ", "d"}},
        {"f( a, b )", {"f", "(", "a", ",", " ", "b", " ", ")"}},
        {"x; } y", {"x", ";", " "}},
        {"i++ && j-- || k", {"i", "++", " ", "&&", " ", "j", "--", " ", "||", " ", "k"}},
        {"p->q", {"p->q"}},
        {"= x", {" ", "x"}},
        {"std::string s = 3.5f;", {"std::string", " ", "s", " ", "=", " ", "3.5f", ";"}},
        {"a /* c } */ b", {"a", " ", "/* c } */", " ", "b"}},
        {"a // c }\nb", {"a", " ", "// c }", "\n", "b"}},
        {"if (a) { b; }\nc", {"if", " ", "(", "a", ")", " ", "{", " ", "b", ";", " ", "}", "\n", "c"}},
        {"\"open", {"\"open"}},
    };
    // Tokenizing stops at a closing brace and drops it, so "x; } y" keeps no "}" and no "y".
    // Spaces are kept as their own tokens. "p->q" stays whole, while "self ->position" splits off
    // "->". A leading "=" is dropped. An unclosed quote stays one token.
    for (const auto& c : cases) EXPECT_EQ(TextIntoList(c.text), c.expected) << c.text;
}

TEST_F(Tokenizer, TextModeIntoTheSequenceKeepsTheClosingBraceAndTheList) {
    probe.lines() = {"untouched"};
    // Unlike the list mode, this mode keeps the closing brace, and lines() still holds the text
    // set above.
    EXPECT_EQ(TextIntoSequence("x; } y"), (Tokens{"x", ";", " ", "}"}));
    EXPECT_EQ(List(), Tokens{"untouched"});
    // A newline and the indent after it form a single token.
    EXPECT_EQ(TextIntoSequence("a\n  b"), (Tokens{"a", "\n  ", "b"}));
}

TEST_F(Tokenizer, TextModeUnclosedBlockCommentRunsToTheEndOfTheText) {
    // The input file holds text that would close the comment; lineNumber staying 0 proves the text
    // mode never read it.
    probe.Open(folder, "*/ must not be read\n");
    EXPECT_EQ(TextIntoList("a /* open\nstill open"), (Tokens{"a", " ", "/* open\nstill open"}));
    EXPECT_FALSE(probe.convertOk());
    ASSERT_EQ(probe.messages().size(), 1u);
    EXPECT_NE(probe.messages()[0].find("CppConvert ERROR"), std::string::npos);
    EXPECT_EQ(probe.lineNumber(), 0);  // nothing was read from the input

    // The flag is reset by hand, so the second call's success shows in convertOk.
    probe.convertOk() = true;
    EXPECT_EQ(TextIntoList("a /* spans\nlines */ b"), (Tokens{"a", " ", "/* spans\nlines */", " ", "b"}));
    EXPECT_TRUE(probe.convertOk());
}

TEST_F(Tokenizer, DefaultTokenize) {
    std::string line = "word.x:y+1";
    // Each call returns the position just past the token it pushed. "word.x:y" keeps its dot and
    // colon and is 8 characters long, so the call returns 8. "+" at 8 returns 9, and "1" at 9
    // reaches the end and returns npos.
    EXPECT_EQ(probe.DefaultTokenize(line, 0, true), 8u);
    EXPECT_EQ(probe.DefaultTokenize(line, 8, true), 9u);
    EXPECT_EQ(probe.DefaultTokenize(line, 9, true), std::string::npos);
    EXPECT_EQ(List(), (Tokens{"word.x:y", "+", "1"}));
    std::string feed = "\n";
    // A lone newline is passed over, returning 1, but nothing is pushed, so the list keeps its
    // three tokens.
    EXPECT_EQ(probe.DefaultTokenize(feed, 0, true), 1u);
    EXPECT_EQ(List().size(), 3u);
}

TEST_F(Tokenizer, InterpretScopeNameOfTheSections) {
    const struct {
        const char* header;
        int code;
        const char* after;
    } cases[] = {
        {"#Variables\n", 1, "#Variables\n"}, {"#Differences", 2, "#Differences"},
        {"  #Engines\n", 3, "  #Engines\n"}, {"#Objects", 4, "#Objects"},
        {"#Globals\n", 5, "#Globals\n"},     {"void f()\n", 0, "void f()"},
        {"void g()\n\n", 0, "void g()\n"},   {"", 0, ""},
    };
    // Section headers give codes 1 to 5 and keep their text unchanged. Any other header gives 0
    // and loses one trailing newline: "void g()\n\n" keeps one. An empty header gives 0 and stays
    // empty.
    for (const auto& c : cases) {
        std::string header = c.header;
        EXPECT_EQ(CppConvertProbe::InterpretScopeName(header), c.code) << c.header;
        EXPECT_EQ(header, c.after);
    }
}

TEST_F(Tokenizer, ConvertArgList) {
    const struct {
        const char* parameters;
        const char* code;
        bool ok;
    } cases[] = {
        {"Entity* self, Entity* other", "_006P_006P_", true},
        {"int count, float scale", "_002_003_", true},
        {"void", "_005_", true},
        {" void", "_005_", true},
        {"void \t", "_005_", true},
        {"  ", "_", true},
        {"", "_", true},
        {"double& d", "_004A_", true},
        {"std::vector<int>& list", "_007A_", true},
        {"const Entity* e", "_C006P_", true},
        {"char c2", "_000_", true},
        {"int", "_000_", false},
        {"int my_value", "_002000_", false},
        {"Widget* w", "_000P_", false},
        {"1, 2", "_000_000_", false},
    };
    // After a leading "_", each parameter adds a type code and a "_". A pointer adds P, a
    // reference adds A and const adds a leading C, so "const Entity* e" gives "_C006P_". Blank
    // lists give just "_". Failing cases still return a code, often 000, so only convertOk tells a
    // failure apart.
    for (const auto& c : cases) {
        // The flag is set again before each case, so a case that cleared it cannot spoil the next
        // one.
        probe.convertOk() = true;
        EXPECT_EQ(probe.ConvertArgList(c.parameters), c.code) << c.parameters;
        EXPECT_EQ(probe.convertOk(), c.ok) << c.parameters;
    }
}

// File mode: one scope (or one statement line) per call.
struct FileMode : Tokenizer {
    // The text is empty and toList is false, so the scope is read from the input opened by Open.
    // The result is 0 for a function scope, a section code for a section, and -1 for a statement
    // line or the end of the input.
    int Next(int& kind) { return probe.TokenizeScope(kind, "", false); }
    int Next() {
        int kind = 0;
        return Next(kind);
    }
};

TEST_F(FileMode, KindCommentsSetTheFunctionKind) {
    probe.Open(folder,
               "// Function bound to event \"Load\"\nvoid Load(Entity* self, Entity* other) {\n}\n"
               "// Function bound to engine \"Update\"\nvoid Update(Entity* self, Entity* other)\n{\n}\n"
               "// Helper function\nint Twice(int x) {\n  return x * 2;\n}\n"
               "// something else\nvoid Plain() {\n}\n");
    const int expected[] = {2, 3, 4, 0};
    for (int want : expected) {
        // kind starts at 1 each time, so both an overwrite and a 0 result are seen. The comments
        // map as follows: event gives 2, engine gives 3, helper gives 4, and any other comment
        // gives 0.
        int kind = 1;
        EXPECT_EQ(Next(kind), 0);
        EXPECT_EQ(kind, want);
    }
    int kind = 1;
    // After the four scopes the input is spent and the call returns -1.
    EXPECT_EQ(Next(kind), -1);
    EXPECT_TRUE(probe.convertOk());
    EXPECT_TRUE(probe.messages().empty());
}

TEST_F(FileMode, KindStaysUntouchedWhenZero) {
    probe.Open(folder, "// Helper function\nvoid f() {\n}\n");
    int kind = 0;
    // A kind of 0 passed in stays 0, even after a "Helper function" comment.
    EXPECT_EQ(Next(kind), 0);
    EXPECT_EQ(kind, 0);
}

TEST_F(FileMode, SectionWithItsBraceOnTheNextLine) {
    probe.Open(folder, "#Variables\n{\n\tint x = 5;\n}\n");
    EXPECT_EQ(Next(), 1);
    // The brace line is not kept: the header token keeps its newline and the body starts with the
    // next line's break and tab.
    EXPECT_EQ(List(), (Tokens{"#Variables\n", "\n\t", "int", " ", "x", " ", "=", " ", "5", ";", "\n"}));
    EXPECT_EQ(probe.baseLine(), 3);
}

TEST_F(FileMode, HeaderOverTwoLinesIsOneToken) {
    probe.Open(folder, "void Move(Entity* self,\n          Entity* other)\n{\n  x++;\n}\n");
    EXPECT_EQ(Next(), 0);
    const Tokens list = List();
    ASSERT_FALSE(list.empty());
    // The header keeps its inner newline and indent, and it ends at the ")" without the brace
    // line.
    EXPECT_EQ(list[0], "void Move(Entity* self,\n          Entity* other)");
    EXPECT_EQ(Tokens(list.begin() + 1, list.end()), (Tokens{"\n  ", "x", "++", ";", "\n"}));
}

TEST_F(FileMode, StatementLineIsPushedWhole) {
    probe.Open(folder, "\nint x;\nvoid f() { a; }\nvoid g() {\n}\n");
    // The leading blank line is skipped, and the statement comes back whole with its newline.
    EXPECT_EQ(Next(), -1);
    EXPECT_EQ(List(), Tokens{"int x;\n"});
    // A header line that holds ";" is a statement line as well.
    EXPECT_EQ(Next(), -1);
    EXPECT_EQ(List(), Tokens{"void f() { a; }\n"});
    EXPECT_EQ(Next(), 0);
    // The header keeps its trailing space, and the opening brace is dropped.
    EXPECT_EQ(List(), (Tokens{"void g() ", "\n"}));
}

TEST_F(FileMode, OneLineScopeDoesNotSwallowTheNextLine) {
    probe.Open(folder, "void f() { }\nvoid g() {\n}\n");
    EXPECT_EQ(Next(), 0);
    // The body between "{ }" is just the space, and the next call starts at g, not inside f.
    EXPECT_EQ(List(), (Tokens{"void f() ", " "}));
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(List().front(), "void g() ");
}

TEST_F(FileMode, LoneBracesAreErrorsAndSkipped) {
    probe.Open(folder, "}\n  {\nvoid f() {\n}\n");
    // Each lone brace leaves one message and clears convertOk, but reading goes on to f.
    EXPECT_EQ(Next(), 0);
    EXPECT_FALSE(probe.convertOk());
    EXPECT_EQ(probe.messages().size(), 2u);
    EXPECT_EQ(List().front(), "void f() ");
}

TEST_F(FileMode, NamespaceWrapperAroundTwoScopes) {
    probe.Open(folder,
               "#include \"ENTITY HelperFunctions.h\"\n"
               "namespace EntityData_Thing\n{\n"
               "// Function bound to engine \"Update\"\nvoid Update(Entity* self, Entity* other) {\n  a = 1;\n}\n"
               "extern \"C\" {\n"
               "void Other() {\n  b;\n}\n"
               "}\n"
               "} // namespace\n");
    int kind = 1;
    // The include line and the namespace and extern "C" wrappers are passed over. The kind comment
    // inside the namespace still applies. The wrappers' closing braces end the input with -1 and
    // no error.
    EXPECT_EQ(Next(kind), 0);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(List().front(), "void Update(Entity* self, Entity* other) ");
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(List().front(), "void Other() ");
    EXPECT_EQ(Next(), -1);
    EXPECT_TRUE(probe.convertOk());
    EXPECT_TRUE(probe.messages().empty());
}

TEST_F(FileMode, CommentsAroundScopes) {
    probe.Open(folder, "/* a\n block */ void f() {\n  x; /* in\n  body */ y;\n  // line }\n}\n");
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(List(),
              (Tokens{" void f() ", "\n  ", "x", ";", " ", "/* in\n  body */", " ", "y", ";", "\n  ", "// line }\n"}));
    EXPECT_TRUE(probe.convertOk());
}

TEST_F(FileMode, SkipsInheritedBlocksWhenAsked) {
    probe.Open(folder,
               "//INHERITED\nvoid Old() {\n}\n//END INHERITED\nvoid New() {\n  a;\n"
               "  //INHERITED\n  b;\n  //END INHERITED\n  c;\n}\n");
    probe.skipInherited() = true;
    EXPECT_EQ(Next(), 0);
    // Inherited code is skipped at the top level and inside a body alike.
    EXPECT_EQ(List(), (Tokens{"void New() ", "\n  ", "a", ";", "\n  ", "c", ";", "\n"}));
    EXPECT_TRUE(probe.convertOk());
}

TEST_F(FileMode, CrLfScriptReadsAsLf) {
    probe.Open(folder, "#Globals\r\n{\r\n  int g;\r\n}\r\n");
    EXPECT_EQ(Next(), 5);
    // Each CR is removed, so the tokens match those of an LF script.
    EXPECT_EQ(List(), (Tokens{"#Globals\n", "\n  ", "int", " ", "g", ";", "\n"}));
    EXPECT_TRUE(probe.convertOk());
}

// Every bad input ends the call; errors clear the flag and leave a message.
TEST_F(FileMode, BadInputEndsAndReports) {
    const struct {
        const char* name;
        std::string text;
        int result;
        bool ok;
    } cases[] = {
        {"empty file", "", -1, true},
        {"blank lines only", "\n\n  \n", -1, true},
        {"unclosed comment outside a scope", "/* never\nclosed\n", -1, false},
        {"unclosed comment in a body", "void f() {\n /* never\n closed\n", -1, false},
        {"end of file inside a body", "void f() {\n  x;\n", -1, false},
        {"end of file inside a nested body", "void f() {\n  if (a) {\n", -1, false},
        {"header without a brace", "void f()\n", -1, false},
        {"line over the limit in a body", "void f() {\n" + std::string(600000, 'x') + "\n}\n", -1, false},
    };
    for (const auto& c : cases) {
        // A fresh converter for each case keeps flags and messages from carrying over, and a
        // second call at the end must return -1 at once.
        CppConvert fresh;
        CppConvertProbe p{fresh};
        p.Open(folder, c.text, "bad.txt");
        int kind = 1;
        EXPECT_EQ(p.TokenizeScope(kind, "", false), c.result) << c.name;
        EXPECT_EQ(p.convertOk(), c.ok) << c.name;
        EXPECT_EQ(p.messages().empty(), c.ok) << c.name;
        // A further call at the end of the input ends at once.
        EXPECT_EQ(p.TokenizeScope(kind, "", false), -1) << c.name;
    }
}

// What a file read scope by scope tells: each case's first call, its result,
// whether it succeeded and the one message it left (none when empty).
TEST_F(FileMode, FaultsAndTheirMessages) {
    const struct {
        const char* name;
        std::string text;
        bool skipInherited;
        int result;
        bool ok;
        const char* message;
    } cases[] = {
        {"lone '}' reading code back", "}\nvoid f() {\n  x;\n}\n", true, 0, true, ""},
        {"lone '{' reading code back", "{\nvoid f() {\n  x;\n}\n", true, 0, true, ""},
        {"lone '}' in a script", "}\nvoid f() {\n  x;\n}\n", false, 0, false, "CppConvert ERROR Line[1]:  '}' outside"},
        {"end of file inside a body", "\nvoid f() {\n  x;\n", false, -1, false,
         "CppConvert ERROR Line[3]:  In function void f() , file ends before closing '}' is found."},
        {"end of file inside a comment in a body", "\nvoid f() {\n /* never\n closed\n", false, -1, false,
         "CppConvert ERROR Line[3]:  In function void f() , file ends before closing '}' is found."},
        {"end of file inside a comment in a body, reading code back", "\nvoid f() {\n /* never\n closed\n", true, -1,
         false, "CppConvert ERROR Line[3]:  In function void f() , file ends before closing '}' is found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CppConvert fresh;
        CppConvertProbe p{fresh};
        p.Open(folder, c.text, "faults.txt");
        // With the flag set, lone braces pass without an error, but an end of file inside a body
        // still fails.
        p.skipInherited() = c.skipInherited;
        int kind = 1;
        EXPECT_EQ(p.TokenizeScope(kind, "", false), c.result);
        EXPECT_EQ(p.convertOk(), c.ok);
        if (*c.message == '\0') {
            // The message is streamed only when the expectation fails, that is when messages() is
            // not empty, so front() is never called on an empty vector.
            EXPECT_TRUE(p.messages().empty()) << p.messages().front();
        } else {
            ASSERT_EQ(p.messages().size(), 1u);
            // rfind with position 0 only matches at the start, so this checks that the message
            // begins with the expected text.
            EXPECT_EQ(p.messages()[0].rfind(c.message, 0), 0u) << p.messages()[0];
        }
        if (c.result == 0) {
            EXPECT_EQ(p.lines().front(), "void f() ");
        }
    }
}

TEST_F(FileMode, EndOfFileInsideABodyKeepsWhatWasRead) {
    probe.Open(folder, "void f() {\n  x;\n");
    // The tokens read before the input ran out stay in the list.
    EXPECT_EQ(Next(), -1);
    EXPECT_EQ(List(), (Tokens{"void f() ", "\n  ", "x", ";", "\n"}));
    ASSERT_EQ(probe.messages().size(), 1u);
    EXPECT_NE(probe.messages()[0].find("In function void f() , file ends before closing '}' is found."),
              std::string::npos);
}

TEST_F(FileMode, UnclosedInheritedBlockEnds) {
    probe.Open(folder, "//INHERITED\nvoid Old() {\n}\n");
    probe.skipInherited() = true;
    // An unclosed inherited block skips to the end of the input, returns -1 and leaves one error.
    EXPECT_EQ(Next(), -1);
    EXPECT_FALSE(probe.convertOk());
    EXPECT_EQ(probe.messages().size(), 1u);
}

}  // namespace

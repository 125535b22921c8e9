// The editors' queries: values as text, value checks, file comparison, and
// the variable tables filled from what the registered types bind.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "Probe.h"
#include "framework/Engine.h"
#include "framework/Game.h"
#include "framework/Level.h"
#include "framework/Object.h"
#include "framework/VariableBindings.h"
#include "framework/Vector.h"
#include "support/EntityWorld.h"

namespace {

// IsArithmeticExpression accepts unsigned numbers with an optional "f" suffix and a trailing ".".
// A leading "-" or "." is refused, but a minus after an operator ("1+-2") is accepted. Integers
// separated by whitespace pass and decimals do not; an unclosed "(" passes and an extra ")" fails.
// Identifiers fail, as does the empty string.
TEST(ArithmeticExpression, Examples) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"5", true},     {"42", true},       {"3.25f", true}, {"(5)", true},    {"2.5f*(3+4)", true}, {"", false},
        {"5+", false},   {"(", false},       {"()", false},   {"-5", false},    {".5", false},        {"1+-2", true},
        {"5 3", true},   {"1.5 2.5", false}, {"5f3", false},  {"5f+3", true},   {")5", false},        {"(5", true},
        {"(5))", false}, {"7 % 2", true},    {"5.", true},    {"1.2.3", false}, {"x", false},         {" 5 \n", true},
    };
    // The text is quoted in the failure output so that blanks and a newline stay visible.
    for (const auto& c : cases) EXPECT_EQ(IsArithmeticExpression(c.text), c.expected) << '"' << c.text << '"';
}

// With an empty value AccessVarValue reads: it formats what the pointer addresses according to the
// type text. Unrecognised spellings such as "Int" or "unsigned int" read as "".
TEST(AccessVarValue, ReadsEachType) {
    CppConvert converter;
    std::int32_t i = -42;
    float f = 0.5f;
    double d = 2.25;
    char ch = 'q';
    const char* text = "hello";
    const char* none = nullptr;
    // Any nonzero bool byte reads as "true", not only 1.
    unsigned char flag = 2;  // a bool's byte holding 2
    D3DXVECTOR2 v2{1.0f, 2.0f};
    D3DXVECTOR3 v3{1.0f, -2.0f, 3.5f};
    std::string s = "string value";
    // A 2000-character text must come back whole, so no fixed-size buffer may cut it short.
    const std::string longText(2000, 'L');
    const char* longPointer = longText.c_str();
    const struct {
        const void* at;
        const char* type;
        std::string expected;
    } cases[] = {
        {&i, "int", "-42"},
        {&f, "float", "0.500000"},
        {&d, "double", "2.250000"},
        {&ch, "char", "q"},
        {&text, "char *", "hello"},
        {&text, "char*", "hello"},
        {&none, "char *", ""},
        {&longPointer, "char *", longText},
        {&flag, "bool", "true"},
        {&v2, "Vec2", "Vec2(1.000000, 2.000000)"},
        {&v3, "Vec3", "Vec3(1.000000, -2.000000, 3.500000)"},
        {&s, "std::string", "string value"},
        {&i, "Int", ""},
        {&i, "unsigned int", ""},
    };
    // For "char *" the pointer is read through: at points at the pointer variable, not at the
    // characters.
    for (const auto& c : cases) EXPECT_EQ(converter.AccessVarValue(c.at, c.type, ""), c.expected) << c.type;
    f = 3.0e38f;
    EXPECT_EQ(converter.AccessVarValue(&f, "float", "").size(), 46u);  // 39 figures, a point and six decimals
}

// A non-empty value makes AccessVarValue write and answer "ValueSet", even when the text does not
// parse and the target is left unchanged.
TEST(AccessVarValue, WritesEachType) {
    CppConvert converter;
    std::int32_t i = 1;
    EXPECT_EQ(converter.AccessVarValue(&i, "int", "-17"), "ValueSet");
    EXPECT_EQ(i, -17);
    // Integers are parsed with a base prefix, so "0x10" gives 16.
    EXPECT_EQ(converter.AccessVarValue(&i, "int", "0x10"), "ValueSet");
    EXPECT_EQ(i, 16);
    EXPECT_EQ(converter.AccessVarValue(&i, "int", "nope"), "ValueSet");
    EXPECT_EQ(i, 16);
    // A value beyond 32 bits clamps to INT32_MAX instead of wrapping.
    EXPECT_EQ(converter.AccessVarValue(&i, "int", "99999999999"), "ValueSet");
    EXPECT_EQ(i, INT32_MAX);

    float f = 0.0f;
    EXPECT_EQ(converter.AccessVarValue(&f, "float", "2.5"), "ValueSet");
    EXPECT_EQ(f, 2.5f);
    double d = 0.0;
    EXPECT_EQ(converter.AccessVarValue(&d, "double", "-0.125"), "ValueSet");
    EXPECT_EQ(d, -0.125);
    char ch = 'a';
    // A char takes the first character of the value.
    EXPECT_EQ(converter.AccessVarValue(&ch, "char", "zebra"), "ValueSet");
    EXPECT_EQ(ch, 'z');

    unsigned char flag = 1;
    // Only the exact text "true" stores 1; anything else, "True" included, stores 0.
    EXPECT_EQ(converter.AccessVarValue(&flag, "bool", "True"), "ValueSet");
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(converter.AccessVarValue(&flag, "bool", "true"), "ValueSet");
    EXPECT_EQ(flag, 1);

    D3DXVECTOR2 v2{1.0f, 2.0f};
    EXPECT_EQ(converter.AccessVarValue(&v2, "Vec2", "Vec2(3, 4)"), "ValueSet");
    EXPECT_EQ(v2, (D3DXVECTOR2{3.0f, 4.0f}));
    // A Vec2 value must begin "Vec2(" to be read; "7" leaves both components as they were.
    EXPECT_EQ(converter.AccessVarValue(&v2, "Vec2", "7"), "ValueSet");
    EXPECT_EQ(v2, (D3DXVECTOR2{3.0f, 4.0f}));
    D3DXVECTOR3 v3{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(converter.AccessVarValue(&v3, "Vec3", "Vec3(5, 6"), "ValueSet");  // the unread z stays
    EXPECT_EQ(v3, (D3DXVECTOR3{5.0f, 6.0f, 3.0f}));

    std::string s = "old";
    EXPECT_EQ(converter.AccessVarValue(&s, "std::string", "new text"), "ValueSet");
    EXPECT_EQ(s, "new text");

    // A char * points at a buffer of unknown size: never written.
    char buffer[4] = "abc";
    char* pointer = buffer;
    // The char * write is refused with "" and neither the buffer nor the pointer changes.
    EXPECT_EQ(converter.AccessVarValue(&pointer, "char *", "a much longer text"), "");
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(pointer, buffer);

    std::int32_t untouched = 5;
    // An unrecognised type text answers "" and writes nothing.
    EXPECT_EQ(converter.AccessVarValue(&untouched, "Int", "7"), "");
    EXPECT_EQ(untouched, 5);
}

// Types outside the number group accept any value, empty included; "std::string\n" falls outside
// it because the newline makes it a different text.
TEST(VerifyValue, NumberTypesNeedAnExpressionOthersTakeAnything) {
    CppConvert converter;
    for (const char* type : {"std::string", "short", "char", "unsigned", "std::string\n"}) {
        EXPECT_TRUE(converter.VerifyValue(type, "")) << type;
        EXPECT_TRUE(converter.VerifyValue(type, "anything at all")) << type;
    }
    // float, double, int, Vec2 and the empty type text all require a non-empty arithmetic
    // expression; a Vec2 is checked the same way as a plain number.
    for (const char* type : {"float", "double", "int", "Vec2", ""}) {
        EXPECT_TRUE(converter.VerifyValue(type, "2.5f*(3+4)")) << type;
        EXPECT_FALSE(converter.VerifyValue(type, "")) << type;
        EXPECT_FALSE(converter.VerifyValue(type, "abc")) << type;
    }
}

// What the stencil editor checks before it commits a variable: a value that
// parses for its type (or none at all), and what a value of the type looks
// like otherwise.
TEST(ValueProblem, AValueMustParseForItsType) {
    // ValueProblem returns an empty string when the value is acceptable and a description of the
    // expected form otherwise. An empty value passes, a char needs quotes, a Vec3 needs all three
    // components, and pointers take only NULL or nullptr, except char* which takes a quoted
    // literal. Types it does not know pass unchecked.
    struct Case {
        const char* type;
        const char* value;
        bool parses;
    };
    const Case cases[] = {
        {"int", "", true},
        {"int", "7", true},
        {"int", "-7", true},
        {"int", "2 * -(3 + 1)", true},
        {"int", "INSERT VALUE", false},
        {"int", "seven", false},
        {"unsigned int", "4", true},
        {"float", "0.5f", true},
        {"double", "-1.25", true},
        {"float", "fast", false},
        {"bool", "true", true},
        {"bool", "0", true},
        {"bool", "maybe", false},
        {"char", "'a'", true},
        {"char", "'\\n'", true},
        {"char", "a", false},
        {"std::string", "\"a; b\"", true},
        {"std::string", "plain", false},
        {"std::string", "\"open", false},
        {"Vec3", "Vec3(1, -2, 3.5)", true},
        {"Vec3", "Vec3(1, 2)", false},
        {"Vec2", "Vec2(0.5f, 1)", true},
        {"Vec2", "(1, 2)", false},
        {"Object*", "NULL", true},
        {"Object *", "nullptr", true},
        {"Object*", "self", false},
        {"char*", "\"text\"", true},
        {"std::vector<int>", "{1, 2}", true},  // other types are the compiler's to judge
        {"int[3]", "{1, 2, 3}", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CppConvert::ValueProblem(c.type, c.value).empty(), c.parses) << c.type << " = " << c.value;
    // The text returned for a rejected int.
    EXPECT_EQ(CppConvert::ValueProblem("int", "INSERT VALUE"), "a number or an arithmetic expression");
}

TEST(FileChanged, ComparesTheFilesText) {
    CppConvert converter;
    TempFolder folder;
    // Writes the file in binary mode and returns its path, so each case builds its file on one
    // line.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    const std::string lf = write("lf.txt", "line one\nline two\n");
    EXPECT_FALSE(converter.FileChanged(lf, "line one\nline two\n"));
    EXPECT_TRUE(converter.FileChanged(lf, "line one\nline two"));
    EXPECT_TRUE(converter.FileChanged(lf, "line one\nline 2\n"));
    const std::string crlf = write("crlf.txt", "line one\r\nline two\r\n");
    // Carriage returns are ignored, so a CRLF file equals the same text with LF endings; a missing
    // final newline still counts as a change.
    EXPECT_FALSE(converter.FileChanged(crlf, "line one\nline two\n"));
    const std::string open = write("open.txt", "no end");
    EXPECT_FALSE(converter.FileChanged(open, "no end"));
    const std::string empty = write("empty.txt", "");
    EXPECT_FALSE(converter.FileChanged(empty, ""));
    EXPECT_TRUE(converter.FileChanged(empty, "x"));
    // A file that does not exist counts as changed, even against an empty text.
    EXPECT_TRUE(converter.FileChanged(folder / "missing.txt", ""));
}

TEST(VariableNames, FollowTheEnumeration) {
    // VariableName maps an enumeration number to its name.
    EXPECT_STREQ(VariableName(enum_size3D), "size3D");
    EXPECT_STREQ(VariableName(enum_position), "position");
    EXPECT_STREQ(VariableName(enum_score), "score");
    EXPECT_STREQ(VariableName(enum_xbox360Controls), "xbox360Controls");
    // The generated table covers the whole enumeration: a line the generator
    // skipped would leave the last numbers without a name. Which name the
    // last number has is the header's business (a reserved entry is renamed
    // when a new variable takes its number).
    for (int number = 0; number < MAX_ENUM_VALUE; ++number) {
        // Every number from 0 below MAX_ENUM_VALUE must have a non-empty name.
        ASSERT_NE(VariableName(number), nullptr) << number;
        EXPECT_STRNE(VariableName(number), "") << number;
    }
    // Numbers outside the enumeration, on either side, give nullptr rather than a name.
    EXPECT_EQ(VariableName(-1), nullptr);
    EXPECT_EQ(VariableName(MAX_ENUM_VALUE), nullptr);
}

// Every registered type, as start-up registers them.
struct RegisteredTypes : world::EntityWorld {
    // The base SetUp runs first, then levels, engines and objects are registered in that order.
    void SetUp() override {
        EntityWorld::SetUp();
        Level::_FirstInit();
        Engine::_FirstInit();
        Object::_FirstInit();
    }

    // Every registered prototype with its type name.
    std::vector<std::pair<std::string, const Entity*>> Prototypes() {
        // Prototypes are collected from the object, level and engine registries, plus the game
        // under its GetType name when one exists.
        std::vector<std::pair<std::string, const Entity*>> all;
        for (const auto& [name, p] : Object::_objects) all.emplace_back(name, p);
        for (const auto& [name, p] : Level::_levels) all.emplace_back(name, p);
        for (const auto& [name, p] : Engine::_engines) all.emplace_back(name, p);
        if (GetMyGame() != nullptr) all.emplace_back(GetMyGame()->GetType(), GetMyGame());
        return all;
    }
};

TEST_F(RegisteredTypes, EveryVariableNameBindsOneTypeText) {
    // textsByName maps each variable name to the distinct type texts bound to it, each text
    // keeping the first type seen with it; more than one text for a name is a clash.
    std::map<std::string, std::map<std::string, std::string>> textsByName;  // name -> text -> a type binding it
    std::size_t bound = 0;
    for (const auto& [typeName, prototype] : Prototypes()) {
        // A prototype without a map binds no variables and is skipped.
        if (prototype->_map == nullptr) continue;
        for (const auto& [number, text] : VariableBindingsOf(prototype->_map)) {
            ASSERT_NE(VariableName(number), nullptr);
            EXPECT_FALSE(text.empty()) << typeName << " " << VariableName(number);
            textsByName[VariableName(number)].emplace(text, typeName);
            ++bound;
        }
    }
    // More than 100 bindings shows the registries were actually filled, so an empty run cannot
    // pass.
    EXPECT_GT(bound, 100u);
    for (const auto& [name, texts] : textsByName) {
        if (texts.size() == 1) continue;
        std::string clash;
        for (const auto& [text, typeName] : texts) clash += " " + typeName + ":" + text;
        ADD_FAILURE() << "variable " << name << " binds" << clash;
    }
}

TEST_F(RegisteredTypes, PlayerVariablesAreListedWithTheirTypeTexts) {
    CppConvert converter;
    // GetVarList lists exactly the names Player's map binds, which the loop and the count check
    // below confirm both ways.
    const std::set<std::string> names = converter.GetVarList("Player");
    for (const char* expected : {"position", "velocity", "score", "playerName", "networked", "collision"})
        EXPECT_EQ(names.count(expected), 1u) << expected;
    const Object* player = Object::_objects.at("Player");
    // bindings counts Player's map entries so the list can be shown to have no extra names.
    std::size_t bindings = 0;
    for (const auto& [number, text] : VariableBindingsOf(player->_map)) {
        EXPECT_EQ(names.count(VariableName(number)), 1u);
        EXPECT_EQ(converter.GetVarType(VariableName(number)), text) << VariableName(number);
        ++bindings;
    }
    EXPECT_EQ(names.size(), bindings);
    EXPECT_EQ(converter.GetVarType("position"), "Vec3");
    EXPECT_EQ(converter.GetVarType("score"), "int");
    EXPECT_EQ(converter.GetVarType("networked"), "bool");
    EXPECT_EQ(converter.GetVarType("playerName"), "std::string");
    // An unknown type lists nothing and an unknown variable has the type text "".
    EXPECT_TRUE(converter.GetVarList("NoSuchType").empty());
    EXPECT_EQ(converter.GetVarType("noSuchVariable"), "");
}

TEST_F(RegisteredTypes, ReadsALivePlayerVariableThroughItsTypeText) {
    CppConvert converter;
    Object* player = Object::_objects.at("Player");
    const std::string type = converter.GetVarType("score");
    // The variable's address is the object's variable start plus the offset its map holds for the
    // score number; AccessVarValue then reads and writes through that address using the type text
    // GetVarType returned.
    void* score = player->_startVar + player->_map[enum_score];
    *static_cast<std::int32_t*>(score) = 31;
    EXPECT_EQ(converter.AccessVarValue(score, type, ""), "31");
    EXPECT_EQ(converter.AccessVarValue(score, type, "12"), "ValueSet");
    EXPECT_EQ(*static_cast<std::int32_t*>(score), 12);
}

}  // namespace

#include "common/Error.h"
#include "editor/EditorFixture.h"
#include "program/EditorScript.h"
#include "program/ScriptError.h"
#include "program/StateJson.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::EditorFixture;
using quendra::test::TestDisc;

namespace {

struct Scripted : EditorFixture {
    void run(const std::string& script) {
        for (const ScriptCommand& c : parseScript(script))
            runEditorCommand(form, c, [this](const std::string& file) {
                loadedFiles.push_back(file);
                if (file == "broken.png")
                    throw Error("Cannot open file broken.png");
                return TestDisc::solidPicture(4, 3, 0x00FF00);
            });
    }
    std::string scriptError(const std::string& script) {
        try {
            run(script);
        } catch (const ScriptError& e) {
            return e.what();
        }
        return "";
    }
    std::vector<std::string> loadedFiles;
};

} // namespace

TEST(EditorScript, CommandsWorkTheWindowAsAUserWould) {
    Scripted s;
    s.run("editor open\neditor select 2\neditor type title Caf\xC3\xA9 \xE2\x82\xAC 5\n"
          "editor type Edit1\neditor load-image new.png\neditor new\neditor save\n");
    const EditorState& e = s.editor();
    const int32_t begin = s.indexOf("*BEGIN2");
    EXPECT_EQ(s.lines()[size_t(begin) + 1], "Caf\xE9 \x80 5") << "typed text is Windows-1252";
    EXPECT_EQ(s.lines()[size_t(begin) + 2], "") << "typing nothing empties the field";
    EXPECT_EQ(s.loadedFiles, std::vector<std::string>{"new.png"});
    EXPECT_EQ(s.form.sliderlistA.ItemAt(1).Picture().width(), 4);
    EXPECT_EQ(e.features.back(), "UNTITLED");
    EXPECT_EQ(s.form.source, e.source) << "saved";
    EXPECT_EQ(s.takeLog(), "");

    const std::string json = screenStateJson(s.form);
    for (const char* part :
         {"\"editor\": {\"visible\": true, \"caption\": \"2\", \"currentBlock\": 2, "
          "\"lastBlockNumber\": 4, \"selectedRow\": 2, \"fields\": {\"title\": {\"text\": "
          "\"Caf\xC3\xA9 \xE2\x82\xAC "
          "5\", "
          "\"enabled\": true}, \"Edit1\": {\"text\": \"\", \"enabled\": true}",
          "\"Edit14\": {\"text\": \"Tech support:\", \"enabled\": true}}, \"features\": "
          "[\"- FEATURE DEMO -\", \"Game 1\", \"Caf\xC3\xA9 \xE2\x82\xAC 5\", \"Game 3\", "
          "\"UNTITLED\"], "
          "\"source\": [\"*Spritecount\", \"4\","})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\nin " << json;
}

TEST(EditorScript, DisabledFieldsTakeNoTypingAndLoaderErrorsGoToTheErrorBox) {
    Scripted s;
    s.run("editor open\neditor type title stray\neditor select 1\neditor load-image broken.png\n");
    EXPECT_EQ(s.editor().field(EditorField::gameTitle).text, "Game 1");
    EXPECT_EQ(s.takeLog(), "error \"Cannot open file broken.png\"\n");
}

TEST(EditorScript, TypedTextGoesThroughTheFieldsOwnChecks) {
    Scripted s;
    s.run("editor open\neditor select 2\neditor type Edit1 tab\there\x1b"
          "end\n"
          "editor type Edit4 *begin3\n");
    const int32_t begin = s.indexOf("*BEGIN2");
    EXPECT_EQ(s.lines()[size_t(begin) + 2], "tab here end") << "control characters become blanks";
    EXPECT_EQ(s.lines()[size_t(begin) + 5], "GAME2\\SETUP.EXE");
    EXPECT_EQ(s.editor().field(EditorField::exePath).text, "GAME2\\SETUP.EXE");
    EXPECT_EQ(s.takeLog(), "msgbox \"A field cannot hold a block marker\"\n");
}

TEST(EditorScript, CommandsAUserCouldNotGiveAreScriptErrors) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"editor select 1\n", "script line 1: the editor window is not open"},
        {"editor open\neditor select 4\n", "script line 2: the title list has no row 4"},
        {"editor open\neditor select -1\n", "script line 2: the title list has no row -1"},
        {"editor open\neditor type Edit10 x\n", "script line 2: 'Edit10' is not an editor field"},
    };
    for (const auto& c : cases) {
        Scripted s;
        EXPECT_EQ(s.scriptError(c.script), c.error) << c.script;
    }
}

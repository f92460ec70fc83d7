// The command line: the host's parser splits it by the library's option table, and the library's
// passes leave the start flags and the window position behind.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/command_line_parser.h"
#include "library/startup/command_line.h"
#include "library/startup/start_flags.h"

namespace khost::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Every test begins with the shared start flags reset, splits a line into parsed_ with the host's
// parser, and then checks either that array or the flags a library pass left behind. The flags
// outlive a test, so without the reset in SetUp a flag set by one test could satisfy or break the
// next.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { klib::ResetStartFlags(); }

    // Hands back the fixture's own parsed_, not a copy, so the next Split or Apply overwrites what
    // an earlier reference shows. The option table comes from the library, which keeps the parser
    // and the passes working from the same options.
    const CMacroValue& Split(const char16_t* line) {
        SplitCommandLine(line, *klib::CommandLineOptionTable().GetArray(), parsed_);
        return parsed_;
    }
    void Apply(const char16_t* line, int32_t pass) { klib::ApplyCommandLine(Split(line), pass); }

    std::u16string TextAt(const MacroArray::Key& key) {
        const CMacroValue* value = parsed_.GetArray()->Find(key);
        if (!value) return u"<none>";
        kelto::CMacroString text;
        value->ToString(text);
        return std::u16string(text.View());
    }

    CMacroValue parsed_;
};

TEST_F(CommandLineTest, ParserKeysOptionsAsWrittenAndArgumentsByPosition) {
    Split(u"/m start.kls a.qkd /Q /p \"b c.qkd\" /x /AC");
    // Four options (m, p, x, AC) and three arguments (1, 2, 3) make the seven. A text key finds an
    // option, without its slash and in the case it was written; a number finds an argument,
    // counted from 1 with options and their values skipped.
    EXPECT_EQ(parsed_.GetArray()->Count(), 7u);
    EXPECT_EQ(TextAt(std::u16string(u"m")), u"start.kls");  // kind 1 takes the next word
    EXPECT_EQ(TextAt(1), u"a.qkd");
    EXPECT_EQ(TextAt(2), u"/Q");                   // not in the table: a file
    EXPECT_EQ(TextAt(std::u16string(u"p")), u"");  // kind 0 leaves the next word an argument
    EXPECT_EQ(TextAt(3), u"b c.qkd");
    EXPECT_EQ(TextAt(std::u16string(u"x")), u"");   // the next word is an option
    EXPECT_EQ(TextAt(std::u16string(u"AC")), u"");  // nothing follows
}

TEST_F(CommandLineTest, OnlyTheTablesOptionsAreOptionsAndEveryOtherWordIsAFile) {
    const struct {
        const char16_t* line;
        std::vector<std::pair<MacroArray::Key, std::u16string>> expected;
    } cases[] = {
        {u"/home/u/report.qkd", {{1, u"/home/u/report.qkd"}}},
        {u"/P /tmp/a.qkd \"/tmp/b c.qkd\"", {{std::u16string(u"P"), u""}, {1, u"/tmp/a.qkd"}, {2, u"/tmp/b c.qkd"}}},
        // An option that takes a value takes an absolute path too.
        {u"/M /home/u/start.kls /ac /usr/cmd", {{std::u16string(u"M"), u"/home/u/start.kls"},
                                                {std::u16string(u"ac"), u"/usr/cmd"}}},
        {u"/X 10 /x10 /mfl- /mfl* /", {{std::u16string(u"X"), u"10"}, {1, u"/x10"},
                                       {std::u16string(u"mfl-"), u""}, {2, u"/mfl*"}, {3, u"/"}}},
        {u"/W /H 5", {{std::u16string(u"W"), u""}, {std::u16string(u"H"), u"5"}}},
    };
    // The count is compared as well as each key, so a word that was both taken as a value and kept
    // as a file would fail. In the fourth case /X takes 10, while /x10, /mfl* and the lone slash
    // match no option and become files 1, 2 and 3, with /mfl- between them as an option that uses
    // up no position.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        Split(c.line);
        EXPECT_EQ(parsed_.GetArray()->Count(), c.expected.size());
        for (const auto& [key, text] : c.expected) EXPECT_EQ(TextAt(key), text);
    }
}

TEST_F(CommandLineTest, StartFlagsPassKeepsTheBaseAndTheCurrentMacroFlagsApart) {
    Apply(u"/MF /mfl- /MD /MDL- /M start.kls /p report.qkd", klib::command_line_pass::kStartFlags);
    // A reference to the shared flags, so the results of the later passes in this test show
    // through it too.
    klib::StartFlags& flags = klib::TheStartFlags();
    // /MF and /MD leave the base flags on, while /mfl- and /MDL- leave only the current ones off.
    // Option names match in either case here.
    EXPECT_TRUE(flags.autoMacroOffBase);
    EXPECT_FALSE(flags.autoMacroOffCurrent);
    EXPECT_TRUE(flags.autoLoadMessageOffBase);
    EXPECT_FALSE(flags.autoLoadMessageOffCurrent);
    EXPECT_EQ(flags.startupMacroFile, u"start.kls");
    EXPECT_TRUE(flags.printOnly);
    EXPECT_TRUE(flags.startupFile);

    // The reset is called as a macro procedure, with an empty argument list and a result that goes
    // unread. It brings the current flags back to the base ones: both were false after the pass
    // and are true now.
    kelto::CMacroArgs none(0);
    CMacroValue result;
    klib::ResetAutoMacroLocalMode(none, result);
    EXPECT_TRUE(flags.autoMacroOffCurrent);
    EXPECT_TRUE(flags.autoLoadMessageOffCurrent);

    // A later first pass without files clears the start-up file flag; VLEDITTOOL sets it.
    Apply(u"/MFL", klib::command_line_pass::kStartFlags);
    EXPECT_FALSE(flags.startupFile);
    // The path is the value of /VLEDITTOOL, so no file argument is on this line, and still the
    // start-up file flag comes on. The two options each add their own bit to the mode.
    Apply(u"/VLEDITTOOL c:\\a.qkd /VLEDITNEW", klib::command_line_pass::kStartFlags);
    EXPECT_TRUE(flags.startupFile);
    EXPECT_EQ(flags.editToolMode, klib::edit_tool::kExecName | klib::edit_tool::kNewWindow);
    EXPECT_EQ(flags.editToolExecName, u"c:\\a.qkd");
}

TEST_F(CommandLineTest, WindowPositionPassSetsOnlyWhatIsGiven) {
    // The /P at the end is there to be ignored: this pass reads positions only, so printOnly stays
    // false.
    Apply(u"/X 10 /W 300 a.qkd /P", klib::command_line_pass::kWindowPosition);
    const klib::StartFlags& flags = klib::TheStartFlags();
    EXPECT_EQ(flags.windowX, 10);
    EXPECT_EQ(flags.windowY, klib::kPositionNotGiven);
    EXPECT_EQ(flags.windowWidth, 300);
    EXPECT_EQ(flags.windowHeight, klib::kPositionNotGiven);
    EXPECT_FALSE(flags.printOnly);

    // The lowest 32-bit number counts as no position at all, and the 10 from the pass before does
    // not survive it.
    Apply(u"/X -2147483648", klib::command_line_pass::kWindowPosition);
    EXPECT_EQ(flags.windowX, klib::kPositionNotGiven);

    try {
        // The line after this one is reached only when no exception is raised, and then fails the
        // test. The height must still read as not given afterwards, so the refused text leaves
        // nothing half set.
        Apply(u"/H tall", klib::command_line_pass::kWindowPosition);
        ADD_FAILURE() << "a position that is not a number is refused";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kTypeMismatch);
        kelto::ResetMacroError();
    }
    EXPECT_EQ(flags.windowHeight, klib::kPositionNotGiven);
}

TEST_F(CommandLineTest, MainPassWithOnlyNoLogoAndExistChangesNothing) {
    // The flags still hold the values SetUp gave them, so any that is true here was set by this
    // pass.
    Apply(u"/nologo /EXIST", klib::command_line_pass::kMain);
    const klib::StartFlags& flags = klib::TheStartFlags();
    EXPECT_FALSE(flags.tsr);
    EXPECT_FALSE(flags.forumInf);
    EXPECT_FALSE(flags.startupFile);
}

}  // namespace
}  // namespace khost::test

// The script parser: limits of line length and arguments per call; a call whose result a
// variable takes.
#include "host/script/script_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace khost::script {
namespace {

// Appends count arguments without parentheses: for 3, "Windows.Add" becomes "Windows.Add 1, 1, 1".
// The first is set off by a space alone, and 0 returns the call unchanged.
std::u16string CallWithArguments(std::u16string_view call, size_t count) {
    std::u16string line(call);
    for (size_t i = 0; i < count; ++i) line += i == 0 ? u" 1" : u", 1";
    return line;
}

TEST(ScriptParserTest, LinesUpToTheLimitParseAndLongerOnesAreErrors) {
    // The two characters "# " and kMaxLineUnits - 2 times x make a line of exactly the limit.
    // Being a comment, it can fail for nothing but its length, and it adds no statement to the two
    // around it.
    const std::u16string comment = u"# " + std::u16string(kMaxLineUnits - 2, u'x');
    const ParseResult fits = ParseScript(u"Windows.Count\n" + comment + u"\nWindows.Count");
    EXPECT_TRUE(fits.errors.empty());
    EXPECT_EQ(fits.script.statements.size(), 2u);

    const ParseResult tooLong = ParseScript(u"Windows.Count\n" + comment + u"x\r\nWindows.Count");
    ASSERT_EQ(tooLong.errors.size(), 1u);
    EXPECT_EQ(tooLong.errors[0].line, 2u);
    EXPECT_EQ(tooLong.errors[0].message, "a line is longer than 4096 characters");
}

TEST(ScriptParserTest, CallsTakeAtMostTheArgumentLimit) {
    for (const std::u16string_view call : {u"Windows.Add", u"call SHOWGUIDANCE"}) {
        EXPECT_TRUE(ParseScript(CallWithArguments(call, kMaxCallArguments)).errors.empty());
        const ParseResult tooMany = ParseScript(CallWithArguments(call, kMaxCallArguments + 1));
        ASSERT_EQ(tooMany.errors.size(), 1u);
        EXPECT_EQ(tooMany.errors[0].message, "a call has more than 64 arguments");
    }
    // In parentheses, and with places left empty, the same limit holds.
    const std::u16string empties = u"Windows.Item(" + std::u16string(kMaxCallArguments, u',') + u")";
    EXPECT_EQ(ParseScript(empties).errors.size(), 1u);
    const std::u16string fits = u"Windows.Item(" + std::u16string(kMaxCallArguments - 1, u',') + u")";
    EXPECT_TRUE(ParseScript(fits).errors.empty());
}

TEST(ScriptParserTest, VariableTakesTheResultOfACall) {
    const ParseResult parsed = ParseScript(u"$d = call GETDIALOGDATA $blank, 2\n$e = Windows.Count");
    // The checks below index into the statements, so a failed parse has to end the test here.
    ASSERT_TRUE(parsed.errors.empty());
    const Statement& call = parsed.script.statements[0];
    EXPECT_EQ(call.kind, Statement::Kind::kCall);
    EXPECT_EQ(call.name, u"GETDIALOGDATA");
    // The variable's name is stored without its dollar sign. A call keeps it in resultVariable and
    // stays a kCall; only the plain expression in the second line becomes a kAssign.
    EXPECT_EQ(call.resultVariable, u"d");
    EXPECT_EQ(call.arguments.size(), 2u);
    EXPECT_EQ(parsed.script.statements[1].kind, Statement::Kind::kAssign);
    // The word call needs a procedure name after it, even where a variable waits for the result.
    EXPECT_EQ(ParseScript(u"$d = call").errors.size(), 1u);

    // A procedure name may end in '?'; a variable's may not.
    const ParseResult question = ParseScript(u"call CANIQUIT? 1");
    ASSERT_TRUE(question.errors.empty());
    EXPECT_EQ(question.script.statements[0].name, u"CANIQUIT?");
    EXPECT_EQ(ParseScript(u"$q? = 1").errors.size(), 1u);
}

}  // namespace
}  // namespace khost::script

// File types and the rules on file names: the two type tables, trailing periods and spaces,
// names for the older native formats, backup names.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/macro_args.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"

namespace klib::test {
namespace {

TEST(SaveTypesTest, TypeNamesAndCodes) {
    EXPECT_EQ(TypeCodeFromName(u"KeltoV8.0"), 0);
    EXPECT_EQ(TypeCodeFromName(u"RTFV1.0"), 15);
    EXPECT_EQ(TypeCodeFromName(u"Text"), 10);
    EXPECT_EQ(TypeCodeFromName(u"UnicodeText"), 32768);
    EXPECT_EQ(TypeCodeFromName(u"MTX"), 14);
    EXPECT_EQ(TypeCodeFromName(u"text"), -1);  // names compare exactly
    EXPECT_EQ(TypeCodeFromName(u""), -1);
    // Code 20 has three names; the first answers.
    for (const char16_t* name : {u"MSWordRTF", u"MSWordV6.0", u"MSWordV5.0"}) EXPECT_EQ(TypeCodeFromName(name), 20);
    // Names and codes do not map one to one. MSWordV6.0 gives 20, but 20 gives MSWordRTF, so a
    // name taken to its code and back can change. A code without a name gives an empty string.
    EXPECT_EQ(TypeNameFromCode(20), u"MSWordRTF");
    EXPECT_EQ(TypeNameFromCode(71), u"KeltoV7.0Template");
    EXPECT_EQ(TypeNameFromCode(4), u"QAM");
    EXPECT_TRUE(TypeNameFromCode(2).empty());
    EXPECT_TRUE(TypeNameFromCode(-1).empty());
}

// Load types have a numbering of their own: 0 is Auto here, but KeltoV8.0 among the type codes, so
// a code from one lookup must not be passed to the other.
TEST(SaveTypesTest, LoadTypes) {
    EXPECT_EQ(LoadTypeFromName(u"Auto"), 0);
    EXPECT_EQ(LoadTypeFromName(u"KeltoLink2"), 12);
    EXPECT_EQ(LoadTypeFromName(u"auto"), -1);
    EXPECT_EQ(LoadTypeFromName(u"RTFV1.0"), -1);  // a type name, but no load type
}

// The groups do not cover every code: 15 is neither native nor text-like. UnicodeText, 32768, is
// not text-like either, whatever its name suggests.
TEST(SaveTypesTest, TypeGroups) {
    for (const int32_t code : {0, 1, 30, 40, 50, 51, 60, 61, 70, 71}) EXPECT_TRUE(IsNativeType(code)) << code;
    for (const int32_t code : {4, 10, 15, 20}) EXPECT_FALSE(IsNativeType(code)) << code;
    for (const int32_t code : {10, 11, 12, 13, 16}) EXPECT_TRUE(IsTextLikeType(code)) << code;
    for (const int32_t code : {14, 15, 32768}) EXPECT_FALSE(IsTextLikeType(code)) << code;
}

// The function edits the name in place and returns whether it changed. Both the ordinary and the
// ideographic space are cut. As periods are cut first, a result can still end in one, and a name
// of periods alone ends up empty.
TEST(SaveTypesTest, CutLastPeriodAndSpace) {
    struct Case {
        std::u16string name;
        int32_t code;
        std::u16string cut;
        bool changed;
    };
    const Case cases[] = {
        // Periods go before spaces: a period before the spaces stays.
        {u"memo. \u3000", 0, u"memo.", true},
        {u"memo..", 0, u"memo", true},
        {u"memo..", 10, u"memo..", false},  // text types keep their periods
        {u"memo \u3000 ", 10, u"memo", true},
        {u"memo", 0, u"memo", false},
        {u"...", 0, u"", true},
        {u"", 15, u"", false},
    };
    for (const Case& c : cases) {
        // A copy, because the call changes its argument and the table is const.
        std::u16string name = c.name;
        EXPECT_EQ(CutLastPeriodAndSpace(name, c.code), c.changed);
        EXPECT_EQ(name, c.cut);
    }
}

// The macro form takes the type by name instead of by code. KeltoV8.0 is code 0, so this matches
// the first case of the table above, with the result written into the caller's variable.
TEST(SaveTypesTest, TheCutNameIsWrittenBackThroughAReference) {
    kelto::CMacroValue name;
    SetTextValue(name, u"memo. \u3000");
    kelto::CMacroArgs args(2);
    // Both specs are temporaries that end with this statement, so their addresses are good only
    // inside it. The variable name is passed by reference and has to outlive the call.
    args.SetFromSpecs(std::array<const kelto::CMacroArgSpec*, 2>{&kelto::CMacroArgSpec().SetValueRef(&name),
                                                                 &kelto::CMacroArgSpec().SetWide(u"KeltoV8.0")});
    kelto::CMacroValue result;
    FilerCutLastPeriodAndSpace(args, result);
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(TextOf(name), u"memo.");
}

// 0 accepts a name, the empty one included. -5 means the shape is wrong: more than eight
// characters before the period, more than three after it, or a second period. -4 means a character
// that is not allowed, such as a comma, a space or a bracket. No case has both faults, so their
// precedence is not fixed here.
TEST(SaveTypesTest, CheckBeforeVersion6) {
    struct Case {
        const char16_t* name;
        int32_t result;
    };
    const Case cases[] = {
        {u"REPORT.QXW", 0},   {u"NAME", 0},         {u"12345678", 0},  {u"123456789", -5}, {u"A.B.C", -5},
        {u"A,B", -4},         {u"A B.TXT", -4},     {u"A\u3000B", -4}, {u"X[1]", -4},      {u"12345678.ABCD", -5},
        {u"123456789.A", -5}, {u"12345678.ABC", 0}, {u"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckBeforeVersion6(c.name), c.result);
}

TEST(SaveTypesTest, ExtensionsAndBackupNames) {
    EXPECT_EQ(FileExtension(u"report.qkd"), u"qkd");
    // A trailing period gives "." and not an empty string, which keeps "memo." distinct from
    // "memo".
    EXPECT_EQ(FileExtension(u"memo."), u".");
    EXPECT_EQ(FileExtension(u"memo"), u"");
    EXPECT_EQ(FileExtension(u"dir.d/memo"), u"d/memo");  // folder separators do not stop the search
    EXPECT_TRUE(IsBackupFileName(u"report.$kd"));
    EXPECT_TRUE(IsBackupFileName(u"report.BAK"));
    EXPECT_TRUE(IsBackupFileName(u"report.bak"));
    EXPECT_FALSE(IsBackupFileName(u"report.qkd"));
    // Only a whole extension counts, so the bare name bak and the longer bakx are both refused.
    EXPECT_FALSE(IsBackupFileName(u"bak"));
    EXPECT_FALSE(IsBackupFileName(u"report.bakx"));
}

}  // namespace
}  // namespace klib::test

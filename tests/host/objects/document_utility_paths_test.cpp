// The document utility's completion of typed paths: the target path from a base folder, a path
// assembled from its parts, the test of a path's characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "host/objects/document_utility_object.h"
#include "tests/support/dispatch_calls.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Calls one member of a fresh utility object by name and gives its result as text. Nothing carries
// over from one call to the next, and a truth value comes back as the words "True" or "False",
// which the character test compares against.
std::u16string Answer(const char16_t* member, std::vector<CMacroArgSpec> specs) {
    const auto utility = kelto::AdoptDispatch(new CDocumentUtilityObject());
    CMacroValue result;
    vlk::testing::Invoke(*utility, member, kelto::invoke_flag::kMethod, std::move(specs), result);
    kelto::CMacroString text;
    result.ToString(text);
    return std::u16string(text.View());
}

std::u16string Target(const char16_t* text, const char16_t* base) {
    return Answer(u"GETTARGETPATH", {CMacroArgSpec().SetWide(text), CMacroArgSpec().SetWide(base)});
}

TEST(DocumentUtilityPathsTest, ATypedTextIsResolvedInsideItsBaseFolder) {
    EXPECT_EQ(Target(u"report.qkd", u"/home/u/docs"), u"/home/u/docs/report.qkd");
    // The backslash counts as a separator and comes out as "/", and the slash that already ends
    // the base is not doubled.
    EXPECT_EQ(Target(u"sub\\report.qkd", u"/home/u/docs/"), u"/home/u/docs/sub/report.qkd");
    // "." drops out and ".." cancels the "a" before it, so only "b.qkd" is joined to "/d".
    EXPECT_EQ(Target(u"./a/../b.qkd", u"/d"), u"/d/b.qkd");
    // With nothing typed the answer is the base folder itself, ended with a slash.
    EXPECT_EQ(Target(u"", u"/d"), u"/d/");
    EXPECT_EQ(Target(u"/etc/other.qkd", u"/d"), u"/etc/other.qkd");  // a path of its own
    // A relative text may not climb out of its base.
    EXPECT_EQ(Target(u"../secret.qkd", u"/d"), u"");
    // The first ".." cancels "a" and the second would step above "/d". The climb shows only when
    // the whole text is followed, not from how it begins.
    EXPECT_EQ(Target(u"a/../../secret.qkd", u"/d"), u"");
}

TEST(DocumentUtilityPathsTest, PartsAssembleWithTheGivenExtension) {
    const auto assembled = [](const char16_t* file, const char16_t* extension) {
        CMacroValue parts;
        parts.MakeArray();
        const auto put = [&](const char16_t* key, const char16_t* text) {
            kelto::CMacroString holder;
            holder.AssignWide(text);
            parts.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(key)}).SetString(holder);
        };
        put(u"DRIVE", u"");
        put(u"DIRECTORY", u"/d/");
        put(u"FILE", file);
        // A null extension leaves the EXT key out of the array altogether, which is a different
        // case from an empty text under that key.
        if (extension) put(u"EXT", extension);
        return Answer(u"ASSEMBLEPATH", {CMacroArgSpec().SetArray(parts.GetArray())});
    };
    // The given extension replaces ".txt".
    EXPECT_EQ(assembled(u"chart.txt", u"qkd"), u"/d/chart.qkd");
    // An extension given with its own dot does not get a second one.
    EXPECT_EQ(assembled(u"chart", u".qkd"), u"/d/chart.qkd");
    // The dot that begins ".profile" starts a name, not an extension, so nothing is cut before
    // ".qkd" is added.
    EXPECT_EQ(assembled(u".profile", u"qkd"), u"/d/.profile.qkd");
    EXPECT_EQ(assembled(u"chart.txt", nullptr), u"/d/chart.txt");
    // An argument that is no array gives an empty text instead of an error.
    EXPECT_EQ(Answer(u"ASSEMBLEPATH", {CMacroArgSpec().SetLong(3)}), u"");
}

TEST(DocumentUtilityPathsTest, CharactersAPathMayHold) {
    struct Case {
        std::u16string path;
        bool sound;
    };
    // The colon passes as the second character of "C:\\d\\chart.qkd" but not inside "a:b". The
    // last two entries fix the length limit: 259 characters pass and 260 do not.
    const std::vector<Case> cases = {{u"/d/chart.qkd", true}, {u"C:\\d\\chart.qkd", true}, {u"", false},
                                     {u"/d/a?.qkd", false},   {u"/d/a|b", false},          {u"/d/a:b", false},
                                     {u"/d/\x0001", false},   {std::u16string(260, u'a'), false},
                                     {std::u16string(259, u'a'), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(u"CHECKPATHCHARACTER", {CMacroArgSpec().SetWide(c.path.c_str())}), c.sound ? u"True" : u"False")
            << c.path.size();
    }
}

}  // namespace
}  // namespace khost::test

// The save types the save dialog offers and the rules that tie them to extensions.
#include <gtest/gtest.h>

#include <string>

#include "library/file/save_type_list.h"

namespace klib::test {
namespace {

// The document utility's save styles as a typical installation lists them.
SaveTypeList Installed() {
    // Eight styles go in and five come out in the same order: KeltoLink1, KeltoFootnote and
    // NoSuchType are dropped, so RTF moves from seventh place to list[3]. The last style has no
    // suffix, which the reform cases rely on.
    return MakeSaveTypeList({
        {u"文書", u"KeltoV8.0", u"qxw"},
        {u"ひな形", u"KeltoV8.0Template", u"qxt"},
        {u"テキスト", u"Text", u"txt"},
        {u"ﾘﾝｸ形式1", u"KeltoLink1", u"txt"},
        {u"脚注", u"KeltoFootnote", u"txt"},
        {u"未知の形式", u"NoSuchType", u"zzz"},
        {u"RTF", u"RTFV1.0", u"rtf"},
        {u"他社文書", u"MSWordV6.0", u""},
    });
}

TEST(SaveTypeListTest, TheLinkAndFootnoteFormatsAndUnknownTypesAreLeftOut) {
    const SaveTypeList list = Installed();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].code, 0);
    EXPECT_EQ(list[2].typeName, u"Text");
    EXPECT_EQ(list[3].code, 15);
    EXPECT_EQ(list[3].displayName, u"RTF");
    EXPECT_EQ(list[4].code, 20);
    EXPECT_EQ(IsSaveType(list, 15), 1);
    EXPECT_EQ(IsSaveType(list, 13), 0);  // the footnote format is never offered
    EXPECT_EQ(IsSaveType(list, 11), 0);
}

// Two failures are kept apart: -2 for an empty name, -1 for a name without an extension or with
// one that no listed type has. Case does not matter, so QXW finds the type with suffix qxw.
TEST(SaveTypeListTest, SaveTypeOfAnExtension) {
    const SaveTypeList list = Installed();
    EXPECT_EQ(SaveTypeByExtension(list, u""), -2);
    EXPECT_EQ(SaveTypeByExtension(list, u"memo"), -1);
    EXPECT_EQ(SaveTypeByExtension(list, u"report.QXW"), 0);
    EXPECT_EQ(SaveTypeByExtension(list, u"report.rtf"), 15);
    EXPECT_EQ(SaveTypeByExtension(list, u"report.log"), -1);
}

TEST(SaveTypeListTest, Reform) {
    const SaveTypeList list = Installed();
    struct Case {
        const char16_t* name;
        int32_t code;
        const char16_t* reformed;
    };
    // A suffix belonging to another listed type is replaced, so report.rtf becomes report.qxw for
    // code 0. An unknown one is kept: code 10 leaves memo.log alone, while code 0 appends and
    // makes a.b.qxw. The added suffix follows the name's case, in capitals only when the name is
    // all capitals: REPORT.QXW, but Report.qxw.
    const Case cases[] = {
        {u"memo", 10, u"memo.txt"},
        {u"memo.", 10, u"memo."},
        {u"memo.log", 10, u"memo.log"},
        {u"memo.qxw", 10, u"memo.txt"},
        {u"memo.txt", 16, u"memo.txt"},
        {u"REPORT", 0, u"REPORT.QXW"},
        {u"Report", 0, u"Report.qxw"},
        {u"a.b", 0, u"a.b.qxw"},
        {u"report.rtf", 0, u"report.qxw"},
        {u"report.QXW", 0, u"report.QXW"},
        {u"report.qxw", 15, u"report.rtf"},
        {u"report", 20, u"report"},  // a save type without a suffix
        {u"report", 71, u"report"},  // no save type
        {u"", 0, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReformBySaveType(list, c.name, c.code, false), c.reformed);
    }
    // With the last argument true the name comes back unchanged, although code 0 would otherwise
    // add qxw.
    EXPECT_EQ(ReformBySaveType(list, u"folder", 0, true), u"folder");
}

}  // namespace
}  // namespace klib::test

// The open command's walk over the files of a load record: one open for a single file, each
// path of a multiple selection in turn with the load type restored, a stop at the first
// failure; and the HTML load type that one open takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/file/open_command.h"
#include "library/frame/macro_array_access.h"
#include "tests/library/file/record_building.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// What each open saw: the path and the load type of the record it was given.
struct Opened {
    std::u16string path;
    std::u16string loadType;
};

class OpenCommandTest : public ::testing::Test {
protected:
    void TearDown() override { (void)TakeHtmlLoadType(); }

    int32_t Open(const CMacroValue& record, std::vector<int32_t> results) {
        size_t next = 0;
        return OpenRecordFiles(
            record,
            [&](const CMacroValue& one) {
                opened.push_back({TextAt(one, 1), TextAt(one, 3)});
                return next < results.size() ? results[next++] : 0;
            },
            [&](CMacroValue& working, const std::u16string& path, const std::u16string& type) {
                if (type == u"Text" && path.ends_with(u".htm")) PutText(working, 3, u"Text");
            },
            [&] { ++between; });
    }

    std::vector<Opened> opened;
    int between = 0;
};

TEST_F(OpenCommandTest, ASingleFileOpensOnceAndLeavesTheHtmlLoadType) {
    CMacroValue record;
    record.MakeArray();
    PutText(record, 1, u"report.qkd");
    PutText(record, 3, u"Auto");
    SetHtmlLoadType(u"Text");
    EXPECT_EQ(Open(record, {7}), 7);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, u"report.qkd");
    EXPECT_EQ(between, 0);
    EXPECT_EQ(TakeHtmlLoadType(), u"Text");
}

TEST_F(OpenCommandTest, SeveralFilesStopAtTheFirstFailure) {
    CMacroValue files;
    files.MakeArray();
    PutText(files, 1, u"a.qkd");
    PutText(files, 2, u"b.qkd");
    PutText(files, 3, u"c.qkd");
    CMacroValue record;
    record.MakeArray();
    SetArrayItemByIndex(*record.GetArray(), 1, files);
    PutText(record, 3, u"Auto");

    EXPECT_EQ(Open(record, {0, 0x10307d0, 0}), 0x10307d0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].path, u"a.qkd");
    EXPECT_EQ(opened[1].path, u"b.qkd");
    EXPECT_EQ(between, 1);
    // The caller's record is left as it was: the walk works on a copy.
    EXPECT_EQ(TextAt(record, 3), u"Auto");
    EXPECT_EQ(record.GetArray()->Find(MacroArray::Key{1})->GetType(), kelto::macro_type::kArray);

    opened.clear();
    between = 0;
    EXPECT_EQ(Open(record, {}), 0);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(between, 3);
}

TEST_F(OpenCommandTest, AMultipleSelectionTakesTheHtmlLoadTypeFileByFile) {
    CMacroValue files;
    files.MakeArray();
    PutText(files, 1, u"page.htm");
    PutText(files, 2, u"memo.qkd");
    CMacroValue record;
    record.MakeArray();
    SetArrayItemByIndex(*record.GetArray(), 1, files);
    PutText(record, 3, u"Auto");
    SetHtmlLoadType(u"Text");

    EXPECT_EQ(Open(record, {}), 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].loadType, u"Text");
    EXPECT_EQ(opened[1].loadType, u"0");  // back to the first load type, as a number
    EXPECT_EQ(TakeHtmlLoadType(), u"");
}

TEST(HtmlLoadTypeTest, ReadTypes) {
    EXPECT_EQ(HtmlReadTypeOf(u""), -1);
    EXPECT_EQ(HtmlReadTypeOf(u"Text"), 2);
    EXPECT_EQ(HtmlReadTypeOf(u"HTML"), 1);
    EXPECT_EQ(HtmlReadTypeOf(u"text"), 1);
}

}  // namespace
}  // namespace klib::test

// The reads and searches the link tables use on fields (link data, parameter format, fields by
// kind, end marks), the plain text a range shows, and the host's consent before a deletion.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/textstore/text_field_access.h"
#include "control/core/shell/control_event_sink.h"
#include "item_test_text.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using namespace item_test;

constexpr uint32_t kWithParams = CTextFieldAccess::kHasParams;
constexpr uint32_t kShowsText = CTextFieldAccess::kShowsParamText;

class FieldPlainTextTest : public StoreTest {
protected:
    void Use(const std::u16string& text) {
        Fill(text);
        access.Init(&store, nullptr);
    }
    std::u16string Extract(int which, int32_t start, int32_t end, bool option, int32_t& stop) {
        std::u16string buffer(static_cast<size_t>(std::max(end - start, 0)) + 1, u'\0');
        int32_t n = 0;
        if (which == 0) n = access.ExtractPlainText(start, end, buffer.data(), option, stop);
        if (which == 1) n = access.ExtractPlainTextFlat(start, end, buffer.data(), option, stop);
        if (which == 2) n = access.ExtractPlainTextLines(start, end, buffer.data(), option, stop);
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }

    CTextFieldAccess access;
};

TEST_F(FieldPlainTextTest, LinkDataIsReadByKindFromTheFieldData) {
    const std::u16string tab = FieldItem(9, kWithParams, Units({1, 2, 3, 4, 5}));
    const std::u16string note = FieldItem(25, kWithParams, Joined(0x00070003));
    const std::u16string shortData = FieldItem(14, kWithParams);
    Use(tab + note + shortData + u"x");
    char16_t buffer[5] = {};
    EXPECT_EQ(access.GetFieldLinkData(0, 9, buffer), 1);
    EXPECT_EQ(std::u16string(buffer, 5), Units({1, 2, 3, 4, 5}));
    const int32_t notePos = static_cast<int32_t>(tab.size());
    char16_t one[2] = {0xAAAA, 0xAAAA};
    EXPECT_EQ(access.GetFieldLinkData(notePos, 25, one), 1);
    EXPECT_EQ(one[0], 3);
    EXPECT_EQ(one[1], 0xAAAA);  // one unit only
    // Another kind than the field's, a kind without link data, no data, no field.
    EXPECT_EQ(access.GetFieldLinkData(notePos, 10, one), 0);
    EXPECT_EQ(access.GetFieldLinkData(0, 40, one), 0);
    EXPECT_EQ(access.GetFieldLinkData(notePos + static_cast<int32_t>(note.size()), 14, one), 0);
    EXPECT_EQ(access.GetFieldLinkData(1, 9, one), 0);
}

TEST_F(FieldPlainTextTest, TheParameterFormatComesFromTheHeaderRecords) {
    Use(FieldItem(10, kWithParams) + Param(0, 1, u"1"));
    const int32_t param = access.SkipFieldHeader(0);
    CTextAttrRecord records[4];
    for (int32_t i = 0; i < 4; ++i) {
        records[i] = CTextAttrRecord::Blank();
        records[i].Font = static_cast<uint16_t>(10 + i);
    }
    records[0].StyleFormatId = 65500;
    records[0].CharSize = 353;
    records[0].CharHRatio = 50;
    records[0].CharVRatio = 200;
    ASSERT_EQ(store.SetCharAttrs(param, 4, records), 4);
    ParamFormat format;
    ASSERT_EQ(access.ReadParamFormat(param, format), 1);
    EXPECT_EQ(format.fonts[0], 10);
    EXPECT_EQ(format.fonts[3], 13);
    EXPECT_EQ(format.styleFormatId, 65500);
    EXPECT_EQ(format.charSize, 353);
    EXPECT_EQ(format.charHRatio, 50);
    EXPECT_EQ(format.charVRatio, 200);
    EXPECT_EQ(access.ReadParamFormat(0, format), 0);
}

// A forward search goes on behind a field of another kind, not inside it: units of the field's
// data that look like a correction mark are no field, and the mark behind the field is found.
TEST_F(FieldPlainTextTest, ForwardSearchesStepOverAFieldsData) {
    const std::u16string disguised = FieldItem(12, 0, FieldItem(65, 0));
    const std::u16string mark = FieldItem(66, kWithParams) + Param(0, 1, u"b");
    const int32_t markPos = 1 + static_cast<int32_t>(disguised.size()) + 1;
    const struct {
        std::u16string text;
        int32_t found;
    } cases[] = {
        {u"x" + disguised + u"y", -1},
        {u"x" + disguised + u"y" + mark + u"z", markPos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        store.Clear();
        Use(c.text);
        EXPECT_EQ(access.FindFieldOfKinds65To66(0, -1), c.found);
        int32_t pos = 0;
        EXPECT_EQ(access.FindFieldOfKind(pos, -1, 65), 0);
        pos = 0;
        EXPECT_EQ(access.FindFieldOfKind(pos, -1, 66), c.found < 0 ? 0 : 1);
        if (c.found >= 0) { EXPECT_EQ(pos, c.found); }
    }
}

TEST_F(FieldPlainTextTest, FieldsAreFoundByKindInBothDirections) {
    const std::u16string a = FieldItem(65, kWithParams) + Param(0, 1, FieldItem(12, kWithParams) + Param(0, 1, u"in"));
    const std::u16string b = FieldItem(66, kWithParams) + Param(0, 1, u"b");
    Use(u"x" + a + u"y" + b + u"z");
    const int32_t aPos = 1;
    const int32_t nested = aPos + 12 + 7;  // past the item of 65 and its parameter header
    const int32_t bPos = 1 + static_cast<int32_t>(a.size()) + 1;
    int32_t pos = 0;
    ASSERT_EQ(access.FindFieldOfKind(pos, -1, 12), 1);
    EXPECT_EQ(pos, nested);
    pos = 0;
    EXPECT_EQ(access.FindFieldOfKind(pos, nested - 1, 12), 0);
    pos = bPos + 3;
    ASSERT_EQ(access.FindFieldOfKindBackward(pos, 65), 1);
    EXPECT_EQ(pos, aPos);
    pos = bPos;
    EXPECT_EQ(access.FindFieldOfKindBackward(pos, 40), 0);
    pos = store.GetCount() + 5;
    EXPECT_EQ(access.FindFieldOfKindBackward(pos, 65), 0);

    EXPECT_EQ(access.FindFieldOfKinds65To66(0, -1), aPos);
    EXPECT_EQ(access.FindFieldOfKinds65To66(aPos + 1, -1), bPos);
    EXPECT_EQ(access.FindFieldOfKinds65To66(bPos + 1, -1), -1);
    EXPECT_EQ(access.FindFieldOfKinds65To66Backward(store.GetCount() - 2, 0), bPos);
    EXPECT_EQ(access.FindFieldOfKinds65To66Backward(bPos - 1, 0), aPos);
    EXPECT_EQ(access.FindFieldOfKinds65To66Backward(bPos - 1, aPos + 12), -1);

    // The first end mark after the nested field's text is the nested field's own.
    EXPECT_EQ(access.NextEndMark(0), nested + 12 + 7 + 2);
    EXPECT_EQ(access.NextEndMark(bPos + static_cast<int32_t>(b.size())), -1);
}

TEST_F(FieldPlainTextTest, EachFormRendersFieldsAndControlUnitsByItsTable) {
    // A tab field, a space field, a field showing its first parameter with a hidden second,
    // a hidden field, units 4, 6, 9, 10, 12 and 1, letters.
    const std::u16string text = u"a" + FieldItem(9, kWithParams) + Param(0, 1, u"T") + FieldItem(21, 0) +
                                FieldItem(20, kWithParams | kShowsText) + Param(0, 1, u"sh") + Param(1, 0, u"hid") +
                                FieldItem(20, kWithParams) + Param(0, 1, u"no") + Units({4, 6, 9, 10, 12, 1}) + u"b";
    Use(text);
    const int32_t end = static_cast<int32_t>(text.size());
    struct Case {
        const char* name;
        int which;
        bool option;
        std::u16string expected;
    };
    const Case cases[] = {
        {"search", 0, false, u"a\t sh     b"},
        {"flat", 1, false, u"a  sh  b"},
        {"flat raw", 1, true, u"a  sh" + Units({4, 9, 10, 12, 1}) + u"b"},
        {"lines", 2, false, u"a\t sh\t\n\n b"},
        {"lines raw", 2, true, u"a\t sh" + Units({4, 9, 10, 12, 1}) + u"b"},
    };
    for (const Case& c : cases) {
        int32_t stop = -1;
        EXPECT_EQ(Extract(c.which, 0, end, c.option, stop), c.expected) << c.name;
        EXPECT_EQ(stop, end) << c.name;
    }
    // With the stop option the search form ends at the first break and reports it.
    int32_t stop = -1;
    EXPECT_EQ(Extract(0, 0, end, true, stop), u"a\t sh  ");
    EXPECT_EQ(stop, end - 4);
    // The end is clamped to the text.
    EXPECT_EQ(Extract(1, end - 1, end + 100, false, stop), u"b");
}

// The host answers every question alike and notes what it was asked.
class AnsweringHost final : public IControlEventSink {
public:
    int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t) override {
        asked.push_back({messageCode, buttonSet});
        return answer;
    }
    std::vector<std::pair<uint32_t, int32_t>> asked;
    int32_t answer = 0;
};

TEST(FieldDeleteQuestionsTest, OnlyTheAnswerFivePermitsTheDeletion) {
    test::TestDocument document;
    AnsweringHost host;
    document.control.SetEventSink(&host);
    for (const int32_t answer : {5, 1, 0}) {
        host.answer = answer;
        EXPECT_EQ(CTextFieldAccess::AskDeleteFootnote(document.control), answer == 5 ? 1 : 0) << answer;
        EXPECT_EQ(CTextFieldAccess::AskDeleteKind25Field(document.control), answer == 5 ? 1 : 0) << answer;
    }
    ASSERT_EQ(host.asked.size(), 6u);
    EXPECT_EQ(host.asked[0], std::make_pair(0x01011BBCu, 1));
    EXPECT_EQ(host.asked[1], std::make_pair(0x0101235Au, 1));
    document.control.SetEventSink(nullptr);
}

}  // namespace
}  // namespace vlk

// Index entries over a span: the field that marks the word, the entry the page index keeps, the
// spans that are refused with nothing changed, and the cancel that keeps the word.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "control/fieldhandlers/index_entry_handler.h"
#include "control/links/page_index_manager.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

// Marks words of the body as index entries and compares two records of each: the field in the
// text, with its word, reading and five data units, and the entry held by the page index that the
// handler was given. A fresh handler is built for each operation, while the index and the body
// text are shared by the handlers of a test, so entry numbers continue from one handler to the
// next. Cancelling has to undo both records and leave the visible text alone.
constexpr int16_t kList = CPageIndexManager::kDocumentList;

class IndexEntryHandlerTest : public FieldTextFixture {
protected:
    // A parameter that is missing and one that is empty both come back as an empty string, since a
    // count of zero or less gives size 0.
    std::u16string ParamText(int32_t start, int32_t key) {
        CTextFieldAccess fields(Body(), nullptr);
        std::u16string text(100, u'\0');
        const int32_t n = fields.GetParamText(start, key, text.data(), 100, nullptr);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
    }
    std::array<char16_t, 5> DataAt(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        std::array<char16_t, 5> data{};
        EXPECT_EQ(fields.GetFieldData(start, data.data(), 5), 5);
        return data;
    }

    CPageIndexManager index_;
};

TEST_F(IndexEntryHandlerTest, AWordBecomesAnEntryAndASubEntryNamesItsMainEntry) {
    SetBodyText(u"漢字と表");
    CIndexEntryHandler main(EditRoot(), &index_);
    ASSERT_EQ(main.SetOverSpan(At(0), 2, u"かんじ", 0), 1);
    CTextFieldAccess fields(Body(), nullptr);
    EXPECT_EQ(fields.GetFieldKind(0), index_entry_field::kKind);
    uint32_t flags = 0;
    ASSERT_NE(fields.GetFieldFlags(0, flags), 0);
    EXPECT_EQ(flags, index_entry_field::kAttributes);
    EXPECT_EQ(ParamText(0, 0), u"漢字");
    EXPECT_EQ(ParamText(0, 1), u"かんじ");
    // Unit 3 is the parent: 0 for this main entry, 1 for the sub-entry made below.
    EXPECT_EQ(DataAt(0), (std::array<char16_t, 5>{1, 0, 1, 0, 0}));
    const PageIndexEntry* entry = index_.FindEntry(1, kList);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->word, u"漢字");
    EXPECT_EQ(entry->reading, u"かんじ");
    EXPECT_EQ(entry->level, 1);

    // "表" under entry 1: level 2 with its parent in the field's data.
    const auto sub = static_cast<int32_t>(BodyText().find(u'表'));
    CIndexEntryHandler under(EditRoot(), &index_);
    // The position is searched for because the first field's own units now stand in front of 表, so
    // its old index 3 no longer holds.
    ASSERT_EQ(under.SetOverSpan(At(sub), sub + 1, u"", 1), 1);
    EXPECT_EQ(DataAt(sub), (std::array<char16_t, 5>{2, 0, 2, 1, 0}));
    EXPECT_EQ(index_.FindEntry(2, kList)->parent, 1);
    EXPECT_EQ(ParamText(sub, 1), u"");
}

TEST_F(IndexEntryHandlerTest, AParentTheIndexDoesNotHoldMakesAMainEntry) {
    SetBodyText(u"表");
    CIndexEntryHandler handler(EditRoot(), &index_);
    // The index is empty, so 12 names no entry. The call still succeeds and falls back to level 1
    // with parent 0.
    ASSERT_EQ(handler.SetOverSpan(At(0), 1, u"", 12), 1);
    const PageIndexEntry* entry = index_.FindEntry(1, kList);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, 1);
    EXPECT_EQ(entry->parent, 0);
}

TEST_F(IndexEntryHandlerTest, RefusedSpansChangeNothing) {
    struct Case {
        std::u16string text;
        int32_t end;
        std::u16string reading;
        int32_t refusal;
    };
    // The word and the reading share a limit of 64 units, but a reading of 65 is refused without a
    // code, as is the empty span from 0 to 0.
    const Case cases[] = {
        {u"名、表", 3, u"", index_entry_field::kForbiddenCharacter},
        {u"名，表", 3, u"", index_entry_field::kForbiddenCharacter},
        {u"a,b", 3, u"", index_entry_field::kForbiddenCharacter},
        {std::u16string(65, u'字'), 65, u"", index_entry_field::kWordTooLong},
        {u"字", 1, std::u16string(65, u'じ'), 0},
        {u"字", 0, u"", 0},
    };
    for (const Case& c : cases) {
        SetBodyText(c.text);
        CIndexEntryHandler handler(EditRoot(), &index_);
        EXPECT_EQ(handler.SetOverSpan(At(0), c.end, c.reading, 0), 0);
        EXPECT_EQ(handler.GetRefusal(), c.refusal);
        EXPECT_EQ(BodyText(), c.text);
        // The index is not reset between cases, so an entry left by an earlier refusal would show
        // here too.
        EXPECT_EQ(index_.Count(kList), 0);
    }
    // Sixty-four characters are a word.
    SetBodyText(std::u16string(64, u'字'));
    CIndexEntryHandler longest(EditRoot(), &index_);
    EXPECT_EQ(longest.SetOverSpan(At(0), 64, std::u16string(64, u'じ'), 0), 1);
}

TEST_F(IndexEntryHandlerTest, CancelKeepsTheWordAndTakesTheEntryOutOfTheIndex) {
    SetBodyText(u"漢字と仮名");
    CIndexEntryHandler first(EditRoot(), &index_);
    // The later word is marked first so that positions 0 to 2 still fit the second call. 仮名
    // therefore gets number 1 and 漢字 number 2.
    ASSERT_EQ(first.SetOverSpan(At(3), 5, u"かな", 0), 1);
    CIndexEntryHandler second(EditRoot(), &index_);
    ASSERT_EQ(second.SetOverSpan(At(0), 2, u"かんじ", 0), 1);
    ASSERT_EQ(index_.Count(kList), 2);

    // From inside the word of the first entry ("漢字"), a span of one position.
    CIndexEntryHandler cancel(EditRoot(), &index_);
    const auto inWord = static_cast<int32_t>(BodyText().find(u'字'));
    ASSERT_EQ(cancel.CancelInSpan(At(inWord), inWord), 1);
    EXPECT_EQ(index_.Count(kList), 1);
    EXPECT_EQ(index_.FindEntry(2, kList), nullptr);
    // The remaining entry keeps its number; nothing is renumbered.
    EXPECT_NE(index_.FindEntry(1, kList), nullptr);
    EXPECT_EQ(ShownText(), u"漢字と仮名");

    CIndexEntryHandler none(EditRoot(), &index_);
    EXPECT_EQ(none.CancelInSpan(At(0), 1), 0);
}

}  // namespace
}  // namespace vlk::testing

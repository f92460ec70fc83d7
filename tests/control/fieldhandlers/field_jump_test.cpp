// The jumps from a reference object to its target, found by the link entry that both name:
// footnote marks and notes, numberings and their references, page references and their marks.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fields/field_handler.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kMark = 14;
constexpr uint16_t kNote = 15;
// A footnote field of one link unit and the result "1" takes 26 units.
constexpr int32_t kFootnoteUnits = 26;

class FieldJumpTest : public FieldTextFixture {
protected:
    // "a" [mark of link 3] "b" [mark of link 5] "cd" [note of link 5]: the fields' starts.
    static constexpr int32_t kFirstMark = 1;
    static constexpr int32_t kSecondMark = kFirstMark + kFootnoteUnits + 1;
    static constexpr int32_t kNoteStart = kSecondMark + kFootnoteUnits + 2;

    void SetUp() override {
        FieldTextFixture::SetUp();
        SetBodyText(u"abcd");
        ASSERT_EQ(AddField(kFirstMark, kMark, u"1", 0, {3}), kFootnoteUnits);
        ASSERT_EQ(AddField(kSecondMark, kMark, u"1", 0, {5}), kFootnoteUnits);
        ASSERT_EQ(AddField(kNoteStart, kNote, u"1", 0, {5}), kFootnoteUnits);
    }

    int32_t JumpFrom(int32_t pos) {
        CFieldHandler handler(&EditRoot());
        return handler.Jump(At(pos));
    }
    int32_t CaretIndex() { return EditRoot().GetCaret().GetCharIndex(); }
};

// From the note's start, its result, or right behind it, where the caret stands; the caret
// stands at an in-text item right behind it.
TEST_F(FieldJumpTest, ANoteGoesToTheMarkThatNamesItsLink) {
    const int32_t froms[] = {kNoteStart, ResultOf(kNoteStart, 1), ResultOf(kNoteStart, 1) + 1,
                             kNoteStart + kFootnoteUnits};
    for (const int32_t from : froms) {
        ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndex(0, 0, 1), 1);
        EXPECT_EQ(JumpFrom(from), 1) << from;
        EXPECT_EQ(CaretIndex(), kSecondMark + kFootnoteUnits) << from;
    }
}

TEST_F(FieldJumpTest, NothingElseJumpsAndTheCaretStays) {
    const int32_t memo = kNoteStart + kFootnoteUnits;
    ASSERT_GT(AddField(memo, 70, u"m", 0), 0);
    ASSERT_EQ(AddField(0, kNote, u"1", 0, {9}), kFootnoteUnits);  // a note whose mark is gone
    struct Case {
        int32_t pos;
        const char* what;
    };
    const Case cases[] = {
        {0, "a note without its mark"},
        {kFootnoteUnits + kFirstMark, "a mark whose note text does not exist"},
        {kFootnoteUnits, "plain text"},
        {kFootnoteUnits + memo, "a memo field"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndex(kFootnoteUnits, 0, 1), 1);
        EXPECT_EQ(JumpFrom(c.pos), 0) << c.what;
        EXPECT_EQ(CaretIndex(), kFootnoteUnits) << c.what;
        EXPECT_EQ(EditRoot().GetCaret().GetPosition().TextId, CTextPos::kBodyText) << c.what;
    }
}

TEST_F(FieldJumpTest, AFootnoteWithoutALinkEntryGoesToTheBodyText) {
    ASSERT_EQ(AddField(0, kMark, u"1", 0, {0xFFFF}), kFootnoteUnits);
    EXPECT_EQ(JumpFrom(0), 1);
    EXPECT_EQ(EditRoot().GetCaret().GetPosition().TextId, CTextPos::kBodyText);
}

// "a" [numbering] "b" [page-reference mark] "c" [reference to the numbering] "d" [page
// reference to the mark] "e": each field of one link unit and a result of one unit.
class LinkJumpTest : public FieldTextFixture {
protected:
    static constexpr int32_t kNumbering = 1;
    static constexpr int32_t kPageMark = kNumbering + kFootnoteUnits + 1;
    static constexpr int32_t kReference = kPageMark + kFootnoteUnits + 1;
    static constexpr int32_t kPageReference = kReference + kFootnoteUnits + 1;
    static constexpr int32_t kTextEnd = kPageReference + kFootnoteUnits + 1;

    void SetUp() override {
        FieldTextFixture::SetUp();
        CDocumentModel& model = *GetDocumentModel(Control());
        CNumberingSettings& numbering = *model.GetNumberingSettings(0);
        CPageRefManager& pages = *model.GetPageReferSettings(0);
        numberingId_ = numbering.AllocLinkId();
        ASSERT_EQ(numbering.CreateLink(0, -1, numberingId_), 1);
        const int16_t reference = numbering.AllocReferenceId();
        ASSERT_EQ(numbering.CreateReference(reference, numberingId_), 1);
        pageId_ = pages.NewLinkId();
        ASSERT_GE(pageId_, 0);
        ASSERT_GT(pages.AddLink(pageId_, 0), 0);
        SetBodyText(u"abcde");
        ASSERT_EQ(AddField(kNumbering, CNumberingSettings::kNumberingKind, u"1", 0, {Unit(numberingId_)}), kFootnoteUnits);
        ASSERT_EQ(AddField(kPageMark, CPageRefManager::kAnchorKind, u" ", 0, {Unit(pageId_)}), kFootnoteUnits);
        ASSERT_EQ(AddField(kReference, CNumberingSettings::kReferenceKind, u"1", 0, {Unit(reference)}), kFootnoteUnits);
        ASSERT_EQ(AddField(kPageReference, CPageRefManager::kReferenceKind, u"1", 0, {Unit(pageId_)}), kFootnoteUnits);
    }

    static char16_t Unit(int16_t id) { return static_cast<char16_t>(id); }
    int32_t JumpFrom(int32_t pos) {
        EXPECT_EQ(EditRoot().GetCaret().MoveToCharIndex(kTextEnd, 0, 1), 1);
        CFieldHandler handler(&EditRoot());
        return handler.Jump(At(pos));
    }
    int32_t CaretIndex() { return EditRoot().GetCaret().GetCharIndex(); }

    int16_t numberingId_ = -1;
    int16_t pageId_ = -1;
};

// Keeps what the macro recorder is told.
struct MacroLog : IControlEventSink {
    void MacroRecord(int32_t function, std::span<const int32_t> values) override {
        records.emplace_back(function, std::vector<int32_t>(values.begin(), values.end()));
    }
    std::vector<std::pair<int32_t, std::vector<int32_t>>> records;
};

// From each object's start or its result: a numbering goes to the reference that points at it
// and back, a page reference to its mark; the caret stands at the target's start, and the
// recorder hears the jump.
TEST_F(LinkJumpTest, EachReferenceObjectGoesToItsPartner) {
    struct Case {
        int32_t from;
        int32_t to;
        int32_t function;
        std::vector<int32_t> values;
        const char* what;
    };
    const Case cases[] = {
        {kNumbering, kReference, 1332, {2}, "numbering"},
        {ResultOf(kNumbering, 1), kReference, 1332, {2}, "numbering's result"},
        {kReference, kNumbering, 1332, {1}, "numbering reference"},
        {ResultOf(kReference, 1), kNumbering, 1332, {1}, "reference's result"},
        {kPageReference, kPageMark, 1333, {}, "page reference"},
        {ResultOf(kPageReference, 1), kPageMark, 1333, {}, "page reference's result"},
    };
    MacroLog log;
    Control().SetEventSink(&log);
    Control().SetMacroRecording(true);
    for (const Case& c : cases) {
        log.records.clear();
        EXPECT_EQ(JumpFrom(c.from), 1) << c.what;
        EXPECT_EQ(CaretIndex(), c.to) << c.what;
        ASSERT_EQ(log.records.size(), 1u) << c.what;
        EXPECT_EQ(log.records[0].first, c.function) << c.what;
        EXPECT_EQ(log.records[0].second, c.values) << c.what;
    }
    log.records.clear();
    EXPECT_EQ(JumpFrom(kPageMark), 0);
    EXPECT_TRUE(log.records.empty()) << "a jump that does not happen is not recorded";
    Control().SetMacroRecording(false);
    Control().SetEventSink(nullptr);
}

// A page-reference mark is no reference object; a numbering nobody refers to, a reference or a
// page reference whose target went, has nowhere to go: the caret stays.
TEST_F(LinkJumpTest, AnObjectWithoutItsTargetStaysWhereItIs) {
    EXPECT_EQ(JumpFrom(kPageMark), 0);
    EXPECT_EQ(CaretIndex(), kTextEnd);

    CNumberingSettings& numbering = *GetDocumentModel(Control())->GetNumberingSettings(0);
    NumberingLink link;
    ASSERT_EQ(numbering.ReadLink(numberingId_, link), 1);
    link.reference = -1;
    ASSERT_EQ(numbering.WriteLink(numberingId_, link), 1);
    EXPECT_EQ(JumpFrom(kNumbering), 0);
    EXPECT_EQ(CaretIndex(), kTextEnd);

    // Behind the text, a reference to a numbering without its field and a page reference to a
    // mark that is not there.
    const int16_t unplaced = numbering.AllocLinkId();
    ASSERT_EQ(numbering.CreateLink(0, -1, unplaced), 1);
    const int16_t reference = numbering.AllocReferenceId();
    ASSERT_EQ(numbering.CreateReference(reference, unplaced), 1);
    const int32_t orphanReference = kTextEnd;
    const int32_t orphanPageReference = kTextEnd + kFootnoteUnits;
    ASSERT_EQ(AddField(orphanReference, CNumberingSettings::kReferenceKind, u"1", 0, {Unit(reference)}), kFootnoteUnits);
    ASSERT_EQ(AddField(orphanPageReference, CPageRefManager::kReferenceKind, u"1", 0, {Unit(pageId_ + 1)}),
              kFootnoteUnits);
    for (const int32_t from : {orphanReference, orphanPageReference}) {
        EXPECT_EQ(JumpFrom(from), 0) << from;
        EXPECT_EQ(CaretIndex(), kTextEnd) << from;
    }
}

}  // namespace
}  // namespace vlk::testing

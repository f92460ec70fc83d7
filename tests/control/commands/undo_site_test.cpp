// The undo journal's site of a control with its view parts: a replay lays the text out again,
// puts the caret back where its step began and leaves the layout as it was before the step.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/formats/char_style.h"
#include "control/commands/undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_journal.h"
#include "control/editing/range_unit.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"
#include "tests/control/automation/edit/mode_object_fixture.h"
#include "tests/control/commands/command_fixture.h"
#include "tests/control/editing/layout_shape.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::testing {
namespace {

// An IEdit method with one argument as a host calls it: one undo step.
void CallIEdit(CEditPublic& root, const char16_t* name, const kelto::CMacroArgSpec& argument) {
    const kelto::CMacroArgSpec* arguments[] = {&argument};
    kelto::CMacroArgs frame(1);
    frame.SetFromSpecs(arguments);
    kelto::CMacroValue result;
    kelto::CDispatchPart& part = root.DispatchPart();
    part.InvokeByDispid(part.GetDispidOfName(name), name, 1, frame, result);
    EXPECT_EQ(result.ToLong(), 0);
}

void InsertThroughIEdit(CEditPublic& root, const char16_t* text) {
    CallIEdit(root, u"Insert", kelto::CMacroArgSpec().SetWide(text));
}

// Where the caret stands and how the body is laid out.
struct Snapshot {
    std::u16string text;
    int32_t lines = 0;
    int32_t caretIndex = 0;
    int32_t caretLine = 0;
    int32_t caretItem = 0;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "{lines " << s.lines << ", caret " << s.caretIndex << " at line " << s.caretLine << " item "
         << s.caretItem << ", " << s.text.size() << " units}";
}

class UndoSiteTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        auto site = std::make_unique<CUndoSite>(Control());
        site_ = site.get();
        Control().InstallUndoSite(std::move(site));
        journal_ = Control().GetUndoJournal();
        ASSERT_NE(journal_, nullptr);
    }
    Snapshot Take() {
        Snapshot s;
        s.text.resize(static_cast<size_t>(Body()->GetCount() - 1));
        static_cast<void>(Body()->GetChars(0, static_cast<int32_t>(s.text.size()), s.text.data()));
        s.lines = BodyArea()->Table().LineCount();
        const CTextPos& position = Caret().GetPosition();
        s.caretIndex = Caret().GetCharIndex();
        s.caretLine = position.Line;
        s.caretItem = position.Item;
        return s;
    }
    // The line and item the caret reaches at the end of the text.
    std::pair<int32_t, int32_t> EndPlace() {
        EXPECT_EQ(Caret().MoveToCharIndex(Body()->GetCount() - 1, 2, 0), 1);
        return CaretPlace();
    }

    CUndoSite* site_ = nullptr;
    CUndoJournal* journal_ = nullptr;
};

TEST_F(UndoSiteTest, UndoAndRedoPutTextLayoutAndCaretBack) {
    struct Case {
        const char* name;
        std::function<void(CEditPublic&)> edit;
    };
    const Case cases[] = {
        {"IEdit insert with a break", [](CEditPublic& root) { InsertThroughIEdit(root, u"bb\nbbbbbbbbbbbb"); }},
        {"typed text", [](CEditPublic& root) { EXPECT_EQ(root.TypeText(std::u16string_view(u"xyz"), true), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(kThreeLines);
        journal_->Clear();
        ASSERT_EQ(Caret().MoveToCharIndex(14, 2, 0), 1) << "the end of the second paragraph";
        const Snapshot before = Take();
        const std::pair<int32_t, int32_t> endBefore = EndPlace();
        ASSERT_EQ(Caret().MoveToCharIndex(14, 2, 0), 1);

        c.edit(EditRoot());
        const Snapshot after = Take();
        ASSERT_NE(after.text, before.text);

        ASSERT_EQ(journal_->Undo(), 1);
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(EndPlace(), endBefore) << "the text is laid out as it was";

        ASSERT_EQ(journal_->Redo(), 1);
        EXPECT_EQ(Take(), after) << "the caret goes back where it stood when undo began";
    }
}

TEST_F(UndoSiteTest, UndoAndRedoOfTextLayOutOnlyTheirPapersToTheLayoutFromScratch) {
    // Each edit is one step in a text of many pages; its undo and its redo build the lines of
    // the step's paper that it changed and what they reach (far fewer than a page holds), and
    // leave the layout from scratch of the text they leave. When the pages after the paper
    // end elsewhere they are laid out again as they are asked for: the caret placed at the
    // start of the next page asks for that page.
    constexpr int64_t kFewLines = 12;
    constexpr int64_t kFewLinesAndAPage = kFewLines + 45;
    struct Case {
        const char* name;
        int32_t page, line, column;
        std::function<void(CEditPublic&)> edit;
        int64_t mostLinesBuilt;
    };
    const auto key = [](CEditPublic& root) { EXPECT_EQ(root.TypeText(std::u16string_view(u"字"), true), 1); };
    const auto insert = [](const char16_t* text) { return [text](CEditPublic& root) { InsertThroughIEdit(root, text); }; };
    const auto backspace = [](CEditPublic& root) {
        EXPECT_EQ(root.GetEditCursor().BackspaceAtCaret(root.GetCaret(), 1), 1);
    };
    // Units changed in one line by one step are laid out again once, not once for each unit.
    const auto backspaceFive = [](CEditPublic& root) { CallIEdit(root, u"BackSpace", kelto::CMacroArgSpec().SetLong(5)); };
    const Case cases[] = {
        {"a key in the middle of a page", 3, 5, 4, key, kFewLines},
        {"a key on a page's last line", 4, -1, 3, key, kFewLines},
        {"lines moved on to the next page", 5, 6, 2, insert(u"行を次のページへ送るほど長い文字列をここに挿入する。行を送る。"),
         kFewLines},
        {"a paragraph break", 5, 2, 6, insert(u"\n"), kFewLines},
        {"two paragraphs joined in a page", 6, 9, 0, backspace, kFewLines},
        {"two paragraphs joined at a page's start", 6, 0, 0, backspace, kFewLinesAndAPage},
        {"five characters taken back by one BackSpace", 3, 5, 8, backspaceFive, kFewLines},
    };
    SetBodyText(ParagraphsOfManyLengths(120));
    ASSERT_GE(Manager().GetPageCount(), 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal_->Clear();
        ASSERT_EQ(Caret().MoveToCharIndex(PositionOnPage(Manager(), c.page, c.line, c.column), 2, 0), 1);
        const Snapshot before = Take();
        c.edit(EditRoot());
        const Snapshot after = Take();
        ASSERT_NE(after.text, before.text);

        Manager().ResetFlowCounters();
        ASSERT_EQ(journal_->Undo(), 1);
        EXPECT_LE(Manager().GetFlowCounters().LinesBuilt, c.mostLinesBuilt);
        EXPECT_EQ(Take(), before);
        ExpectLayoutFromScratch(Manager(), "undone");

        Manager().ResetFlowCounters();
        ASSERT_EQ(journal_->Redo(), 1);
        EXPECT_LE(Manager().GetFlowCounters().LinesBuilt, c.mostLinesBuilt);
        EXPECT_EQ(Take().text, after.text);
        ExpectLayoutFromScratch(Manager(), "redone");
    }
}

TEST_F(UndoSiteTest, UndoAndRedoOfAttributesOverPagesLayOutTheirFirstPaperToTheLayoutFromScratch) {
    // A size or bold set over several pages comes back as overwrites of its records: the undo
    // and the redo build the lines of the range's first paper at once (the later papers are
    // laid out as they are asked for) and leave the layout from scratch of the text.
    constexpr int64_t kAPaper = 60;
    struct Case {
        const char* label;
        const char16_t* name;
        kelto::CMacroArgSpec value;
    };
    const Case cases[] = {{"size", u"CharSize", test::Double(14)}, {"bold", u"Bold", test::Long(1)}};
    SetBodyText(ParagraphsOfManyLengths(120));
    ASSERT_GE(Manager().GetPageCount(), 8);
    const int32_t first = PositionOnPage(Manager(), 2, 3, 4);
    const int32_t end = PositionOnPage(Manager(), 6, 0, 0);
    CRangeUnit range;
    CTextPos anchor;
    anchor.CharIndex = anchor.Item = first;
    CTextPos extent;
    extent.CharIndex = extent.Item = end;
    range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
    const plat::ComPtr<kelto::CDispatchPart> style = kelto::AdoptDispatch(new CCharStyle(Control(), range, nullptr));
    const auto recordAt = [this](int32_t index) {
        CTextAttrRecord record{};
        EXPECT_TRUE(Body()->GetCharAttr(index, record));
        return record;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        journal_->Clear();
        ASSERT_EQ(Caret().MoveToCharIndex(first, 2, 0), 1);
        const CTextAttrRecord before = recordAt(end - 1);
        const CTextAttrRecord outside = recordAt(first - 1);
        const auto frame = test::MakeFrame({c.value});
        kelto::CMacroValue result;
        style->InvokeByDispid(style->GetDispidOfName(c.name), c.name, 4, *frame, result);
        const CTextAttrRecord after = recordAt(end - 1);
        ASSERT_NE(after, before);
        ASSERT_EQ(recordAt(first - 1), outside) << "the character before the range keeps its attributes";

        Manager().ResetFlowCounters();
        ASSERT_EQ(journal_->Undo(), 1);
        EXPECT_LE(Manager().GetFlowCounters().LinesBuilt, kAPaper);
        EXPECT_EQ(recordAt(end - 1), before);
        ExpectLayoutFromScratch(Manager(), "undone");

        Manager().ResetFlowCounters();
        ASSERT_EQ(journal_->Redo(), 1);
        EXPECT_LE(Manager().GetFlowCounters().LinesBuilt, kAPaper);
        EXPECT_EQ(recordAt(end - 1), after);
        ExpectLayoutFromScratch(Manager(), "redone");
    }
}

// Where the caret stands on its page.
struct CaretStand {
    int32_t page = 0;
    int32_t line = 0;
    int32_t item = 0;
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const CaretStand&, const CaretStand&) = default;
};

void PrintTo(const CaretStand& s, std::ostream* out) {
    *out << "{page " << s.page << ", line " << s.line << " item " << s.item << ", at " << s.x << "," << s.y << "}";
}

CaretStand StandOf(const CEditCaret& caret) {
    const CTextPos& position = caret.GetPosition();
    return {position.Page, position.Line, position.Item, caret.GetPoint().X, caret.GetPoint().Y};
}

TEST_F(UndoSiteTest, AnAttributeChangeAndItsUndoPlaceACaretOnALaterPageWhenItIsRead) {
    // A larger size over pages 2-6 moves the lines of every later page. With the caret on page
    // 10, the change and its undo still build only the lines of the range's first paper: the
    // caret is placed when it is next read, where a caret placed after a layout from scratch
    // stands.
    static constexpr int64_t kAPaper = 60;
    SetBodyText(ParagraphsOfManyLengths(240));
    ASSERT_GE(Manager().GetPageCount(), 12);
    const int32_t first = PositionOnPage(Manager(), 2, 3, 4);
    const int32_t end = PositionOnPage(Manager(), 6, 0, 0);
    const int32_t caretAt = PositionOnPage(Manager(), 10, 2, 1);
    CRangeUnit range;
    CTextPos anchor;
    anchor.CharIndex = anchor.Item = first;
    CTextPos extent;
    extent.CharIndex = extent.Item = end;
    range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
    const plat::ComPtr<kelto::CDispatchPart> style = kelto::AdoptDispatch(new CCharStyle(Control(), range, nullptr));
    const auto freshStand = [this, caretAt] {
        EXPECT_EQ(Manager().ResetLayout(0), 1);
        EXPECT_EQ(Manager().LayoutAll(), 1);
        EXPECT_EQ(Caret().MoveToCharIndex(caretAt, 2, 0), 1);
        return StandOf(Caret());
    };
    journal_->Clear();
    ASSERT_EQ(Caret().MoveToCharIndex(caretAt, 2, 0), 1);
    const CaretStand before = StandOf(Caret());
    ASSERT_EQ(before.page, 10);

    const auto expectOnlyTheFirstPaperBuilt = [this](const std::function<void()>& step, const char* what) {
        Manager().ResetFlowCounters();
        step();
        EXPECT_LE(Manager().GetFlowCounters().LinesBuilt, kAPaper) << what;
        EXPECT_TRUE(EditRoot().GetCaretAsPlaced().IsPlacementDeferred()) << what;
    };
    expectOnlyTheFirstPaperBuilt(
        [&] {
            const auto frame = test::MakeFrame({test::Double(20)});
            kelto::CMacroValue result;
            style->InvokeByDispid(style->GetDispidOfName(u"CharSize"), u"CharSize", 4, *frame, result);
        },
        "set");
    expectOnlyTheFirstPaperBuilt([this] { ASSERT_EQ(journal_->Undo(), 1); }, "undone");
    expectOnlyTheFirstPaperBuilt([this] { ASSERT_EQ(journal_->Redo(), 1); }, "redone");
    const CaretStand changed = StandOf(Caret());
    EXPECT_FALSE(EditRoot().GetCaretAsPlaced().IsPlacementDeferred()) << "read, the caret is placed";
    EXPECT_EQ(Caret().GetCharIndex(), caretAt);
    EXPECT_GT(changed.page, before.page) << "the larger lines pushed the caret's line on";
    EXPECT_EQ(changed, freshStand()) << "set";

    // A caret placed since the change is placed again at once by the undo.
    ASSERT_EQ(journal_->Undo(), 1);
    EXPECT_FALSE(EditRoot().GetCaretAsPlaced().IsPlacementDeferred());
    EXPECT_EQ(StandOf(Caret()), before);
    EXPECT_EQ(before, freshStand()) << "undone";
}

TEST_F(UndoSiteTest, UndoOfADeletionPutsTheCaretWhereTheDeletionBegan) {
    // The deletions step the caret over the span before they remove it.
    struct Case {
        const char* name;
        int32_t at;
        int (CEditParaCursor::*edit)(CEditCaret&, int32_t);
    };
    for (const Case& c : {Case{"Delete", 2, &CEditParaCursor::DeleteAtCaret},
                          Case{"BackSpace", 10, &CEditParaCursor::BackspaceAtCaret}}) {
        SCOPED_TRACE(c.name);
        SetBodyText(kThreeLines);
        journal_->Clear();
        ASSERT_EQ(Caret().MoveToCharIndex(c.at, 2, 0), 1);
        const Snapshot before = Take();
        ASSERT_EQ((EditRoot().GetEditCursor().*c.edit)(Caret(), 1), 1);
        ASSERT_NE(Take().text, before.text);

        ASSERT_EQ(journal_->Undo(), 1);
        EXPECT_EQ(Take(), before);
    }
}

TEST_F(UndoSiteTest, UndoListsTheRangesItsStepBeganWith) {
    SetBodyText(kThreeLines);
    journal_->Clear();
    CEditRange& list = EditRoot().GetRanges();
    ASSERT_EQ(list.AddSpan(0, 2, 5, CRangeUnit::kTypeCharacters), 1);
    const Snapshot before = Take();
    CRangeCommandRecord record;
    ASSERT_EQ(EditRoot().RangeCommands().RunListCommand(EditRoot(), range_command::kClearText, &record), 1);
    const std::u16string cleared = Take().text;
    ASSERT_NE(cleared, before.text);
    // Another selection stands when the undo begins.
    static_cast<void>(Caret().CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent));
    ASSERT_EQ(list.AddSpan(0, 11, 13, CRangeUnit::kTypeCharacters), 1);

    ASSERT_EQ(journal_->Undo(), 1);
    EXPECT_EQ(Take().text, before.text);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->GetStartPos().CharIndex, 2);
    EXPECT_EQ(list.GetItem(0)->GetEndPos().CharIndex, 5);

    // The redo gives back the selection that stood when the undo began.
    ASSERT_EQ(journal_->Redo(), 1);
    EXPECT_EQ(Take().text, cleared);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->GetStartPos().CharIndex, 11);
    EXPECT_EQ(list.GetItem(0)->GetEndPos().CharIndex, 13);
}

TEST(RangeJournalRecordTest, RecordsThatCannotNameARangeAreRefused) {
    CRangeJournalRecord written;
    written.textId = 3;
    written.type = CRangeUnit::kTypeWords;
    written.flags = CRangeJournalRecord::kRangeModeFlag;
    written.start = 4;
    written.end = 9;
    uint8_t bytes[CRangeJournalRecord::kSize];
    written.Encode(bytes);
    CRangeJournalRecord read;
    ASSERT_TRUE(CRangeJournalRecord::Decode(bytes, sizeof bytes, read));
    EXPECT_EQ(read.textId, 3);
    EXPECT_EQ(read.type, CRangeUnit::kTypeWords);
    EXPECT_EQ(read.flags, CRangeJournalRecord::kRangeModeFlag);
    EXPECT_EQ(read.start, 4);
    EXPECT_EQ(read.end, 9);
    struct Case {
        const char* what;
        size_t word;
        int32_t value;
        uint32_t length;
    };
    for (const Case& c : {Case{"short", 0, 3, CRangeJournalRecord::kSize - 1}, Case{"text id", 0, 0x10000, CRangeJournalRecord::kSize},
                          Case{"negative type", 1, -1, CRangeJournalRecord::kSize}, Case{"type", 1, 8, CRangeJournalRecord::kSize}}) {
        SCOPED_TRACE(c.what);
        uint8_t damaged[CRangeJournalRecord::kSize];
        written.Encode(damaged);
        plat::StoreLittle<int32_t>(damaged + c.word * 4, c.value);
        EXPECT_FALSE(CRangeJournalRecord::Decode(damaged, c.length, read));
    }
}

TEST_F(UndoSiteTest, RestoredPlaceOutsideTheTextKeepsTheCaretInItsText) {
    // A header whose text is not there, and one whose index lies past the end of the text.
    struct Case {
        int32_t textId;
        int32_t index;
        int32_t expectedIndex;
    };
    const int32_t end = static_cast<int32_t>(std::u16string(kThreeLines).size());
    for (const Case& c : {Case{77, 3, 5}, Case{-1, 3, 5}, Case{0, 100000, end}, Case{0, 2, 2}}) {
        SCOPED_TRACE(c.textId);
        ASSERT_EQ(Caret().MoveToCharIndex(5, 2, 0), 1);
        UndoCaretPlace place{};
        plat::StoreLittle<int32_t>(place.data(), c.textId);
        plat::StoreLittle<int32_t>(place.data() + 4, c.index);
        site_->RestoreCaretPlace(&place);
        site_->ReapplyFrameTableState();
        site_->RefreshAfterReplay(nullptr);
        EXPECT_EQ(Caret().GetPosition().TextId, 0);
        EXPECT_EQ(Caret().GetCharIndex(), c.expectedIndex);
    }
}

// With the editing controller: a running track of the ruled-line cursor is what an undo in
// the ruled-line mode takes back first.
class UndoSiteModeTest : public ModeObjectFixture {
protected:
    void SetUp() override {
        ModeObjectFixture::SetUp();
        Control().InstallUndoSite(std::make_unique<CUndoSite>(Control()));
        journal_ = Control().GetUndoJournal();
        ASSERT_NE(journal_, nullptr);
        journal_->Clear();
    }
    std::u16string BodyText() {
        std::u16string units(static_cast<size_t>(Body()->GetCount() - 1), u'\0');
        static_cast<void>(Body()->GetChars(0, static_cast<int32_t>(units.size()), units.data()));
        return units;
    }
    CUndoJournal* journal_ = nullptr;
};

TEST_F(UndoSiteModeTest, UndoInTheRuledLineModeCancelsARunningTrackFirst) {
    const std::u16string before = BodyText();
    ASSERT_EQ(EditRoot().TypeText(std::u16string_view(u"z"), true), 1);
    const std::u16string typed = BodyText();
    ASSERT_NE(typed, before);
    KeisenEngineScript script;
    UseKeisenEngines(script);
    auto* cursor = EnterMode<CKeisenCursor>(2);
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    ASSERT_TRUE(cursor->IsTracking());

    EXPECT_EQ(journal_->Undo(), 1);
    EXPECT_FALSE(cursor->IsTracking());
    EXPECT_EQ(BodyText(), typed) << "only the track was taken back";
    EXPECT_EQ(journal_->Undo(), 1);
    EXPECT_EQ(BodyText(), before);
}

}  // namespace
}  // namespace vlk::testing

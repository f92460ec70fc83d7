// A frame's anchor type changed where it stands: the frame controller asks the engine's caret
// site for the line under the frame's corner, moves the anchor there and keeps the frame at its
// rectangle, all in one undo step, with the caret left where it was. A page frame takes room in
// every column of its page.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_frame_caret_site.h"
#include "control/frameobjects/frame_alignment.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_descriptor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/editing/layout_box_text.h"
#include "tests/control/editing/typing_fixture.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::testing {
namespace anchor_type_test {

constexpr uint16_t kLayoutBox = 2;
constexpr int16_t kCharacter = 0;
constexpr int16_t kParagraph = 1;
constexpr int16_t kPage = 2;

class FrameAnchorTypeTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        std::u16string long_paragraph;
        for (int i = 0; i < 120; ++i) long_paragraph += u"字";
        SetBodyText(long_paragraph + u"\n短い\n" + long_paragraph);
    }
    CFrameController& Controller() { return *GetDocumentModel(Control())->GetFrameController(); }
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }
    // A layout box made at the caret's place with the anchor type, at (left, top) millimetres
    // from where its type measures, 30 by 15 millimetres.
    int32_t MakeBox(int16_t type, double left, double top, int32_t caret = 0) {
        PlaceCaret(caret);
        Controller().GetFrameSetup().SetAnchorType(type);
        CFrameDescriptor descriptor;
        descriptor.Kind = kLayoutBox;
        descriptor.SetFromAutomation(left, top, 30, 15);
        EXPECT_EQ(Controller().CreateFrameFromSpec(descriptor), 1);
        return descriptor.FrameIndex;
    }
    CALayoutRect RectOf(int32_t frame) {
        CALayoutRect rect{};
        EXPECT_EQ(Manager().GetFrameRect(frame, rect), 1) << "frame " << frame;
        return rect;
    }
    FrameAlignmentResult ChangeType(int32_t frame, int16_t type) {
        FrameAlignment alignment;
        alignment.Type = static_cast<int16_t>(type + 1);
        return Controller().SetFrameAlignment(frame, alignment);
    }
    CUndoJournal& Journal() { return *Control().GetUndoJournal(); }
};

TEST_F(FrameAnchorTypeTest, TheTypeCheckAsksTheLineUnderTheFramesCorner) {
    const int32_t behind = MakeBox(kPage, 20, 10);
    const int32_t front = MakeBox(kPage, 60, 30);
    ASSERT_EQ(Frames().BringInFrontOfText(front), 1);
    const int32_t inBox = [&] {
        const int32_t box = AddBoxWithText(Control(), Manager(), u"枠の文");
        EXPECT_EQ(Controller().ActivateFrame(box), 1);
        Controller().GetFrameSetup().SetAnchorType(kParagraph);
        CFrameDescriptor descriptor;
        descriptor.Kind = kLayoutBox;
        descriptor.SetFromAutomation(0, 0, 5, 5);
        EXPECT_EQ(Controller().CreateFrameFromSpec(descriptor), 1);
        return descriptor.FrameIndex;
    }();
    struct Case {
        int32_t frame;
        int32_t type;  // 1-based
        int32_t want;
    };
    for (const Case& c : {Case{behind, 3, 0},  // its own type
                          Case{behind, 2, 0}, Case{front, 2, 0},
                          Case{behind, 1, 1},  // behind the text it cannot go into a line
                          Case{front, 1, 0},
                          Case{inBox, 3, 1},  // a box's text takes no page anchor
                          Case{inBox, 2, 0}, Case{behind, 0, 0}, Case{behind, 4, 0}, Case{999, 2, 1}}) {
        EXPECT_EQ(Controller().CanChangeAnchorType(c.type, c.frame), c.want) << c.frame << " to " << c.type;
    }
    const std::u16string text = BodyText();
    EXPECT_EQ(Controller().CanPlaceWithType(front, kCharacter), 1);
    EXPECT_EQ(BodyText(), text) << "the checks change nothing";
}

TEST_F(FrameAnchorTypeTest, APageFrameTakesAParagraphAnchorUnderItsCornerAndStaysWhereItIs) {
    const int32_t frame = MakeBox(kPage, 50, 65);
    const std::u16string text = BodyText();
    const CALayoutRect rect = RectOf(frame);
    int32_t row = -1;
    int32_t column = -1;
    ASSERT_EQ(Controller().GetFrameRowColumn(frame, row, column), 0) << "a page anchor has no row";
    const int32_t caret = static_cast<int32_t>(text.size()) - 2;
    PlaceCaret(caret);

    ASSERT_TRUE(Journal().StoreUndoStep());
    ASSERT_EQ(ChangeType(frame, kParagraph), FrameAlignmentResult::kAligned);
    EXPECT_EQ(Frames().GetFrameType(frame), kParagraph);
    EXPECT_EQ(RectOf(frame), rect) << "the offsets follow the new anchor";
    ASSERT_EQ(Controller().GetFrameRowColumn(frame, row, column), 1);
    EXPECT_GT(row, 1) << "the line under the corner, not the paragraph's first";
    EXPECT_EQ(BodyText().size(), text.size()) << "the anchor moved";
    EXPECT_NE(BodyText(), text);
    EXPECT_EQ(root_->GetCaret().GetPosition().CharIndex, caret) << "the caret kept its place in the text";
    ASSERT_GT(Type(u"さ"), 0);
    const std::u16string typed = BodyText();
    EXPECT_EQ(typed.substr(typed.size() - 3), u"さ字字");

    ASSERT_EQ(Journal().Undo(), 1);  // the typing
    ASSERT_EQ(Journal().Undo(), 1);  // the type change
    EXPECT_EQ(Frames().GetFrameType(frame), kPage);
    EXPECT_EQ(BodyText(), text) << "the anchor is back at its place";
}

TEST_F(FrameAnchorTypeTest, AnAnchorIsFoundBeforeTheLineTheLayoutRecordedAndMovesFromThere) {
    const int32_t frame = MakeBox(kParagraph, 20, 5);  // anchored in the first paragraph
    const std::u16string text = BodyText();
    // The layout recorded the anchor two paragraphs on, at no index: it is sought in the text.
    CALayoutObject* box = Manager().FindFrameObject(frame);
    ASSERT_NE(box, nullptr);
    int32_t line = -1;
    CALayoutKey key;
    ASSERT_NE(Manager().GetFrameAnchorBox(frame, line, key), 0);
    const int32_t last = Manager().LastLineOfPage(0);
    ASSERT_GT(last, line + 2);
    box->SetAnchorLine(last);
    box->SetAnchorValue(-1);
    CEditFrameCaretSite site(Control());
    EXPECT_TRUE(site.RelayoutAnchor(frame, false));
    EXPECT_EQ(BodyText(), text);

    // Moved from there: to the text's last line, which the anchor's own characters make (without
    // them the first paragraph takes a line less), the move is refused and the anchor goes back;
    // to the line above it, the anchor leaves the first paragraph, one undo step.
    const CALayoutObject* body = Manager().FindObjectOnPage(0, key);
    ASSERT_NE(body, nullptr);
    const auto pointOnLine = [&](int32_t n) {
        const CALayoutLine* record = Manager().GetMainArea()->Table().GetLine(n);
        EXPECT_NE(record, nullptr);
        return CALayoutPoint{body->GetInnerRect().Left + 10, body->GetInnerRect().Top + (record ? record->Y : 0) + 1};
    };
    const CALayoutPoint onLast = pointOnLine(last);
    const CALayoutPoint aboveLast = pointOnLine(last - 2);
    ASSERT_TRUE(Journal().StoreUndoStep());
    EXPECT_FALSE(site.MoveAnchorToPoint(frame, kParagraph, 0, onLast, key));
    EXPECT_EQ(BodyText(), text) << "the anchor is back at its place";
    ASSERT_NE(Manager().GetFrameAnchorBox(frame, line, key), 0) << "and the frame laid out from it";
    ASSERT_TRUE(site.MoveAnchorToPoint(frame, kParagraph, 0, aboveLast, key));
    const std::u16string moved = BodyText();
    EXPECT_EQ(moved.size(), text.size());
    EXPECT_NE(moved, text);
    EXPECT_EQ(moved.substr(0, 4), u"字字字字") << "the first paragraph lost it";
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(BodyText(), text);
}

TEST_F(FrameAnchorTypeTest, AFrameOutsideItsNewAnchorBoxIsMovedInside) {
    const int32_t frame = MakeBox(kPage, 20, 25);  // its corner in the page's margin
    const CALayoutRect rect = RectOf(frame);
    const CALayoutObject* body = Manager().HitTestPage(0, rect.Left, rect.Top);
    ASSERT_NE(body, nullptr);
    const CALayoutRect inner = body->GetInnerRect();
    ASSERT_LT(rect.Left, inner.Left);
    ASSERT_EQ(ChangeType(frame, kParagraph), FrameAlignmentResult::kAligned);
    EXPECT_EQ(RectOf(frame), CFrameController::KeepRectInside(rect, inner));
}

TEST_F(FrameAnchorTypeTest, AParagraphFrameBecomesPageAnchoredOrCharacterAnchoredWhereItStands) {
    struct Case {
        int16_t to;
        bool front;
        int16_t hAlign;  // 0 from the left, 1 centred, 2 from the right
        bool keepsRect;  // a centred frame is placed by its new reference, a character-anchored
                         // one stands in its line
    };
    for (const Case& c : {Case{kPage, false, 0, true}, Case{kPage, false, 1, false}, Case{kPage, false, 2, true},
                          Case{kCharacter, true, 0, false}}) {
        const int32_t frame = MakeBox(kParagraph, 40, 5, 2);
        if (c.front) ASSERT_EQ(Frames().BringInFrontOfText(frame), 1);
        Frames().SetHAlign(frame, c.hAlign);
        ASSERT_EQ(Controller().RelayoutAnchor(frame, false), 1);
        const CALayoutRect rect = RectOf(frame);
        ASSERT_EQ(ChangeType(frame, c.to), FrameAlignmentResult::kAligned) << c.to;
        EXPECT_EQ(Frames().GetFrameType(frame), c.to);
        if (c.keepsRect) EXPECT_EQ(RectOf(frame), rect) << c.to << " aligned " << c.hAlign;
        int32_t row = -1;
        int32_t column = -1;
        EXPECT_EQ(Controller().GetFrameRowColumn(frame, row, column), c.to == kPage ? 0 : 1) << c.to;
    }
}

// A frame that becomes page-anchored where it stands, measured from the text body, stores the
// offset its horizontal alignment names: from the body's left, from its right, none when centred.
TEST_F(FrameAnchorTypeTest, APageAnchorStoresTheOffsetFromTheEdgeItsAlignmentNames) {
    struct Case {
        int16_t hAlign;
        double hOffset;  // millimetres, as the paragraph anchor measures it
        bool fromRight;
    };
    for (const Case& c : {Case{0, 12, false}, Case{1, 0, false}, Case{2, 0.3, true}}) {
        const int32_t frame = MakeBox(kParagraph, c.hOffset, 5, 2);
        Frames().SetHAlign(frame, c.hAlign);
        ASSERT_EQ(Controller().RelayoutAnchor(frame, false), 1);
        const CALayoutRect rect = RectOf(frame);
        const CALayoutObject* column = Manager().HitTestPage(0, rect.Left, rect.Top);
        ASSERT_NE(column, nullptr);
        const CALayoutRect body = column->GetInnerRect();
        Frames().SetPageFrameBase(frame, 0);  // measured from the text body once page-anchored
        ASSERT_EQ(ChangeType(frame, kPage), FrameAlignmentResult::kAligned) << c.hAlign;
        const int32_t expected = c.hAlign == 1 ? 0 : c.fromRight ? body.Right - rect.Right : rect.Left - body.Left;
        EXPECT_EQ(Frames().GetHOffset(frame), expected) << "aligned " << c.hAlign;
        if (c.fromRight) EXPECT_EQ(expected, 30) << "the right edge stood 30 inside the body";
        if (c.hAlign != 1) EXPECT_EQ(RectOf(frame), rect) << "kept where it stood, aligned " << c.hAlign;
    }
}

// A frame is placed within its page when page-anchored, else within the box that holds its
// anchor: the rectangle that xvlWideSide measures the room in.
TEST_F(FrameAnchorTypeTest, AFrameIsPlacedInItsPageOrInItsAnchorsBox) {
    const int32_t onPage = MakeBox(kPage, 20, 10);
    const int32_t inText = MakeBox(kParagraph, 40, 5, 2);
    const CALayoutObject* body = Manager().HitTestPage(0, RectOf(inText).Left, RectOf(inText).Top);
    ASSERT_NE(body, nullptr);
    CALayoutRect page;
    ASSERT_TRUE(Manager().GetPageRect(0, Manager().GetPageStyle(0), page));
    CALayoutRect rect;
    ASSERT_EQ(Controller().GetFramePageRect(onPage, rect), 1);
    EXPECT_EQ(rect, page);
    ASSERT_EQ(Controller().GetFramePageRect(inText, rect), 1);
    EXPECT_EQ(rect, body->GetInnerRect());
    EXPECT_NE(rect, page);
    EXPECT_EQ(Controller().GetFramePageRect(999, rect), 0);
}

TEST_F(FrameAnchorTypeTest, ARefusedTypeChangeLeavesTheFrameAsItWas) {
    const int32_t frame = MakeBox(kPage, 20, 10);  // behind the text
    const std::u16string text = BodyText();
    const CALayoutRect rect = RectOf(frame);
    EXPECT_EQ(ChangeType(frame, kCharacter), FrameAlignmentResult::kRefused);
    EXPECT_EQ(Frames().GetFrameType(frame), kPage);
    EXPECT_EQ(BodyText(), text);
    EXPECT_EQ(RectOf(frame), rect);
}

TEST_F(FrameAnchorTypeTest, AnEmbeddedObjectInALineIsFittedIntoItsBoxAndItsItemFollows) {
    PlaceCaret(0);
    const int32_t frame = Frames().RegisterFrame(std::make_unique<CEmbedDocFrame>());
    ASSERT_GE(frame, 0);
    Frames().SetType(frame, kPage);
    Frames().SetSize(frame, 40000, 8000);  // wider than the body
    CVadFrameInfo item(frame);
    item.SetExtents({20000, 4000}, {30, 40});
    auto* embedded = static_cast<CEmbedDocFrame*>(Frames().GetFrame(frame));
    embedded->SetOleItem(&item);
    ASSERT_EQ(Frames().BringInFrontOfText(frame), 1);
    CEditFrameCaretSite site(Control());
    ASSERT_TRUE(site.AnchorAtCaret(frame, kPage));
    ASSERT_EQ(Manager().RefreshFrame(frame), 1);
    const CALayoutRect rect = RectOf(frame);
    const CALayoutObject* body = Manager().HitTestPage(0, rect.Left, rect.Top);
    ASSERT_NE(body, nullptr);
    const CALayoutRect inner = body->GetInnerRect();
    ASSERT_GT(rect.Width(), inner.Width());

    ASSERT_TRUE(Journal().StoreUndoStep());
    ASSERT_EQ(ChangeType(frame, kCharacter), FrameAlignmentResult::kAligned);
    EXPECT_EQ(Frames().GetFrameType(frame), kCharacter);
    const int64_t width = inner.Width();
    EXPECT_EQ(Frames().GetWidth(frame), width) << "the width of its new anchor box";
    EXPECT_EQ(Frames().GetHeight(frame), static_cast<int64_t>(rect.Height()) * width / rect.Width()) << "in proportion";
    const plat::gfx::Size scaled{static_cast<int32_t>(int64_t{20000} * width / rect.Width()),
                                 static_cast<int32_t>(int64_t{4000} * width / rect.Width())};
    EXPECT_EQ(item.GetSavedExtent(), scaled) << "the item's extent shrinks by the frame's width ratio";
    EXPECT_EQ(item.GetStoredOffset(), (plat::gfx::Point{30, 40}));

    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(item.GetSavedExtent(), (plat::gfx::Size{20000, 4000})) << "the item's extent is part of the step";
    embedded->SetOleItem(nullptr);
}

// A page frame leaves the column flow: the text of every column of its page flows around it, as
// around a frame that was a page frame from the start, whether a layout box's item makes it one
// (Type, then a write that places it again) or moves it across into another column.
class PageFrameInColumnsTest : public FrameAnchorTypeTest {
protected:
    void SetUp() override {
        FrameAnchorTypeTest::SetUp();
        std::u16string text;
        for (int i = 0; i < 30; ++i) text += std::u16string(120, u'字') + u"\n";
        SetBodyText(text);
        PlaceCaret(0);
        const auto two = test::MakeFrame({test::Long(2)});
        kelto::CMacroValue result;
        EditRoot().InsertColumns(*two, result);
        ASSERT_EQ(result.ToLong(), 0);
        ASSERT_EQ(Manager().LayoutAll(), 1);
    }
    const CALayoutObject* Column(int32_t page, int32_t index) {
        for (const std::unique_ptr<CALayoutObject>& child : Manager().GetPageRoot(page)->GetChildren()) {
            if (child->Kind() == layout_kind::kBody && child->GetColumnIndex() == index) return child.get();
        }
        return nullptr;
    }
    // The segment count of each line of the page, laid out as a paint asks for it.
    std::vector<int32_t> Segments(int32_t page) {
        EXPECT_EQ(Manager().LayoutPapersTo(Manager().PageToPaper(page), 0), 1);
        CALineTable& table = Manager().GetMainArea()->Table();
        std::vector<int32_t> counts;
        for (int32_t n = Manager().FirstLineOfPage(page); n >= 0 && n <= Manager().LastLineOfPage(page); ++n) {
            counts.push_back(table.GetLine(n)->SegmentCount());
        }
        return counts;
    }
    std::vector<int32_t> SegmentsFromScratch(int32_t page) {
        EXPECT_EQ(Manager().ResetLayout(0), 1);
        EXPECT_EQ(Manager().LayoutAll(), 1);
        return Segments(page);
    }
    // Whether a line of the column is cut around the frame.
    bool ColumnWraps(int32_t page, int32_t index, int32_t frame) {
        const CALayoutObject* column = Column(page, index);
        CALineTable& table = Manager().GetMainArea()->Table();
        for (int32_t n = column->GetFirstLine(); n >= 0 && n <= column->GetLastLine(); ++n) {
            const CALayoutLine& line = *table.GetLine(n);
            for (const CALineSegment& segment : line.Segments) {
                if ((segment.Flags & segment_flag::kSkipped) != 0 && segment.Cell == frame) return true;
            }
        }
        return false;
    }
    void Put(int32_t frame, const char16_t* name, double value) {
        const plat::ComPtr<kelto::CDispatchPart> item = Controller().GetFrameItem(frame);
        ASSERT_NE(item.Get(), nullptr);
        const auto args = test::MakeFrame({test::Double(value)});
        kelto::CMacroValue result;
        item->InvokeByDispid(item->GetDispidOfName(name), name, kelto::invoke_flag::kPropertyPut, *args, result);
    }
};

TEST_F(PageFrameInColumnsTest, APageFrameMadeOrMovedByItsItemTakesRoomInEveryColumnOfThePage) {
    // A paragraph frame anchored in the second column, reaching over the gap into the first.
    const CALayoutObject* second = Column(0, 1);
    ASSERT_NE(second, nullptr);
    const int32_t anchor = Manager().GetMainArea()->Table().GetLine(second->GetFirstLine() + 10)->StartPos() + 1;
    const int32_t frame = MakeBox(kParagraph, -20, 20, anchor);
    static_cast<void>(SegmentsFromScratch(0));
    ASSERT_EQ(Manager().GetFramePage(frame), 0);
    ASSERT_FALSE(ColumnWraps(0, 0, frame)) << "a paragraph frame takes room in its own column only";
    ASSERT_TRUE(ColumnWraps(0, 1, frame));

    // Page-anchored by Type, placed again by its offsets where it stands: the first column's text
    // flows around it.
    const CALayoutRect rect = RectOf(frame);
    Put(frame, u"Type", 3);
    Put(frame, u"HOffset", rect.Left / 100.0);
    Put(frame, u"VOffset", rect.Top / 100.0);
    ASSERT_EQ(RectOf(frame), rect);
    const std::vector<int32_t> madePageFrame = Segments(0);
    EXPECT_TRUE(ColumnWraps(0, 0, frame));
    EXPECT_EQ(madePageFrame, SegmentsFromScratch(0));

    // Moved by its offsets into the first column alone, the page frame takes room there.
    Put(frame, u"HOffset", (Column(0, 0)->GetAbsoluteRect().Left + 1000) / 100.0);
    const std::vector<int32_t> moved = Segments(0);
    EXPECT_TRUE(ColumnWraps(0, 0, frame));
    EXPECT_FALSE(ColumnWraps(0, 1, frame));
    EXPECT_EQ(moved, SegmentsFromScratch(0));
}

}  // namespace anchor_type_test
}  // namespace vlk::testing

// The frame selection of the frame controller: what it takes, the status flags it keeps in step,
// the frames that leave it with the layout, and the controller's answers about what is
// selected (kind, size, bounds) with the zoom conversions of an embedded object's frame.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "control/core/olebase/vl_client_item.h"
#include "control/core/shell/vireon_control.h"
#include "control/frames/client_document.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"
#include "tests/platform/com/ole_test_doubles.h"

namespace vlk {
namespace {

// The order here is the order in which SetFlags reports, so expected lists must follow it and not
// the numeric order: 29 comes before 21, for example.
constexpr int32_t kSelectionFlags[] = {25, 41, 19, 20, 43, 29, 21, 22};

// Adds to the controller fixture the means to read and set the selection's flags, to register
// frames of a given kind, and to tie an embedded frame to an item that the test owns and can
// alter.
class FrameSelectionTest : public testing::FrameControllerFixture {
protected:
    CFrameSelection& Selection() { return controller->GetFrameSelection(); }
    CVireonControl& Control() { return document.control; }

    // The selection's flags that are set, in the order of kSelectionFlags.
    std::vector<int32_t> SetFlags() {
        std::vector<int32_t> set;
        for (const int32_t flag : kSelectionFlags) {
            if (Control().TestStatusFlag(flag)) set.push_back(flag);
        }
        return set;
    }
    // Raises every flag by hand, so that a later check can tell whether the selection rewrote the
    // flags or left them alone.
    void SetAllFlags() {
        for (const int32_t flag : kSelectionFlags) Control().SetStatusFlag(flag);
    }

    // Reports a failed registration with EXPECT_GE because the ASSERT macros return without a
    // value and cannot be used in a function that returns one.
    int32_t Register(std::unique_ptr<CDocFrame> frame) {
        const int32_t index = frames->RegisterFrame(std::move(frame));
        EXPECT_GE(index, 0);
        return index;
    }
    // An embedded object whose item is the test's (a static picture when asked).
    int32_t EmbeddedFrame(bool picture) {
        const int32_t index = Register(std::make_unique<CEmbedDocFrame>());
        item_ = std::make_unique<CVadFrameInfo>(index);
        if (picture) item_->SetItemType(CVlClientItem::kStaticType);
        static_cast<CEmbedDocFrame*>(frames->GetFrame(index))->SetOleItem(item_.get());
        return index;
    }
    // The frames hold plain pointers to the item, and item_ goes before the base fixture's members
    // do, so the pointers are cleared here while both sides still exist. The cast gives null for
    // other kinds of frame, which are skipped.
    void TearDown() override {
        for (int32_t i = 0; i < frames->GetSlotCount(); ++i) {
            if (auto* embedded = dynamic_cast<CEmbedDocFrame*>(frames->GetFrame(i))) embedded->SetOleItem(nullptr);
        }
    }

    // Owns the item; the frame receives only the raw pointer.
    std::unique_ptr<CVadFrameInfo> item_;
};

// Follows the flags through a growing and then shrinking selection. Flags 25 and 41 stand for an
// empty selection and go with the first frame. The box brings 21 and the merge field 22, and each
// of these goes again when its frame is removed.
TEST_F(FrameSelectionTest, TheFlagsFollowWhatIsSelected) {
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{25, 41})) << "the controller starts with nothing selected";
    const int32_t box = PlacedFrame(true);
    const int32_t merge = Register(std::make_unique<CMergeFieldDocFrame>());
    const int32_t picture = EmbeddedFrame(true);

    ASSERT_EQ(Selection().Add(box), 1);
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{21}));
    ASSERT_EQ(Selection().Add(picture), 1);
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{19, 20, 29, 21}));
    ASSERT_EQ(Selection().Add(merge), 1);
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{19, 20, 29, 21, 22}));
    EXPECT_EQ(Selection().IndexOf(merge), 2) << "in the order of selection";

    ASSERT_EQ(Selection().Remove(box), 1);
    ASSERT_EQ(Selection().Remove(picture), 1);
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{22}));
    // Only 22 is set at this point; raising the others first shows that removing the last frame
    // resets the whole set instead of clearing just the flag of that frame.
    SetAllFlags();
    ASSERT_EQ(Selection().Remove(merge), 1);
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{25, 41})) << "the last one gone clears every other flag";
    // Removing a frame that is no longer selected does nothing and answers 0.
    EXPECT_EQ(Selection().Remove(merge), 0);
}

TEST_F(FrameSelectionTest, FiguresRepeatsAndUnknownIdsAreRefusedWithTheFlagsKept) {
    const int32_t box = PlacedFrame(true);
    const int32_t figure = Register(std::make_unique<CFigureDocFrame>());
    ASSERT_EQ(Selection().Add(box), 1);
    // With every flag raised, a refused Add that still updated the flags would drop some of them,
    // since one selected box alone gives just 21.
    SetAllFlags();
    // Four refusals: a kind that cannot be selected, a frame already selected, a negative id and
    // an id with no frame.
    for (const int32_t id : {figure, box, -1, 999}) {
        EXPECT_EQ(Selection().Add(id), 0) << id;
        EXPECT_EQ(SetFlags().size(), std::size(kSelectionFlags)) << "nothing reported";
    }
    EXPECT_EQ(Selection().GetCount(), 1);
    // The cursor starts at 0 and is moved on by NextId, which answers -1 once the ids are used up.
    int32_t cursor = 0;
    EXPECT_EQ(Selection().NextId(cursor), box);
    EXPECT_EQ(Selection().NextId(cursor), -1);
    EXPECT_EQ(Selection().GetFrameId(1), -1);
}

// Two ways out of the selection: a refresh drops frames that have no place in the layout, and
// taking a frame off the layout deselects it at once, without a refresh.
TEST_F(FrameSelectionTest, FramesThatLeaveTheLayoutLeaveTheSelection) {
    const int32_t placed = PlacedFrame(true);
    const int32_t unplaced = Register(std::make_unique<CLayoutBoxDocFrame>());
    ASSERT_EQ(Selection().Add(placed), 1);
    // Add does not ask whether a frame is laid out, so an unplaced frame can be selected until the
    // next refresh.
    ASSERT_EQ(Selection().Add(unplaced), 1);
    controller->RefreshSelection();
    EXPECT_EQ(Selection().Ids(), (std::vector<int32_t>{placed}));
    EXPECT_EQ(controller->TakeFrameOffLayout(placed), 1);
    EXPECT_EQ(Selection().GetCount(), 0);
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{25, 41}));
}

// Size and bounds treat a missing place differently. GetFrameSize falls back to 200 by 200 both
// with nothing selected and for a frame not laid out, while GetSelectionBounds reports failure
// with 0.
TEST_F(FrameSelectionTest, KindSizeAndBoundsOfTheSelection) {
    EXPECT_EQ(controller->GetSelectionKind(-1), CFrameController::kNoKind);
    int32_t width = 0;
    int32_t height = 0;
    controller->GetFrameSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(200, 200)) << "nothing selected";

    const int32_t unplaced = Register(std::make_unique<CLayoutBoxDocFrame>());
    ASSERT_EQ(Selection().Add(unplaced), 1);
    EXPECT_EQ(controller->GetSelectionKind(-1), CDocFrame::kLayoutBox);
    controller->GetFrameSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(200, 200)) << "not laid out";
    CALayoutRect bounds;
    EXPECT_EQ(controller->GetSelectionBounds(bounds), 0);

    ASSERT_EQ(Selection().Remove(unplaced), 1);
    const int32_t box = PlacedFrame(true);
    frames->SetTextMargin(box, 50);
    ASSERT_EQ(Selection().Add(box), 1);
    controller->GetFrameSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(1100, 1100)) << "the box with its margins";
    ASSERT_EQ(controller->GetSelectionBounds(bounds), 1);
    CALayoutRect rect;
    ASSERT_EQ(document.manager->GetFrameRect(box, rect), 1);
    EXPECT_EQ(bounds, rect);

    const int32_t merge = Register(std::make_unique<CMergeFieldDocFrame>());
    ASSERT_EQ(Selection().Add(merge), 1);
    // With -1 the question is about the selection, which has one kind only when a single frame is
    // selected; a frame id asks about that frame, whatever else is selected.
    EXPECT_EQ(controller->GetSelectionKind(-1), CFrameController::kNoKind) << "two selected";
    EXPECT_EQ(controller->GetSelectionKind(merge), CDocFrame::kMergeField);
}

// Zoom is a percentage of the frame's size on each axis by itself. From 4000 by 3000, a zoom of 50
// and 200 gives 4000 * 50 / 100 = 2000 and 3000 * 200 / 100 = 6000, and SizeToZoom turns these
// back into 50 and 200.
TEST_F(FrameSelectionTest, ZoomConversionsOfAnEmbeddedObjectsFrame) {
    const int32_t frame = EmbeddedFrame(false);
    frames->SetSize(frame, 4000, 3000);
    const int32_t natural = CVadFrameInfo::kDefaultNaturalExtent;
    item_->SetExtents({natural, natural}, {});
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(controller->ZoomToSize(frame, 100, 100, width, height), 1);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(4000, 3000)) << "zoom 100 keeps the size";
    ASSERT_EQ(controller->ZoomToSize(frame, 50, 200, width, height), 1);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(2000, 6000));
    int32_t zoomX = 0;
    int32_t zoomY = 0;
    ASSERT_EQ(controller->SizeToZoom(frame, 2000, 6000, zoomX, zoomY), 1);
    EXPECT_EQ(std::make_pair(zoomX, zoomY), std::make_pair(50, 200));

    // A zero extent makes only its own axis 0: the width becomes 0 while the height still comes
    // out as 3000, and the call succeeds.
    item_->SetExtents({0, natural}, {});  // a zero saved width
    ASSERT_EQ(controller->ZoomToSize(frame, 100, 100, width, height), 1);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 3000));
    // With no size to divide by, the zoom is reported as 0 on both axes and the call still answers
    // 1.
    frames->SetSize(frame, 0, 0);
    ASSERT_EQ(controller->SizeToZoom(frame, 100, 100, zoomX, zoomY), 1);
    EXPECT_EQ(std::make_pair(zoomX, zoomY), std::make_pair(0, 0));

    const int32_t box = PlacedFrame(true);
    EXPECT_EQ(controller->ZoomToSize(box, 100, 100, width, height), 0) << "not an embedded object";
    // The frame is still an embedded one here; without its item there are no extents to work from,
    // so the conversion is refused just as for a box.
    static_cast<CEmbedDocFrame*>(frames->GetFrame(frame))->SetOleItem(nullptr);
    EXPECT_EQ(controller->ZoomToSize(frame, 100, 100, width, height), 0) << "no item";
}

// The copy rule: one frame always; several only when none is anchored to a character, and they
// are all paragraph-anchored with one parent box (or, without parent boxes, on one page) or all
// page-anchored on one page.
TEST_F(FrameSelectionTest, SeveralFramesAreCopiedTogetherOnlyWhereTheyBelongTogether) {
    struct Frame {
        int16_t type;     // 0 character, 1 paragraph, 2 page
        int32_t page;
        int32_t parent;  // the anchoring frame box; -1 none
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        int32_t answer;
    };
    constexpr int32_t kNotTogether = CFrameSelection::kNotTogether;
    // Two rows mark the edges of the rule. Paragraph frames with the same parent 7 may be copied
    // together although their pages are 1 and 2, because the parent decides before the page. Two
    // page frames that both have page -1 are refused although their pages are equal, because -1 is
    // no page.
    const Case cases[] = {
        {"one character-anchored frame", {{0, 0, -1}}, 0},
        {"a character-anchored frame among two", {{1, 0, -1}, {0, 0, -1}}, kNotTogether},
        {"page frames on one page", {{2, 1, -1}, {2, 1, -1}}, 0},
        {"page frames on two pages", {{2, 1, -1}, {2, 2, -1}}, kNotTogether},
        {"a page frame on no page", {{2, -1, -1}, {2, -1, -1}}, kNotTogether},
        {"paragraph and page frames", {{1, 1, -1}, {2, 1, -1}}, kNotTogether},
        {"paragraph frames in one box", {{1, 1, 7}, {1, 2, 7}}, 0},
        {"paragraph frames in two boxes", {{1, 1, 7}, {1, 1, 8}}, kNotTogether},
        {"paragraph frames without boxes on one page", {{1, 3, -1}, {1, 3, -1}}, 0},
        {"paragraph frames without boxes on two pages", {{1, 3, -1}, {1, 4, -1}}, kNotTogether},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> made;
        for (const Frame& f : c.frames) {
            const int32_t index = Register(std::make_unique<CMergeFieldDocFrame>());
            frames->SetType(index, f.type);
            // Page and parent are written straight into the frame, so the rule can be tested
            // without running a layout.
            CFramePlacement placement;
            placement.page = f.page;
            placement.anchor = f.parent;
            frames->GetFrame(index)->SetPlacement(placement);
            ASSERT_EQ(Selection().Add(index), 1);
            made.push_back(index);
        }
        EXPECT_EQ(Selection().CheckCopyRule(), c.answer);
        // Emptying the selection here keeps the next row from being judged together with this
        // row's frames.
        for (const int32_t index : made) {
            ASSERT_EQ(Selection().Remove(index), 1);
            static_cast<void>(frames->DeleteFrame(index));
        }
    }
}

// An embedded object that is loaded and open in its server, or without an extent, cannot be
// copied: the copy rule refuses it before anything else, also alone.
TEST_F(FrameSelectionTest, AnObjectThatCannotBeCopiedNowRefusesTheCopy) {
    class LoadedObject final : public plat::test::StubOleObject {};
    LoadedObject object;
    const int32_t frame = EmbeddedFrame(false);
    CVlClientItem& item = *item_;
    item.AttachObject(&object);
    item_->SetExtents({300, 400}, {});
    ASSERT_EQ(Selection().Add(frame), 1);
    EXPECT_EQ(Selection().CheckCopyRule(), 0);
    item.SetItemType(CVlClientItem::kEmbeddedType);
    item.SetItemState(CVadFrameInfo::kOpenState);
    EXPECT_EQ(Selection().CheckCopyRule(), CFrameSelection::kObjectNotCopyable);
    // The copy command has to pass on the reason given by the copy rule, not a general refusal.
    EXPECT_EQ(Selection().IsExecutable(CFrameSelection::kCopyCommand), CFrameSelection::kObjectNotCopyable);
    // Leaves the open state first, so that the missing width is the only reason left for the
    // refusal.
    item.SetItemState(CVadFrameInfo::kLoadedState);
    item_->SetExtents({0, 400}, {});
    EXPECT_EQ(Selection().CheckCopyRule(), CFrameSelection::kObjectNotCopyable) << "no width";
    // The item belongs to the fixture and outlives the local object, so it must let go of it
    // before the test ends. The width is still 0 here, which shows that extents count only while
    // an object is attached.
    item.AttachObject(nullptr);
    EXPECT_EQ(Selection().CheckCopyRule(), 0) << "not loaded";
}

// The command rules by command code: the count of frames each takes, the kinds and anchor types
// each takes; the link commands answer by the link rules.
TEST_F(FrameSelectionTest, TheCommandRulesAnswerByCountKindAndAnchor) {
    // The first two make the same kind of frame and differ only in their anchor, which separates
    // rules about kind from rules about anchoring.
    enum Made { kMerge, kCharacterMerge, kBox, kEmbedded };
    struct Case {
        const char* what;
        std::vector<Made> selected;
        int32_t command;
        int32_t answer;
    };
    using S = CFrameSelection;
    // The count is part of the answer: command 19 takes one merge field but not a merge field with
    // a box. Command 20 on an object gives the general refusal here, whereas the check for a
    // single frame names the object as the reason.
    const Case cases[] = {
        {"delete with nothing selected", {}, S::kDeleteCommand, S::kNotApplicable},
        {"delete", {kMerge, kBox}, S::kDeleteCommand, 0},
        {"a link command with nothing selected", {}, 1, S::kLinkNeedsTwo},
        {"alignment of two frames", {kMerge, kBox}, 19, S::kNotApplicable},
        {"alignment of one", {kMerge}, 19, 0},
        {"split a chain that is none", {kMerge}, 2, S::kNotChained},
        {"order of a character frame", {kMerge, kCharacterMerge}, 10, S::kOrderOfCharacterFrame},
        {"order of a paragraph frame", {kMerge}, 13, 0},
        {"copy of a character frame among two", {kMerge, kCharacterMerge}, S::kCopyCommand, S::kNotTogether},
        {"copy refusing character frames", {kCharacterMerge}, 29, S::kNotForCharacterFrames},
        {"a box command on a merge field", {kMerge}, 21, S::kNotForMergeFields},
        {"a merge command on a box", {kBox}, 22, S::kNotForLayoutBoxes},
        {"a box command on a box", {kBox}, 21, 0},
        {"a box command on an object", {kEmbedded}, 20, S::kNotApplicable},
        {"a merge-only command on a box", {kBox}, 24, S::kNotForLayoutBoxes},
        {"a merge-only command on an object", {kEmbedded}, 24, S::kNotForEmbeddedObjects},
        {"an object command on an object", {kEmbedded}, 28, 0},
        {"an object command on a box", {kBox}, 28, S::kNotApplicable},
        {"an unknown command", {kMerge}, 99, S::kNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> made;
        for (const Made kind : c.selected) {
            int32_t index = -1;
            switch (kind) {
                case kBox: index = PlacedFrame(true); break;
                case kEmbedded: index = EmbeddedFrame(false); break;
                // Covers both merge entries; the anchor type set below is what tells them apart.
                default:
                    index = Register(std::make_unique<CMergeFieldDocFrame>());
                    frames->SetType(index, kind == kCharacterMerge ? S::kCharacterAnchored : S::kParagraphAnchored);
                    break;
            }
            ASSERT_EQ(Selection().Add(index), 1);
            made.push_back(index);
        }
        EXPECT_EQ(Selection().IsExecutable(c.command), c.answer);
        // The frames stay registered, but the selection has to be empty again, because the next
        // row's answer depends on the number selected.
        for (const int32_t index : made) ASSERT_EQ(Selection().Remove(index), 1);
    }
}

// The command rules for one frame: its kind first, then the count rule against the selection,
// then the rule of the command; a check that tries the frame in the selection leaves the
// selection as it was.
TEST_F(FrameSelectionTest, TheCommandRulesForOneFrame) {
    // The frame under test is never selected by the test itself. It is passed by id, and whatever
    // is selected beforehand counts beside it.
    enum Made { kMerge, kCharacterMerge, kBox, kEmbedded };
    struct Case {
        const char* what;
        Made frame;
        // With this set, the frame and the other make two, so command 19 no longer applies, and
        // copying fails because one of the two is anchored to a character.
        bool otherSelected;  // a character-anchored merge field selected beforehand
        int32_t command;
        int32_t answer;
    };
    using S = CFrameSelection;
    const Case cases[] = {
        {"a box command on a merge field", kMerge, false, 21, S::kNotForMergeFields},
        {"a merge-only command on a box", kBox, false, 24, S::kNotForLayoutBoxes},
        {"a box command on an object", kEmbedded, false, 20, S::kNotForEmbeddedObjects},
        {"a command for one frame while others are selected", kMerge, true, 19, S::kNotApplicable},
        {"a command for one frame", kMerge, false, 19, 0},
        {"split a chain that is none", kMerge, false, 2, S::kNotChained},
        {"order of a character frame", kCharacterMerge, false, 10, S::kOrderOfCharacterFrame},
        {"copy refusing character frames", kCharacterMerge, false, 29, S::kNotForCharacterFrames},
        {"copy of a frame alone", kMerge, false, S::kCopyCommand, 0},
        {"copy beside a selected character frame", kMerge, true, S::kCopyCommand, S::kNotTogether},
        {"an unknown command", kMerge, false, 99, S::kNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays -1 when nothing is selected beforehand, which the clean-up at the end of the loop
        // relies on.
        int32_t other = -1;
        if (c.otherSelected) {
            other = Register(std::make_unique<CMergeFieldDocFrame>());
            frames->SetType(other, S::kCharacterAnchored);
            ASSERT_EQ(Selection().Add(other), 1);
        }
        int32_t frame = -1;
        switch (c.frame) {
            case kBox: frame = PlacedFrame(true); break;
            case kEmbedded: frame = EmbeddedFrame(false); break;
            default:
                frame = Register(std::make_unique<CMergeFieldDocFrame>());
                frames->SetType(frame, c.frame == kCharacterMerge ? S::kCharacterAnchored : S::kParagraphAnchored);
                break;
        }
        EXPECT_EQ(Selection().IsExecutableFor(c.command, frame), c.answer);
        // The copy rule judges the selection as a whole, so the check may have to add the frame
        // for a moment; this and the count below catch a frame that was left in or another that
        // was lost.
        EXPECT_FALSE(Selection().IsSelected(frame));
        EXPECT_EQ(Selection().GetCount(), c.otherSelected ? 1 : 0);
        if (other != -1) ASSERT_EQ(Selection().Remove(other), 1);
    }
}

}  // namespace
}  // namespace vlk

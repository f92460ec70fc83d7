// The link rules, the linking, splitting and releasing of layout-box chains and the stacking order
// of the selected frames.

#include "control/frameobjects/frame_link_edit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/frameobjects/frame_order_edit.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::testing {
namespace {

// The tests build real layout boxes with text stores of their own, put them in the controller's
// selection, run a command on a short-lived edit object and read the outcome back from the frame
// table. That table holds the links, store ids and z-order being compared, while the layout
// manager shows through which area the boxes are laid out. The order in which frames enter the
// selection is part of the input, since linking chains them in that order. The selection outlives
// each command, so a test that links several pairs has to empty it in between.
class FrameLinkEditTest : public FrameControllerFixture {
protected:
    CDocTextStores& Stores() { return *static_cast<CDocumentModel*>(document.control.GetDocumentModel())->GetTextStores(); }

    // A page-anchored layout box placed on page 0 whose own store holds the text.
    int32_t TextBox(const std::u16string& text, int32_t top = 0) {
        uint16_t id = 0;
        CTextStore* store = nullptr;
        EXPECT_TRUE(Stores().CreateStore(CLayoutBoxDocFrame::kTextStoreKind, id, store));
        // A failed EXPECT_TRUE does not leave the helper, so the store can still be null here.
        if (store != nullptr && !text.empty()) static_cast<void>(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()));
        // Building the frame on the store's id ties box and text together. The table takes
        // ownership, so later code reaches the frame through its index.
        const int32_t index = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(id));
        frames->SetType(index, 2);
        frames->SetSize(index, 3000, 1000);
        frames->SetOffset(index, FramePoint{0, top});
        EXPECT_EQ(document.manager->PlaceTextFrame(index, nullptr, 0, 0, 0, 0, 0), 1);
        return index;
    }

    std::u16string TextOf(int32_t frame) {
        CTextStore* store = nullptr;
        const int32_t id = frames->GetFrameTextStoreId(frame);
        if (id < 0 || !Stores().FindStore(static_cast<uint16_t>(id), store)) return u"<none>";
        // The store counts one character more than its text: the three characters of a joined
        // chain count as four, and an empty store as one. The count must be at least 1 here.
        std::u16string text(static_cast<size_t>(store->GetCount() - 1), u'\0');
        if (!text.empty()) static_cast<void>(store->GetChars(0, static_cast<int32_t>(text.size()), text.data()));
        return text;
    }

    // Adds to whatever is already selected, in the order given. A failed ASSERT_EQ leaves only
    // this helper, and the calling test runs on.
    void Select(std::initializer_list<int32_t> ids) {
        for (const int32_t id : ids) ASSERT_EQ(Selection().Add(id), 1);
    }
    CFrameSelection& Selection() { return controller->GetFrameSelection(); }
};

TEST_F(FrameLinkEditTest, TheLinkRulesRefuseWhatCannotBecomeOneChain) {
    using S = CFrameSelection;
    const int32_t a = TextBox(u"あ", 0);
    const int32_t b = TextBox(u"い", 2000);
    const int32_t c = TextBox(u"う", 4000);
    // The merge field gets the same anchor type as the boxes, so only its kind can make the rule
    // refuse it.
    const int32_t merge = frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    frames->SetType(merge, 2);
    const int32_t inLine = TextBox(u"え", 6000);
    frames->SetType(inLine, S::kCharacterAnchored);
    // Linked directly in the table, b now has a next frame and c a previous one, while a stays
    // free at both ends.
    ASSERT_EQ(frames->LinkFrames(b, c), 1);
    struct Case {
        const char* what;
        std::vector<int32_t> frames;
        int32_t answer;
    };
    // A single chained box answers kLinkChained, so being chained outweighs the missing second
    // frame. In {c, b} the ends that would meet are both free, c having no next and b no previous,
    // yet linking them would close a ring. In the last case b still leads to c and the answer is 0
    // all the same: a frame that is appended needs only its previous side free.
    const Case cases[] = {
        {"nothing", {}, S::kLinkNeedsTwo},
        {"one box", {a}, S::kLinkNeedsTwo},
        {"one box with a next frame", {b}, S::kLinkChained},
        {"a box and a merge field", {a, merge}, S::kLinkKindsDiffer},
        {"a box that has a next frame first", {b, a}, S::kLinkChained},
        {"a box that has a previous frame after another", {a, c}, S::kLinkChained},
        {"a chain's last box to its first", {c, b}, S::kLinkChained},
        {"a character-anchored box", {a, inLine}, S::kLinkCharacterFrame},
        {"two free boxes", {a, b}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        for (const int32_t frame : test.frames) ASSERT_EQ(Selection().Add(frame), 1);
        EXPECT_EQ(Selection().IsExecutable(1), test.answer);
        // Each case must start from an empty selection, or its frames would be judged together
        // with those of the case before.
        for (const int32_t frame : test.frames) ASSERT_EQ(Selection().Remove(frame), 1);
    }
}

TEST_F(FrameLinkEditTest, BoxesLinkInSelectionOrderIntoOneText) {
    const int32_t a = TextBox(u"あ", 0);
    const int32_t b = TextBox(u"い", 2000);
    const int32_t c = TextBox(u"う", 4000);
    // Neither creation order nor position on the page matches this order, so the chain c, a, b can
    // only come from the selection.
    Select({c, a, b});
    ASSERT_EQ(Selection().IsExecutable(1), 0);
    EXPECT_TRUE(CFrameLinkEdit(*controller).Link());
    EXPECT_EQ(frames->GetPrevLink(c), -1);
    EXPECT_EQ(frames->GetNextLink(c), a);
    EXPECT_EQ(frames->GetNextLink(a), b);
    EXPECT_EQ(frames->GetNextLink(b), -1);
    for (const int32_t frame : {a, b, c}) {
        // One shared store id shows that the boxes refer to the same text, not to equal copies of
        // it.
        EXPECT_EQ(frames->GetFrameTextStoreId(frame), frames->GetFrameTextStoreId(c));
        EXPECT_EQ(TextOf(frame), u"うあい");
    }
}

// Two chains joined by linking the first one's last box to the second one's head: one text, laid
// out through one area.
TEST_F(FrameLinkEditTest, LinkingTwoChainsJoinsTheirTexts) {
    const int32_t a = TextBox(u"あ", 0);
    const int32_t b = TextBox(u"い", 2000);
    const int32_t c = TextBox(u"う", 4000);
    const int32_t d = TextBox(u"え", 6000);
    // The third pair relies on the first two: b is then the tail of a-b and c the head of c-d, so
    // the ends that meet are free and the chain becomes a, b, c, d.
    for (const auto& pair : {std::pair{a, b}, std::pair{c, d}, std::pair{b, c}}) {
        Select({pair.first, pair.second});
        ASSERT_EQ(Selection().IsExecutable(1), 0);
        ASSERT_TRUE(CFrameLinkEdit(*controller).Link());
        // Left selected, this pair would be part of the next link.
        ASSERT_EQ(Selection().Remove(pair.first), 1);
        ASSERT_EQ(Selection().Remove(pair.second), 1);
    }
    int32_t tail = a;
    // The argument is moved in place, from a along the next links to d.
    frames->GoToChainTail(tail);
    EXPECT_EQ(tail, d);
    const CAAreaLayout* area = document.manager->FindFrameObject(a)->GetAreaLayout();
    ASSERT_NE(area, nullptr);
    for (const int32_t frame : {a, b, c, d}) {
        EXPECT_EQ(TextOf(frame), u"あいうえ");
        ASSERT_NE(document.manager->FindFrameObject(frame), nullptr);
        // Comparing addresses proves that the four frames share a single area layout.
        EXPECT_EQ(document.manager->FindFrameObject(frame)->GetAreaLayout(), area);
    }
}

TEST_F(FrameLinkEditTest, SplittingAndReleasingGiveTheFramesCutOffANewText) {
    const int32_t a = TextBox(u"あ", 0);
    const int32_t b = TextBox(u"い", 2000);
    const int32_t c = TextBox(u"う", 4000);
    Select({a, b, c});
    ASSERT_TRUE(CFrameLinkEdit(*controller).Link());

    // Split after the middle box: A and B stay one chain, C alone with an empty text.
    EXPECT_TRUE(CFrameLinkEdit(*controller).SplitBoxAfter(b));
    EXPECT_EQ(frames->GetNextLink(b), -1);
    EXPECT_EQ(frames->GetPrevLink(c), -1);
    // The whole text stays with the boxes before the cut. The character that c brought into the
    // chain is not handed back to it.
    EXPECT_EQ(TextOf(a), u"あいう");
    EXPECT_EQ(TextOf(b), u"あいう");
    EXPECT_EQ(TextOf(c), u"");
    EXPECT_FALSE(CFrameLinkEdit(*controller).SplitBoxAfter(c)) << "no frame after it";

    // Releasing the head: it gets its own empty text, the box after it keeps the chain's.
    EXPECT_TRUE(CFrameLinkEdit(*controller).ReleaseBox(a));
    EXPECT_EQ(frames->IsFrameChained(a), 0);
    // The earlier split already cut c off, so releasing a leaves b alone and it no longer counts
    // as chained.
    EXPECT_EQ(frames->IsFrameChained(b), 0);
    EXPECT_EQ(TextOf(a), u"");
    EXPECT_EQ(TextOf(b), u"あいう");
    EXPECT_TRUE(CFrameLinkEdit(*controller).ReleaseBox(a)) << "a box in no chain";
}

TEST_F(FrameLinkEditTest, MergeFieldsLinkShowingTheFirstFieldsItem) {
    std::vector<CMergeFieldDocFrame*> fields;
    std::vector<int32_t> made;
    for (const int32_t item : {3, 5}) {
        const int32_t index = frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
        frames->SetType(index, 2);
        // Ownership went to the table on registration, so the field is fetched back from there to
        // set its item.
        auto* field = static_cast<CMergeFieldDocFrame*>(frames->GetFrame(index));
        field->SetMergeItem(item);
        fields.push_back(field);
        made.push_back(index);
    }
    Select({made[0], made[1]});
    ASSERT_EQ(Selection().IsExecutable(1), 0);
    EXPECT_TRUE(CFrameLinkEdit(*controller).Link());
    EXPECT_EQ(frames->GetNextLink(made[0]), made[1]);
    // The second field gives up its own item 5 for the 3 of the field selected first.
    EXPECT_EQ(fields[1]->GetMergeItem(), 3);
    // Splitting at the end of a chain succeeds here and leaves the link as it was, whereas
    // SplitBoxAfter returns false for a box with nothing after it.
    EXPECT_TRUE(CFrameLinkEdit(*controller).SplitMergeFieldAfter(made[1])) << "a merge field at its chain's end";
    EXPECT_EQ(frames->GetNextLink(made[0]), made[1]);
    EXPECT_TRUE(CFrameLinkEdit(*controller).ReleaseMergeField(made[0]));
    EXPECT_EQ(frames->IsFrameChained(made[1]), 0);
}

TEST_F(FrameLinkEditTest, StackingCommandsKeepTheSelectedFramesInTheirOrder) {
    std::vector<int32_t> made;
    for (int i = 0; i < 6; ++i) made.push_back(TextBox(u"", 0));
    // Z-order starts at 1 and follows registration, so made[1] is at 2 and made[3] at 4.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(frames->GetFrameZOrder(made[i]), i + 1);
    // Selected in reverse of their stacking. The results below keep made[1] under made[3], so the
    // existing z-order decides and not the selection order.
    Select({made[3], made[1]});
    CFrameOrderEdit(*controller).BringToFront();
    EXPECT_EQ(frames->GetFrameZOrder(made[1]), 5);
    EXPECT_EQ(frames->GetFrameZOrder(made[3]), 6);
    CFrameOrderEdit(*controller).SendToBack();
    EXPECT_EQ(frames->GetFrameZOrder(made[1]), 1);
    EXPECT_EQ(frames->GetFrameZOrder(made[3]), 2);
    // Every box overlaps the others: one step up passes the nearest box above.
    CFrameOrderEdit(*controller).BringFrameForward(made[3]);
    EXPECT_EQ(frames->GetFrameZOrder(made[3]), 3);
}

// One step of several frames passes the nearest overlapping frame, their order kept.
TEST_F(FrameLinkEditTest, AStepOfSeveralFramesKeepsTheirOrder) {
    const int32_t low = TextBox(u"", 0);
    const int32_t middle = TextBox(u"", 0);
    const int32_t high = TextBox(u"", 0);
    // The two selected boxes overlap each other as well, but the frame to pass is high, the
    // nearest one outside the selection. Both go above it, from low 1, middle 2, high 3 to high 1,
    // low 2, middle 3.
    Select({low, middle});
    CFrameOrderEdit(*controller).BringForward();
    EXPECT_EQ(frames->GetFrameZOrder(high), 1);
    EXPECT_EQ(frames->GetFrameZOrder(low), 2);
    EXPECT_EQ(frames->GetFrameZOrder(middle), 3);
    CFrameOrderEdit(*controller).SendBackward();
    EXPECT_EQ(frames->GetFrameZOrder(low), 1);
    EXPECT_EQ(frames->GetFrameZOrder(middle), 2);
    EXPECT_EQ(frames->GetFrameZOrder(high), 3);
}

TEST_F(FrameLinkEditTest, AStepPastNoOverlappingFrameChangesNothing) {
    const int32_t low = TextBox(u"", 0);
    // The tops lie 5000 apart, more than either side of a 3000 by 1000 box, so the two cannot
    // overlap.
    const int32_t high = TextBox(u"", 5000);
    Select({low});
    CFrameOrderEdit(*controller).BringForward();
    CFrameOrderEdit(*controller).SendBackward();
    EXPECT_EQ(frames->GetFrameZOrder(low), 1);
    EXPECT_EQ(frames->GetFrameZOrder(high), 2);
    // Moving between the layers behind and in front of the text needs no overlapping frame, unlike
    // the steps above.
    CFrameOrderEdit(*controller).SendBehindText();
    EXPECT_EQ(frames->IsFrontLayer(low), 0);
    CFrameOrderEdit(*controller).BringInFrontOfText();
    EXPECT_EQ(frames->IsFrontLayer(low), 1);
}

}  // namespace
}  // namespace vlk::testing

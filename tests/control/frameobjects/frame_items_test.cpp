// The frame collections and item objects of the frame controller, called by name as a host
// does: the frames of one kind in slot order, picked by position or name and enumerated, items
// that read their frame afresh (defaults once it is gone or the controller went), and the
// controller's services on frames (shown whole, link targets).

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/core/shell/undo_journal.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;

using Object = plat::ComPtr<kelto::CDispatchPart>;
using Arguments = std::initializer_list<kelto::CMacroArgSpec>;

void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, Arguments arguments,
          kelto::CMacroValue& result) {
    const auto frame = test::MakeFrame(arguments);
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
}

Object ObjectOf(const kelto::CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kObject || value.GetObject() == nullptr) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

double Number(kelto::CDispatchPart& part, const char16_t* name) {
    kelto::CMacroValue result;
    Call(part, name, kGet, {}, result);
    return result.ToDouble();
}

std::u16string Text(kelto::CDispatchPart& part, const char16_t* name) {
    kelto::CMacroValue result;
    Call(part, name, kGet, {}, result);
    kelto::CMacroString text;
    result.ToString(text);
    return std::u16string(text.View());
}

class FrameItemsTest : public testing::FrameControllerFixture {
protected:
    Object Collection(uint16_t kind) {
        CFrameCollection* collection = controller->GetCollectionOfKind(kind);
        return collection != nullptr ? collection->GetCollectionDispatch() : nullptr;
    }
    static Object Item(kelto::CDispatchPart& collection, const kelto::CMacroArgSpec& index) {
        kelto::CMacroValue result;
        Call(collection, u"Item", kMethod, {index}, result);
        return ObjectOf(result);
    }
    int32_t Named(std::unique_ptr<CDocFrame> frame, const char16_t* name) {
        const int32_t index = frames->RegisterFrame(std::move(frame));
        EXPECT_GE(index, 0);
        EXPECT_EQ(frames->SetName(index, name), 1);
        return index;
    }
    static Object Next(kelto::IMacroEnumVariant& enumerator) {
        kelto::CMacroValue value;
        if (enumerator.Next(1, &value, nullptr) != plat::S_OK) return nullptr;
        return ObjectOf(value);
    }
};

TEST_F(FrameItemsTest, EachCollectionShowsItsKindInSlotOrder) {
    const int32_t merge = Named(std::make_unique<CMergeFieldDocFrame>(), u"差込");
    const int32_t first = PlacedFrame(true);
    const int32_t second = Named(std::make_unique<CLayoutBoxDocFrame>(), u"枠2");
    const Object boxes = Collection(CDocFrame::kLayoutBox);
    const Object merges = Collection(CDocFrame::kMergeField);
    ASSERT_TRUE(boxes && merges);
    EXPECT_EQ(boxes.Get(), Collection(CDocFrame::kLayoutBox).Get()) << "the controller keeps its collections";
    EXPECT_EQ(Collection(CDocFrame::kFigure).Get(), nullptr);

    EXPECT_EQ(Number(*boxes, u"Count"), 2);
    EXPECT_EQ(Number(*merges, u"Count"), 1);
    EXPECT_EQ(Number(*Item(*merges, test::Short(1)), u"FrameID"), merge) << "whatever its slot";
    EXPECT_EQ(Number(*Item(*boxes, test::Long(2)), u"FrameID"), second);
    EXPECT_EQ(Number(*Item(*boxes, test::Text(u"枠2")), u"FrameID"), second);
    EXPECT_EQ(Number(*Item(*boxes, test::Text(u"")), u"FrameID"), first) << "the first box without a name";
    for (const kelto::CMacroArgSpec& missing : {test::Short(0), test::Short(3), test::Double(1.0), test::Text(u"差込")}) {
        EXPECT_EQ(Item(*boxes, missing).Get(), nullptr);
    }
    EXPECT_NE(Item(*boxes, test::Short(1)).Get(), Item(*boxes, test::Short(1)).Get()) << "a new item every call";

    // The first box deleted: position 1 is the next box of the kind.
    ASSERT_EQ(frames->DeleteFrame(first), 1);
    EXPECT_EQ(Number(*boxes, u"Count"), 1);
    EXPECT_EQ(Number(*Item(*boxes, test::Short(1)), u"FrameID"), second);
}

TEST_F(FrameItemsTest, AnItemReadsItsFrameAndDefaultsOnceItIsGone) {
    const int32_t box = PlacedFrame(true);
    frames->SetHOffset(box, 1234);
    frames->SetHAlign(box, 1);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    EXPECT_EQ(Number(*item, u"ObjectType"), 101);
    EXPECT_EQ(Number(*item, u"Type"), 3) << "page-anchored, shown 1-based";
    EXPECT_EQ(Number(*item, u"HAlign"), 2);
    EXPECT_DOUBLE_EQ(Number(*item, u"HOffset"), 12.34);
    EXPECT_DOUBLE_EQ(Number(*item, u"Width"), 10.0);
    EXPECT_EQ(Number(*item, u"Page"), 1);
    EXPECT_EQ(Number(*item, u"Location"), 0) << "a page-anchored frame";
    EXPECT_EQ(Number(*item, u"Selected"), 0);
    ASSERT_EQ(controller->GetFrameSelection().Add(box), 1);
    EXPECT_NE(Number(*item, u"Selected"), 0);

    ASSERT_EQ(frames->DeleteFrame(box), 1);
    EXPECT_DOUBLE_EQ(Number(*item, u"Width"), -0.01);
    EXPECT_DOUBLE_EQ(Number(*item, u"HOffset"), 0.0);
    EXPECT_EQ(Number(*item, u"Type"), 1);
    EXPECT_EQ(Number(*item, u"Page"), 0);
    EXPECT_EQ(Text(*item, u"name"), u"");
    EXPECT_EQ(Number(*item, u"FrameID"), box);
}

TEST_F(FrameItemsTest, EachWriteIsOneUndoStepAndBadValuesChangeNothing) {
    const int32_t box = PlacedFrame(true);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    const auto put = [&item](const char16_t* name, const kelto::CMacroArgSpec& value) {
        kelto::CMacroValue result;
        Call(*item, name, kelto::invoke_flag::kPropertyPut, {value}, result);
    };
    const int32_t other = Named(std::make_unique<CLayoutBoxDocFrame>(), u"他");

    put(u"Width", test::Double(20.259));
    EXPECT_EQ(frames->GetWidth(box), 2025) << "hundredths truncated";
    const double left = Number(*item, u"Left");
    put(u"HOffset", test::Double(15.0));
    CALayoutRect rect;
    ASSERT_EQ(controller->GetLayoutManager().GetFrameRect(box, rect), 1);
    EXPECT_EQ(rect.Right - rect.Left, 2025) << "the box is placed anew";
    EXPECT_DOUBLE_EQ(Number(*item, u"Left"), left + 15.0);
    put(u"HAlign", test::Short(3));
    EXPECT_EQ(frames->GetHAlign(box), 2);
    put(u"Print", test::Bool(false));
    EXPECT_EQ(Number(*item, u"Print"), 0);
    put(u"name", test::Text(u"枠"));
    EXPECT_EQ(Text(*item, u"name"), u"枠");

    // Refused values open no undo step: the undos below take back the writes above one by one.
    for (const char16_t* refused : {u"他", u"", u"123456789012345678901234567890123"}) put(u"name", test::Text(refused));
    put(u"Width", test::Double(1e12));
    put(u"Type", test::Short(-32768));
    EXPECT_EQ(Text(*item, u"name"), u"枠");
    EXPECT_EQ(frames->GetWidth(box), 2025);

    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Text(*item, u"name"), u"");
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_NE(Number(*item, u"Print"), 0);
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(frames->GetHAlign(box), 0);
    EXPECT_EQ(frames->GetHOffset(box), 1500);

    // The item of a deleted frame writes nothing.
    const int32_t otherWidth = frames->GetWidth(other);
    ASSERT_EQ(frames->DeleteFrame(box), 1);
    put(u"Width", test::Double(5.0));
    EXPECT_EQ(frames->GetWidth(other), otherWidth);
}

TEST_F(FrameItemsTest, TheItemOfAFrameComesFromTheCollectionOfItsKind) {
    const int32_t merge = frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    const int32_t figure = frames->RegisterFrame(std::make_unique<CFigureDocFrame>());
    ASSERT_GE(figure, 0);
    EXPECT_EQ(Number(*controller->GetFrameItem(merge), u"ObjectType"), 102);
    for (const int32_t id : {figure, -1, 999}) EXPECT_EQ(controller->GetFrameItem(id).Get(), nullptr) << id;
    EXPECT_EQ(controller->GetCurrentFrameItem(-1).Get(), nullptr) << "no caret: no frame at the caret";
    EXPECT_EQ(controller->GetFrameAtCaret(), -1);
}

TEST_F(FrameItemsTest, EnumerationWalksTheKindAndEndsWithIt) {
    const int32_t first = PlacedFrame(true);
    const int32_t second = PlacedFrame(false);
    const Object boxes = Collection(CDocFrame::kLayoutBox);
    const auto enumerator = kelto::NewEnumerator(*boxes);
    ASSERT_TRUE(enumerator);
    EXPECT_EQ(Number(*Next(*enumerator), u"FrameID"), first);
    EXPECT_EQ(Number(*Next(*enumerator), u"FrameID"), second);
    EXPECT_FALSE(Next(*enumerator));
    ASSERT_EQ(enumerator->Reset(), plat::S_OK);
    EXPECT_EQ(enumerator->Skip(5), plat::S_FALSE) << "only two to pass";
    EXPECT_FALSE(Next(*enumerator));

    const auto empty = kelto::NewEnumerator(*Collection(CDocFrame::kEmbeddedObject));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(Next(*empty));
}

TEST_F(FrameItemsTest, ItemsOfAControllerThatWentFindNothing) {
    const int32_t box = PlacedFrame(true);
    Object item;
    {
        CFrameController other(document.control, *frames, *document.manager);
        item = other.GetFrameItem(box);
        ASSERT_TRUE(item);
        EXPECT_DOUBLE_EQ(Number(*item, u"Width"), 10.0);
    }
    EXPECT_DOUBLE_EQ(Number(*item, u"Width"), -0.01);
    EXPECT_EQ(Number(*item, u"FrameID"), box);
    kelto::CMacroValue parent;
    Call(*item, u"Parent", kGet, {}, parent);
    EXPECT_EQ(parent.GetType(), kelto::macro_type::kEmpty);
}

TEST_F(FrameItemsTest, LinkTargetsLeaveOutTheFrameAndItsChain) {
    const int32_t head = PlacedFrame(true);
    const int32_t tail = PlacedFrame(true);
    const int32_t alone = PlacedFrame(false);
    ASSERT_EQ(frames->LinkFrames(head, tail), 1);
    EXPECT_FALSE(controller->IsLinkTargetAllowed(alone, alone));
    EXPECT_TRUE(controller->IsLinkTargetAllowed(alone, head)) << "an unchained frame may go anywhere else";
    EXPECT_FALSE(controller->IsLinkTargetAllowed(tail, head)) << "the chain is walked from its head";
    EXPECT_TRUE(controller->IsLinkTargetAllowed(tail, alone));

    // Links read from a file that run in a circle end the walk.
    ASSERT_EQ(frames->LinkFrames(tail, head), 1);
    EXPECT_TRUE(controller->IsLinkTargetAllowed(head, alone));
}

TEST_F(FrameItemsTest, AFrameShowsWholeOnlyInsideItsPage) {
    const int32_t box = PlacedFrame(true);
    EXPECT_TRUE(controller->IsFrameShownWhole(box));
    EXPECT_EQ(controller->InvalidateFrame(box), 1);
    const int32_t unplaced = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
    EXPECT_FALSE(controller->IsFrameShownWhole(unplaced));
    EXPECT_EQ(controller->InvalidateFrame(unplaced), -1);
    EXPECT_EQ(controller->EnterFrameText(unplaced), 0) << "confirmed to the host, caret left alone";
}

}  // namespace
}  // namespace vlk

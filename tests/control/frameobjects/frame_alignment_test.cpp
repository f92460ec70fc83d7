// __SetAlignment of the frame items and the hyperlinks of embedded objects' frames, called by
// name as a host does: the settings stored by anchor type in one undo step, refusals that change
// nothing, and the hyperlink cancel of the selected frames with its undo.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::alignment_test {
namespace {

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;

using Object = plat::ComPtr<kelto::CDispatchPart>;

double Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
            std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
    const auto frame = test::MakeFrame(arguments);
    kelto::CMacroValue result;
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    return result.ToDouble();
}

// __SetAlignment with the type, the two alignments and the offsets, base positions 1 and 2,
// TextAlign 4, the decoration flag and a margin of 1.5.
double SetAlignment(kelto::CDispatchPart& item, int32_t type, int32_t hAlign, int32_t vAlign, double hOffset,
                    double vOffset) {
    return Call(item, u"__SetAlignment", kMethod,
                {test::Short(type), test::Short(hAlign), test::Short(vAlign), test::Double(hOffset),
                 test::Double(vOffset), test::Short(1), test::Short(2), test::Short(4), test::Bool(true),
                 test::Double(1.5)});
}

class FrameAlignmentTest : public testing::FrameControllerFixture {
protected:
    CFrameProperties Properties(int32_t frame) const { return frames->GetFrame(frame)->GetProperties(); }
    CUndoJournal& Journal() { return *document.control.GetUndoJournal(); }
};

TEST_F(FrameAlignmentTest, SettingsAreStoredByAnchorTypeInOneUndoStep) {
    const int32_t box = PlacedFrame(true);  // page-anchored
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    const CFrameProperties before = Properties(box);

    EXPECT_EQ(SetAlignment(*item, 3, 3, 2, 12.345, 5), 0);
    CFrameProperties after = Properties(box);
    EXPECT_EQ(after.Type, 2);
    EXPECT_EQ(after.HAlign, 2);
    EXPECT_EQ(after.VAlign, 1);
    EXPECT_EQ(after.HOffset, 1234) << "hundredths truncated";
    EXPECT_EQ(after.VOffset, 500);
    EXPECT_EQ(after.CharFrameBasePosition, 1) << "stored as given";
    EXPECT_EQ(after.PageFrameBasePosition, 1);
    EXPECT_EQ(after.TextAlign, 3);
    EXPECT_EQ(after.TextAlignAsDecoration, 1);
    EXPECT_EQ(after.TextMargin, 150);

    // Type 0 keeps the type; 0 keeps an alignment; a negative offset is raised to 0.
    EXPECT_EQ(SetAlignment(*item, 0, 0, 0, -3, 1), 0);
    after = Properties(box);
    EXPECT_EQ(after.HAlign, 2);
    EXPECT_EQ(after.VAlign, 1);
    EXPECT_EQ(after.HOffset, 0);
    EXPECT_EQ(after.VOffset, 100);

    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Properties(box).HOffset, 1234);
    ASSERT_EQ(Journal().Undo(), 1);
    after = Properties(box);
    EXPECT_EQ(after.HAlign, before.HAlign);
    EXPECT_EQ(after.VAlign, before.VAlign);
    EXPECT_EQ(after.HOffset, before.HOffset);
    EXPECT_EQ(after.TextAlign, before.TextAlign);
    EXPECT_EQ(after.TextMargin, before.TextMargin);
    EXPECT_EQ(after.PageFrameBasePosition, before.PageFrameBasePosition);
}

TEST_F(FrameAlignmentTest, AlignmentsTheAnchorTypeDoesNotUseAreStoredAsZero) {
    struct Case {
        int16_t type;        // stored
        int16_t wantHAlign;  // after HAlign 3 and VAlign 3
        int16_t wantVAlign;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 0}, Case{2, 2, 2}}) {
        const int32_t box = PlacedFrame(true);
        frames->SetType(box, c.type);
        frames->SetHAlign(box, 1);
        frames->SetVAlign(box, 1);
        EXPECT_EQ(SetAlignment(*controller->GetFrameItem(box), c.type + 1, 3, 3, 0, 0), 0);
        EXPECT_EQ(Properties(box).HAlign, c.wantHAlign) << "type " << c.type;
        EXPECT_EQ(Properties(box).VAlign, c.wantVAlign) << "type " << c.type;
    }
}

TEST_F(FrameAlignmentTest, RefusedAlignmentsChangeNothing) {
    const int32_t box = PlacedFrame(true);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    EXPECT_EQ(SetAlignment(*item, 3, 2, 2, 7, 7), 0);
    const CFrameProperties kept = Properties(box);

    // Without a caret site no line can take the anchor: a new anchor type is refused.
    EXPECT_EQ(SetAlignment(*item, 2, 1, 1, 1, 1), 0);
    // No such type; an offset whose hundredths do not fit 32 bits; a setting with nothing below.
    EXPECT_EQ(SetAlignment(*item, 5, 1, 1, 1, 1), 0);
    EXPECT_EQ(SetAlignment(*item, 3, 1, 1, 3e7, 1), 0);
    EXPECT_EQ(SetAlignment(*item, 3, -32768, 1, 1, 1), 0);
    const CFrameProperties now = Properties(box);
    EXPECT_EQ(now.HAlign, kept.HAlign);
    EXPECT_EQ(now.HOffset, kept.HOffset);
    EXPECT_EQ(now.VOffset, kept.VOffset);
    EXPECT_EQ(now.Type, kept.Type);
    // The refusals left no step of their own: one Undo takes back the first alignment.
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Properties(box).HOffset, 0);
}

class FrameHyperlinkTest : public testing::FrameControllerFixture {
protected:
    int32_t LinkedFrame(const char16_t* address) {
        auto frame = std::make_unique<CEmbedDocFrame>();
        if (address != nullptr) {
            EXPECT_EQ(frame->GetHyperlinkRecord()->Address.Set(address), 1);
            EXPECT_EQ(frame->GetHyperlinkRecord()->Caption.Set(u"caption"), 1);
        }
        const int32_t index = frames->RegisterFrame(std::move(frame));
        EXPECT_GE(index, 0);
        return index;
    }
    const CHyperlinkRecord& Link(int32_t frame) const { return *frames->GetHyperlinkRecord(frame); }
    CUndoJournal& Journal() { return *document.control.GetUndoJournal(); }
};

TEST_F(FrameHyperlinkTest, CancelCutsTheSelectedFramesLinksInOneUndoStep) {
    const int32_t first = LinkedFrame(u"http://a");
    const int32_t second = LinkedFrame(u"http://b");
    const int32_t plain = LinkedFrame(nullptr);
    const int32_t unselected = LinkedFrame(u"http://c");
    EXPECT_EQ(controller->CancelSelectedHyperlinks(), 0) << "nothing selected";
    for (const int32_t frame : {first, plain, second}) ASSERT_EQ(controller->GetFrameSelection().Add(frame), 1);
    const Object item = controller->GetFrameItem(first);
    ASSERT_TRUE(item);
    EXPECT_NE(Call(*item, u"xvlEnableHyperlink", kGet), 0);

    EXPECT_EQ(controller->CancelSelectedHyperlinks(), 2);
    EXPECT_FALSE(Link(first).IsPresent());
    EXPECT_FALSE(Link(first).Caption.IsSet());
    EXPECT_FALSE(Link(second).IsPresent());
    EXPECT_TRUE(Link(unselected).IsPresent());
    EXPECT_EQ(Call(*item, u"xvlEnableHyperlink", kGet), 0);

    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Link(first).Address.View(), u"http://a");
    EXPECT_EQ(Link(first).Caption.View(), u"caption");
    EXPECT_EQ(Link(second).Address.View(), u"http://b");
}

}  // namespace
}  // namespace vlk::alignment_test

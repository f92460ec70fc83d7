// The macro records of frame operations that end a tracking: a move, a copy, a resize and a zoom
// of a laid-out layout box record their function with the page and rectangle when the pointer
// gave the position, an empty array when it did not, and nothing while recording is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/automation/edit/frame_unit.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "tests/control/automation/edit/frame_operation_fixture.h"
#include "tests/control/automation/edit/macro_record_log.h"

namespace vlk::testing {
namespace {

std::string Hundredths(int32_t units) { return MacroRecordLog::Hundredths(units); }

class FrameTrackingRecordsTest : public FrameOperationFixture {
protected:
    void SetUp() override {
        FrameOperationFixture::SetUp();
        Control().SetEventSink(&records_);
        Control().SetMacroRecording(true);
    }
    void TearDown() override {
        Control().SetMacroRecording(false);
        FrameOperationFixture::TearDown();
    }

    MacroRecordLog records_;
};

// A move, resize or zoom from (0, 0) to the point, its steps given by the pointer or by keys.
TEST_F(FrameTrackingRecordsTest, AnEndedTrackingRecordsItsFunctionWithThePositionThePointerGave) {
    struct Case {
        int32_t stage;
        bool pointer;
        CALayoutPoint to;
        const char* start;  // what the operation's start records
        int32_t function;   // what its end records
    } cases[] = {
        {CFrameUnit::kMove, true, {500, 300}, "703[]", 702},
        {CFrameUnit::kMove, false, {500, 300}, "703[]", 702},
        {CFrameUnit::kResize, true, {600, 100}, "706[1]", 705},
        {CFrameUnit::kResize, false, {600, 100}, "706[1]", 705},
        {CFrameUnit::kZoom, true, {600, 100}, "712[1]", 711},
    };
    const int32_t frame = AddPageFrame();
    for (const Case& c : cases) {
        Frames().SetSize(frame, 3000, 2000);
        Frames().SetOffset(frame, FramePoint{4000, 5000});
        ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        CFrameUnit* unit = StartOn(frame, c.stage);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->SetActiveCorner(1));  // bottom right
        records_.lines.clear();
        ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
        ASSERT_EQ(c.pointer ? unit->TrackPointerTo(c.to, 0) : unit->TrackTo(c.to, 0), 1);
        ASSERT_EQ(unit->Commit(false, false, false), 1);

        const CALayoutRect rect = RectOf(frame);
        std::string end = std::to_string(c.function) + "[";
        if (c.pointer && c.function == 702) {
            end += "1," + Hundredths(rect.Left) + "," + Hundredths(rect.Top);
        } else if (c.pointer && c.function == 705) {
            end += Hundredths(rect.Width()) + "," + Hundredths(rect.Height()) + ",1";
        } else if (c.pointer) {
            end += std::to_string(Frames().GetWidth(frame)) + "," + std::to_string(Frames().GetHeight(frame)) + ",1";
        }
        EXPECT_EQ(records_.lines, (std::vector<std::string>{c.start, end + "]"})) << c.stage << " " << c.pointer;
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

// A marked frame dragged by the mouse in the selection sub-mode records its move's start, then
// its end at the place the pointer took it.
TEST_F(FrameTrackingRecordsTest, AMouseDragOfAMarkedFrameRecordsItsStartAndItsEnd) {
    const int32_t frame = AddPageFrame();
    const CALayoutRect from = RectOf(frame);
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->SelectFrame(frame, false), 1);
    records_.lines.clear();
    const CALayoutPoint press{from.Left + 100, from.Top + 100};
    ASSERT_EQ(unit->BeginDragAt(press, 0), 1);
    EXPECT_EQ(records_.lines, std::vector<std::string>{"703[]"});
    ASSERT_EQ(unit->TrackPointerTo({press.X + 500, press.Y + 300}, 0), 1);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    const CALayoutRect to = RectOf(frame);
    ASSERT_NE(to, from) << "the frame moved";
    EXPECT_EQ(records_.lines, (std::vector<std::string>{"703[]", "702[1," + Hundredths(to.Left) + "," +
                                                                      Hundredths(to.Top) + "]"}));
}

// A duplicate, a repeated duplicate and a move completed with Control copy the box: each records
// 696 with the page and the first copy's top left corner, where the operation took it.
TEST_F(FrameTrackingRecordsTest, CopiesRecordTheFirstCopysPlace) {
    const int32_t box = AddParagraphBox({1000, 1000});
    const CALayoutRect from = RectOf(box);
    const CALayoutPoint press{from.Left + 100, from.Top + 100};
    for (const int32_t stage : {CFrameUnit::kDuplicateOne, CFrameUnit::kDuplicateSeveral, CFrameUnit::kMove}) {
        const int32_t frames = Frames().GetLiveFrameCount();
        CFrameUnit* unit = StartOn(box, stage);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->BeginAt(press, 0, 0), 1);
        ASSERT_EQ(unit->TrackPointerTo({press.X + 500, press.Y + 300}, 0), 1);
        const CALayoutRect to = unit->Operation()->Items().front().To;
        ASSERT_NE(to, from) << "the operation moved";
        records_.lines.clear();
        ASSERT_TRUE(unit->Duplicate()) << stage;
        EXPECT_GT(Frames().GetLiveFrameCount(), frames) << "copied";
        EXPECT_EQ(records_.lines, std::vector<std::string>{"696[1," + Hundredths(to.Left) + "," + Hundredths(to.Top) + "]"})
            << stage;
        EXPECT_EQ(RectOf(box), from) << "the box stays";
        static_cast<void>(Control().SetFunctionMode(1));
    }
}

// A make a script starts at the caret records its start without a position.
TEST_F(FrameTrackingRecordsTest, AMakeStartedAtTheCaretRecordsNoPosition) {
    CFrameController& controller = *GetDocumentModel(Control())->GetFrameController();
    controller.GetFrameSetup().SetMakeKind(CFrameSetup::kMakeLayoutBox);
    controller.GetFrameSetup().SetAnchorType(CFrameTracker::kPageAnchor);
    controller.BeginOperation(CFrameController::kMakeLayoutBox);
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    records_.lines.clear();
    unit->ToggleOperation(0);
    ASSERT_TRUE(unit->IsOperationActive());
    EXPECT_EQ(records_.lines, (std::vector<std::string>{"-2147483648[]", "774[]"}));
}

TEST_F(FrameTrackingRecordsTest, NothingIsRecordedWhileRecordingIsOffOrWhenNothingMoved) {
    const int32_t frame = AddPageFrame();
    Control().SetMacroRecording(false);
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
    ASSERT_EQ(unit->TrackPointerTo({500, 300}, 0), 1);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4500, 5300, 3000, 2000})) << "the frame moved";
    EXPECT_TRUE(records_.lines.empty());

    // A release where the press was: the step applies nothing, and says so.
    Control().SetMacroRecording(true);
    unit = StartFrameOperation(EditRoot(), CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    records_.lines.clear();
    ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
    ASSERT_EQ(unit->TrackPointerTo({0, 0}, 0), 1);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    EXPECT_EQ(records_.lines, (std::vector<std::string>{"703[]", "22[]"}));
}

}  // namespace
}  // namespace vlk::testing

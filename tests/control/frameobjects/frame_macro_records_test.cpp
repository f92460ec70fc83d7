// The macro records of frame operations as the host receives them: each function with its array
// written out element by element, the placement records, the record of an object inserted from a
// dropped file, and what the position-recorded flag and macro recording switch off.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

// Every xvlMacroRecord as "function: elements", an element as L<long>, D<double>, T<text> or -
// for an empty one, in index order.
class RecordLog final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        // Other events reach the same sink and are dropped. A macro record carries the function
        // number first and its array second.
        if (event.dispid != event_id::kMacroRecord || values.size() < 2) return;
        std::string line = std::to_string(values[0].ToLong()) + ":";
        // A second value that is no array still logs the function, with nothing after the colon.
        if (const kelto::MacroArray* array = values[1].GetType() == kelto::macro_type::kArray ? values[1].GetArray() : nullptr) {
            array->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
                line += " " + Describe(element);
            });
        }
        records.push_back(line);
    }
    static std::string Describe(const kelto::CMacroValue& element) {
        switch (element.GetType()) {
            case kelto::macro_type::kLong: return "L" + std::to_string(element.ToLong());
            case kelto::macro_type::kDouble: {
                char text[32];
                // %g drops trailing zeros, so 12.5 is logged as D12.5 and -3.0 as D-3.
                std::snprintf(text, sizeof text, "D%g", element.ToDouble());
                return text;
            }
            case kelto::macro_type::kString: {
                kelto::CMacroString holder;
                element.ToString(holder);
                // Each character is narrowed to a char, which suits the plain ASCII names used in
                // these tests.
                return "T" + std::string(holder.View().begin(), holder.View().end());
            }
            // Types other than long, double and string also end up as a dash, not only empty
            // elements.
            default: return "-";
        }
    }
    std::vector<std::string> records;
};

// Connects a log to the document as its event sink and switches macro recording on, so that each
// test can call a recording method of the controller and compare the lines logged.
class FrameMacroRecordsTest : public testing::FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        auto site = std::make_unique<FakeCaretSite>();
        // The controller takes ownership of the site below. This plain pointer lets a test change
        // the caret's box kind afterwards.
        caret = site.get();
        controller->SetCaretSite(std::move(site));
        document.control.SetEventSink(&log);
        document.control.SetMacroRecording(true);
    }
    // The log is a member of this class and is destroyed before the fixture's document, so the
    // document must let go of it first.
    void TearDown() override { document.control.SetEventSink(nullptr); }

    FakeCaretSite* caret = nullptr;
    RecordLog log;
};

TEST_F(FrameMacroRecordsTest, PlacementRecordsTheSelectionThePointAndTheFrameMode) {
    controller->RecordPlacement(7, CALayoutPoint{1250, -300});
    controller->RecordPlacementEnd();
    // Coordinates are recorded as hundredths: 1250 becomes 12.5 and -300 becomes -3, followed by
    // the frame mode 7. The end of the placement repeats the records before and after that one,
    // without a point of its own.
    const std::vector<std::string> expected = {
        "709:", "1673: D12.5 D-3 L7", "707: - - - L0",  // the placement
        "709:", "707: - - - L0",                       // its end
    };
    EXPECT_EQ(log.records, expected);
}

TEST_F(FrameMacroRecordsTest, AnObjectFromAFileRecordsItsNameTheAnchorAreaAndTheTextMargin) {
    struct Case {
        int32_t boxKind;
        const char* expected;
    };
    // Only the third element depends on where the caret is: 2 in the body, 3 in a header or
    // footer. The margin of 250 set below appears as 2.5.
    const Case cases[] = {
        {layout_kind::kBody, "891: L2 TC:\\docs\\a.bmp L2 L0 D2.5 L1 L0 T L1 T"},
        {layout_kind::kHeaderFooter, "891: L2 TC:\\docs\\a.bmp L3 L0 D2.5 L1 L0 T L1 T"},
    };
    controller->GetFrameSetup().SetTextMargin(250);
    for (const Case& c : cases) {
        log.records.clear();
        caret->boxKind = c.boxKind;
        controller->RecordFrameStyle(u"C:\\docs\\a.bmp");
        // Stops the test before the first record is read from an empty log.
        ASSERT_EQ(log.records.size(), 1u);
        EXPECT_EQ(log.records[0], c.expected);
    }
}

TEST_F(FrameMacroRecordsTest, AMoveWithoutARecordedPositionHasAnEmptyArray) {
    CFrameTrackingEnd end;
    end.mode = CFrameController::kTrackMove;
    end.page = 1;
    end.rect = {1000, 2000, 3000, 4000};
    // With the flag off the move is still recorded as function 702, but without page or position.
    controller->SetPositionRecorded(false);
    controller->RecordTracking(end);
    controller->SetPositionRecorded(true);
    controller->RecordTracking(end);
    // The page index 1 is recorded as 2, counting from one, and the rectangle's left and top, 1000
    // and 2000, as 10 and 20. Its right and bottom do not appear.
    const std::vector<std::string> expected = {"702:", "702: L2 D10 D20"};
    EXPECT_EQ(log.records, expected);
}

TEST_F(FrameMacroRecordsTest, NothingIsFiredWhileRecordingIsOff) {
    // SetUp turned recording on, so it is switched off here while the sink stays connected. An
    // empty log then means that no record was sent.
    document.control.SetMacroRecording(false);
    controller->RecordPlacement(1, CALayoutPoint{0, 0});
    controller->RecordPlacementEnd();
    controller->RecordFrameStyle(u"a.bmp");
    EXPECT_TRUE(log.records.empty());
}

}  // namespace
}  // namespace vlk

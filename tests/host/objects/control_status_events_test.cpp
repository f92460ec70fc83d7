// The control's status events over a stand-in status bar: the progress meter made beside
// "Guidance2" when missing and only set when there, removed with kind 0; the unknown tag's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "library/startup/control_status_events.h"
#include "tests/host/objects/status_slots_fixture.h"

namespace khost::test {
namespace {

using Log = std::vector<std::string>;

// Registers a recording status bar as the global "StatusBar", where the event handlers find it,
// and compares its log of calls line by line. part_ owns the object and bar_ is a plain pointer to
// the same one, so bar_ must be declared first and is valid only while part_ lives.
class ControlStatusEventsTest : public ::testing::Test {
protected:
    ControlStatusEventsTest() { kelto::RegisterGlobalObject(u"StatusBar", part_); }
    ~ControlStatusEventsTest() override {
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    CStatusSlotsFixture* bar_ = new CStatusSlotsFixture;
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(bar_);
};

TEST_F(ControlStatusEventsTest, ProgressMakesItsMeterOnceAndRemovesIt) {
    bar_->missing = {u"Progress"};
    klib::OnProgressEvent(1, 40);
    // The first eight entries look for the meter, insert it and set it up once; the last four are
    // the update that every kind 1 call makes. BorderStyle is therefore logged twice.
    const Log made = {"Item Progress",
                      "Item InputMode",
                      "InsertAfter VL.MeterCtrl.1 Progress   -1 11 107 16 Guidance2",
                      "Visible True",
                      "BorderStyle 0",
                      "Link 1",
                      "LinkSpace 5",
                      "VariableSize False",
                      "Appearance 1",
                      "BorderStyle 0",
                      "DrawPercentage False",
                      "Value 40"};
    EXPECT_EQ(bar_->log, made);
    bar_->log.clear();
    klib::OnProgressEvent(1, 70);
    // The meter is found this time, so only the lookup and the four update entries remain.
    EXPECT_EQ(bar_->log, (Log{"Item Progress", "Appearance 1", "BorderStyle 0", "DrawPercentage False", "Value 70"}));
    bar_->log.clear();
    klib::OnProgressEvent(0, 0);
    klib::OnProgressEvent(2, 5);
    // Both calls together log one removal and one refresh: kind 2 does not bring the meter back or
    // set the 5.
    EXPECT_EQ(bar_->log, (Log{"Remove Progress", "Refresh"}));
}

TEST_F(ControlStatusEventsTest, AnUnknownTagShowsItsTextInTheMenuHelpSlot) {
    klib::OnCursorOnUnknownTag(u"<sect>");
    EXPECT_EQ(bar_->log, (Log{"Item VL_MENU_HELP", "Caption <sect>", "Visible True"}));
}

}  // namespace
}  // namespace khost::test

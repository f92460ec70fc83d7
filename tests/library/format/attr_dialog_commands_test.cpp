// The character attribute dialog command: marked ranges checked first or asked for after the
// dialog, the fetch reopenings, the Delete key's cancel of every attribute, the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/attr_dialog_commands.h"
#include "library/format/attr_dialog_start.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/caption_keys_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Runs the dialog commands against scripted answers and checks the order of their calls. Range
// queries, dialog openings and recorder calls go to RecorderLog(), and calls on the registered
// objects go to the log of ranges_.
class CharAttrSetTest : public ::testing::Test {
protected:
    CharAttrSetTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        // One object serves under all five names, so calls on the window, the document or the
        // ranges land in a single log and their order can be compared.
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor", u"StatusBar", u"Document"}) {
            kelto::RegisterGlobalObject(name, rangesPart_);
        }
        kelto::RegisterGlobalObject(u"Keys", kelto::AdoptDispatch(new CCaptionKeysFixture));
        RecorderLog().clear();
        StatusSlotLog().clear();
    }
    ~CharAttrSetTest() override {
        // The scripted answers and saved values are shared state, so what a test left unused must
        // not reach the next one.
        SetRangeAnswers({});
        SetDialogAnswers({});
        SetRecording(false);
        SetSavedArray(nullptr);
        SetSavedFurther({});
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(CharAttrSetTest, MarkedRangesTakeTheDialogsValuesAfterEachFetch) {
    ranges_->count = 1;
    SetRangeAnswers({1});
    // Answer 3 makes the command fetch and open the dialog again, and 0 accepts it. Three answers
    // therefore give three dialog openings with two fetches between them.
    SetDialogAnswers({3, 3, 0});
    SetSavedFurther({u"True"});
    kelto::CMacroValue keyed;
    keyed.MakeArray();
    keyed.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"CharSize")}).SetLong(5);
    SetSavedArray(&keyed);
    CharAttrSet(u"属性");
    // With a range marked, the ranges are checked before the dialog opens. The library is loaded
    // only once, ahead of the first fetch, and the range mode ends after the values are applied.
    EXPECT_EQ(RecorderLog(), (Log{u"history 属性", u"ranges 1 {1} - - - - 263", u"empty?", u"saved True 0 0",
                                  u"dialog 属性01 -", u"library 4", u"fetch 2", u"dialog 属性01 -", u"fetch 2",
                                  u"dialog 属性01 -", u"wait 1", u"hide wait", u"end ranges 1", u"hide history"}));
    // Neutral mode encloses the change to the range and is switched off again at the end. The
    // saved CharSize 5 arrives as argument 0.
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"1 set 0=5", u"NeutralMode 0"}));
}

TEST_F(CharAttrSetTest, WithNothingMarkedTheRangesAreAskedForAndTheDeleteKeyCancelsEveryAttribute) {
    ranges_->count = 0;
    SetRecording(true);
    // The answer 101 stands for the Delete key in the range query. It replaces applying the
    // dialog's values with a cancel of every attribute, which is why all twenty slots of the
    // record are 1.
    SetRangeAnswers({101});
    CharAttrSet(u"c");
    // With nothing marked the order turns round: the dialog comes first and the ranges are asked
    // for once it has been accepted.
    EXPECT_EQ(RecorderLog(),
              (Log{u"history c", u"saved - 0 0", u"dialog 属性01 -", u"keys 540 ", u"unit 1",
                   u"ranges 1 {1,2,5} 0 0 2 1 263 - - - - 0", u"wait 1",
                   u"record 675 1=1 2=1 3=1 4=1 5=1 6=1 7=1 8=1 9=1 10=1 11=1 12=1 13=1 14=1 15=1 16=1 17=1 18=1 "
                   u"19=1 20=1",
                   u"hide wait", u"end ranges 1", u"hide history"}));
    // No cancel line for a range appears because the count is 0; the key captions are still set
    // within neutral mode.
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"captions  ~F10 ^F10 ~^F10 10 10", u"NeutralMode 0"}));
}

TEST_F(CharAttrSetTest, ACancelledDialogOrARefusalAppliesNothing) {
    // Cancelled with nothing marked: no range query, no end of the range mode.
    ranges_->count = 0;
    // Answer 1 cancels the dialog. No range mode was started, so only the history display has to
    // be closed.
    SetDialogAnswers({1});
    CharAttrSet(u"c");
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"saved - 0 0", u"dialog 属性01 -", u"hide history"}));

    // Two ranges the control refuses: the refusal shown, the range mode ended, no dialog.
    RecorderLog().clear();
    ranges_->log.clear();
    ranges_->count = 2;
    // The control's refusal number is also the number of the error shown, so 7 here has to come
    // back as "error 7" in the log.
    ranges_->refusal = 7;
    SetRangeAnswers({1});
    CharAttrSet(u"c");
    EXPECT_EQ(RecorderLog(),
              (Log{u"history c", u"ranges 1 {1} - - - - 263", u"error 7", u"end ranges 1", u"hide history"}));
    // The refusal comes before neutral mode is switched on, so there is no mode to restore on this
    // way out.
    EXPECT_EQ(ranges_->log, (Log{u"IsExecutable 258"}));
}

TEST_F(CharAttrSetTest, TheParagraphCommandAsksForParagraphsAndShowsTheStandardSize) {
    // Nothing marked, page 3: the page saved, paragraphs asked for, the Delete key cancels.
    ranges_->count = 0;
    SetRecording(true);
    SetRangeAnswers({101});
    ParaAttrSet(u"p", 3);
    // The paragraph command asks with kind 3 and records all twelve of its slots as cancelled,
    // where the character command has twenty.
    EXPECT_EQ(RecorderLog(), (Log{u"history p", u"saved 3 - -", u"dialog 属性02 -", u"key table 706",
                                  u"ranges 3 {3} 0 0 0 1 254 - - - - 0", u"wait 1",
                                  u"record 640 1=1 2=1 3=1 4=1 5=1 6=1 7=1 8=1 9=1 10=1 11=1 12=1", u"hide wait",
                                  u"end ranges 1", u"hide history"}));

    // One marked paragraph: checked with kind 2, the values applied with the redraw off.
    RecorderLog().clear();
    ranges_->log.clear();
    ranges_->count = 1;
    SetRecording(false);
    SetRangeAnswers({1});
    kelto::CMacroValue dialog;
    InitDlgParaAttr(dialog);
    dialog.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Alignment")}).SetLong(5);
    SetSavedArray(&dialog);
    // The entries go by position. The page logged first is the command's own argument, 1, and the
    // True set here in second place follows it.
    SetSavedFurther({std::nullopt, u"True"});
    ParaAttrSet(u"p", 1);
    EXPECT_EQ(RecorderLog(), (Log{u"history p", u"saved 1 True -", u"ranges 3 {3} - - - - -", u"empty?",
                                  u"dialog 属性02 -", u"wait 1", u"hide wait",
                                  u"end ranges 1", u"hide history"}));
    // The two switches are nested: redraw goes off inside neutral mode and comes back on before
    // neutral mode ends. Alignment 5 is passed as 3, and with recording off no record line is
    // logged.
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"AutoRedraw 0", u"1 para-set 0=3", u"AutoRedraw 1", u"NeutralMode 0"}));
}

}  // namespace
}  // namespace klib::test

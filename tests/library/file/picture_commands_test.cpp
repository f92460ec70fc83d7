// The picture commands: a new picture frame set member by member and recorded with its kind
// exchanged and its number scaled by the unit; the selected frame's picture changed without
// being activated; nothing selected, nothing changed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/file/picture_frame_commands.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/file/send_to_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Builds a document holding one picture item with one control, and registers it where the commands
// look objects up by name. Control and item write to the same log, so a test can check the order
// of calls across both.
class PictureCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointers are for wiring up and inspecting the fakes; the adopted parts hold the
        // references that keep them alive.
        controlPart_ = kelto::AdoptDispatch(control_ = new CPictureControl);
        itemPart_ = kelto::AdoptDispatch(item_ = new CPictureItem);
        documentPart_ = kelto::AdoptDispatch(document = new CPictureDocument);
        control_->log = &log;
        item_->log = &log;
        item_->control = control_;
        document->item = item_;
        kelto::RegisterGlobalObject(u"Document", documentPart_);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CSendToProcedures));
        // The recorder is shared by the whole program, so it is reset before recording is switched
        // on.
        Recorder() = {};
        Recorder().recording = true;
    }
    // Libraries, global objects and recorder all outlive the fixture. Without this the next test
    // would find this one's document and statements.
    void TearDown() override {
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        Recorder() = {};
    }

    // One value of element 3 of the dialog data: a text, or a number.
    struct Item {
        // A null text means that the number counts. An empty text is still a text, which is how a
        // blank item is given.
        const char16_t* text;
        double number;
    };
    // The items go into an array at element 3 of the data, with keys counted from 1 in the order
    // of the list.
    static void MakeData(kelto::CMacroValue& data, std::initializer_list<Item> items) {
        data.MakeArray();
        kelto::CMacroValue& values = data.GetArray()->Slot(kelto::MacroArray::Key{3});
        values.MakeArray();
        int32_t index = 1;
        for (const Item& item : items) {
            kelto::CMacroValue& slot = values.GetArray()->Slot(kelto::MacroArray::Key{index++});
            if (item.text) {
                SetTextValue(slot, item.text);
            } else if (item.number == static_cast<int32_t>(item.number)) {
                // Whole numbers are stored as longs and others as doubles: 25 becomes a long, 2.5
                // a double. The test for this casts to int32_t, so numbers must lie within its
                // range.
                slot.SetLong(static_cast<int32_t>(item.number));
            } else {
                slot.SetDouble(item.number);
            }
        }
    }

    // The data is passed by reference, as an argument spec pointing at the caller's value, so both
    // the spec and the data must live until the command returns.
    static int32_t Run(void (*command)(kelto::CMacroArgs&, kelto::CMacroValue&), kelto::CMacroValue& data) {
        kelto::CMacroValue result;
        kelto::CMacroArgs args(1);
        const kelto::CMacroArgSpec spec = kelto::CMacroArgSpec().SetValueRef(&data);
        args.SetFromSpecs(std::array<const kelto::CMacroArgSpec*, 1>{&spec});
        command(args, result);
        return result.ToLong();
    }

    // The picture file, the kind, 2, two unread items, no clip file, stretched, not transparent,
    // the unit, the number and style 4.
    static int32_t Make(int32_t kind, int32_t unit, double number) {
        kelto::CMacroValue data;
        // By position, the kind is item 2, the clip file 6, the stretch 7, the unit 9, the number
        // 10 and the style 11.
        MakeData(data, {{u"photo.bmp", 0}, {nullptr, double(kind)}, {nullptr, 2}, {u"", 0}, {u"", 0}, {u"", 0},
                        {nullptr, 1}, {nullptr, 0}, {nullptr, double(unit)}, {nullptr, number}, {nullptr, 4}});
        return Run(&ExecutePictureMakeProcedure, data);
    }

    CPictureDocument* document = nullptr;
    // Declared before the parts below, so it is destroyed after the fixture lets go of the fakes
    // that point to it.
    Log log;

private:
    CPictureControl* control_ = nullptr;
    CPictureItem* item_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> controlPart_;
    plat::ComPtr<kelto::CDispatchPart> itemPart_;
    plat::ComPtr<kelto::CDispatchPart> documentPart_;
};

TEST_F(PictureCommandsTest, ANewFrameIsSetInOrderAndRecordedWithItsKindExchanged) {
    // Kind 1 is recorded as 3, and 25 in unit 1 is divided by ten to give 2.5.
    EXPECT_EQ(Make(1, 1, 25), 0);
    EXPECT_EQ(document->addedProgId, u"VL.PictureCtrl.1");
    // The order matters: every property is set before the update from the server, and the verb
    // that activates the frame comes last.
    EXPECT_EQ(log, (Log{u"Picture=photo.bmp", u"Clipfile=", u"Transparent=0", u"Stretch=True", u"Mstretch=1",
                        u"Style=4", u"xvlSourceURL", u"UpdateFromServer", u"DoVerb"}));
    ASSERT_EQ(Recorder().recorded.size(), 1u);
    const RecordedPictureStatement& made = Recorder().recorded[0];
    EXPECT_EQ(made.statement, 617);
    // The clip file is empty: the style goes in its place; stretched (1) records 0.
    EXPECT_EQ(made.arguments, (std::vector<std::u16string>{u"photo.bmp", u"4", u"0", u"0", u"3", u"0", u"2.5", u"1"}));

    struct Case {
        int32_t kind;
        int32_t unit;
        const char16_t* recordedKind;
        const char16_t* flag;
        const char16_t* number;
    };
    // Kind 3 becomes 1, the reverse of the exchange above, while kind 2 stays 2 and sets the flag
    // after it. Unit 2 divides by a thousand, so 25 gives 0.025.
    for (const Case& c : {Case{3, 2, u"1", u"0", u"0.025"}, Case{2, 1, u"2", u"1", u"2.5"}}) {
        // Emptied on each pass so that the size check counts just the statement of this case.
        Recorder().recorded.clear();
        Make(c.kind, c.unit, 25);
        ASSERT_EQ(Recorder().recorded.size(), 1u);
        EXPECT_EQ(Recorder().recorded[0].arguments[4], c.recordedKind);
        EXPECT_EQ(Recorder().recorded[0].arguments[5], c.flag);
        EXPECT_EQ(Recorder().recorded[0].arguments[6], c.number);
    }
}

TEST_F(PictureCommandsTest, TheSelectedFrameChangesWithoutActivationAndNoneSelectedChangesNothing) {
    kelto::CMacroValue data;
    MakeData(data, {{u"new.png", 0}, {u"clip.emf", 0}, {nullptr, 0}, {nullptr, 1}, {nullptr, 2}});
    EXPECT_EQ(ApplyPictureChange(data), 0);
    // Unlike a new frame, the list ends with the update: no DoVerb follows, so the frame is not
    // activated.
    EXPECT_EQ(log, (Log{u"Picture=new.png", u"Mstretch=0", u"Clipfile=clip.emf", u"Transparent=1", u"Stretch=True",
                        u"Style=2", u"xvlSourceURL", u"UpdateFromServer"}));
    ASSERT_EQ(Recorder().recorded.size(), 1u);
    EXPECT_EQ(Recorder().recorded[0].statement, 618);
    // The stretch of 0 and the transparency of 1 are both recorded as 1. With a clip file named,
    // the style of 2 does not appear among the arguments.
    EXPECT_EQ(Recorder().recorded[0].arguments,
              (std::vector<std::u16string>{u"new.png", u"clip.emf", u"1", u"1", u"", u"", u"", u""}));

    // Both are emptied first, so anything found below could only come from the second call.
    log.clear();
    Recorder().recorded.clear();
    // Without an item the document has no selected frame. The command still answers 0, so having
    // nothing selected is not an error.
    document->item = nullptr;
    EXPECT_EQ(ApplyPictureChange(data), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Recorder().recorded.empty());
}

}  // namespace
}  // namespace klib::test

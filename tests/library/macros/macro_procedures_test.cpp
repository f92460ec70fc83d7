// The recording flags and their pause and resume, the document button's kept value, the escort
// names and the project settings' element names.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/macros/macro_libraries.h"
#include "library/macros/recording_procedures.h"
#include "tests/library/macros/fake_function_library.h"

namespace klib::test {
namespace {

using Procedure = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

// Calls a procedure with one boolean argument. Callers pass -1 for true and 0 for false, and those
// that only set a flag ignore the result.
int32_t CallFlag(Procedure procedure, int32_t flag) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetBool(flag);
    kelto::CMacroValue result;
    procedure(args, result);
    return result.ToLong();
}

int32_t CallNone(Procedure procedure) {
    kelto::CMacroArgs args(0);
    kelto::CMacroValue result;
    procedure(args, result);
    // The result is dereferenced first because a procedure may answer with a reference to a value
    // rather than the value itself.
    return kelto::Dereferenced(result).ToLong();
}

TEST(MacroProceduresTest, RecordingFlags) {
    // Recording is on only when the record flag is set and the pause flag is not: (-1, 0) gives 1,
    // while (-1, -1) gives 0. The answer is 1 and not -1, whereas the two getters below are
    // compared only as zero or not.
    struct Case {
        int32_t record;
        int32_t pause;
        int32_t recording;
    } cases[] = {{-1, 0, 1}, {-1, -1, 0}, {0, 0, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        CallFlag(SetRecordMacroFlagProcedure, c.record);
        CallFlag(SetDiscontinueRecordFlagProcedure, c.pause);
        EXPECT_EQ(CallNone(IsRecordingProcedure), c.recording) << c.record << " " << c.pause;
        EXPECT_EQ(CallNone(GetRecordMacroFlagProcedure) != 0, c.record != 0);
        EXPECT_EQ(CallNone(GetDiscontinueRecordFlagProcedure) != 0, c.pause != 0);
    }
    // Without an operation object pausing and resuming change nothing.
    CallFlag(SetRecordMacroFlagProcedure, -1);
    CallFlag(SetDiscontinueRecordFlagProcedure, 0);
    CallNone(PauseRecordingProcedure);
    EXPECT_EQ(CallNone(IsRecordingProcedure), 1);
    // The same from the other side: with the pause flag set, resuming leaves it set, so the
    // recording stays off.
    CallFlag(SetDiscontinueRecordFlagProcedure, -1);
    CallNone(ResumeRecordingProcedure);
    EXPECT_EQ(CallNone(IsRecordingProcedure), 0);
    // The flags live on between calls and tests, so both are put back to 0.
    CallFlag(SetRecordMacroFlagProcedure, 0);
    CallFlag(SetDiscontinueRecordFlagProcedure, 0);
}

TEST(MacroProceduresTest, AnOperationObjectLetsRecordingPauseAndResume) {
    const plat::ComPtr<kelto::CDispatchPart> operation = kelto::AdoptDispatch(new CFirstFunctionLibrary);
    kelto::CMacroArgs args(1);
    // The argument takes a reference of its own, as the local pointer keeps holding the object
    // too.
    args.GetItemAt(0)->SetObject(operation.Get(), kelto::macro_ref::kAddRef);
    kelto::CMacroValue none;
    OpSetObjectProcedure(args, none);
    kelto::CMacroValue held;
    kelto::CMacroArgs noArgs(0);
    OpGetObjectProcedure(noArgs, held);
    EXPECT_EQ(held.GetType(), kelto::macro_type::kObject);

    CallFlag(SetRecordMacroFlagProcedure, -1);
    // A message dialog pauses the recording while it is shown.
    EXPECT_TRUE(PauseRecordingForMessage());
    EXPECT_EQ(CallNone(IsRecordingProcedure), 0);
    EXPECT_NE(CallNone(GetDiscontinueRecordFlagProcedure), 0);
    ResumeRecording();
    EXPECT_EQ(CallNone(IsRecordingProcedure), 1);
    // Unlike in the steps above, the record flag is read back after this pause, and it reads 0 as
    // well.
    CallNone(PauseRecordingProcedure);
    EXPECT_EQ(CallNone(IsRecordingProcedure), 0);
    EXPECT_EQ(CallNone(GetRecordMacroFlagProcedure), 0);

    // A value that is no object clears the held one.
    args.GetItemAt(0)->Clear();
    args.GetItemAt(0)->SetLong(3);
    OpSetObjectProcedure(args, none);
    // The value still holds the object from the earlier call, so the getter has to overwrite it
    // with an empty value and not merely leave it alone. Letting go of the object here also
    // matters to RecordingFlags, which counts on none being held.
    OpGetObjectProcedure(noArgs, held);
    EXPECT_EQ(held.GetType(), kelto::macro_type::kEmpty);
    CallFlag(SetDiscontinueRecordFlagProcedure, 0);
    CallFlag(SetRecordMacroFlagProcedure, 0);
}

TEST(MacroProceduresTest, DocumentButtonIsACopy) {
    kelto::CMacroArgs args(1);
    kelto::CMacroValue& button = *args.GetItemAt(0);
    button.MakeArray();
    SetTextValue(button.GetArray()->Slot(kelto::MacroArray::Key{1}), u"Button1");
    kelto::CMacroValue none;
    SetDocumentButtonProcedure(args, none);
    // The source array is changed after it was handed over. Had the procedure kept a reference to
    // it, the value read back below would be "Changed".
    SetTextValue(button.GetArray()->Slot(kelto::MacroArray::Key{1}), u"Changed");
    kelto::CMacroArgs noArgs(0);
    kelto::CMacroValue kept;
    GetDocumentButtonProcedure(noArgs, kept);
    ASSERT_EQ(kept.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(TextOf(*kept.GetArray()->Find(kelto::MacroArray::Key{1})), u"Button1");
    ReleaseMacroRecorder();
}

TEST(MacroProceduresTest, EscortAndSettingNames) {
    for (const char16_t* name : {u"日記作成", u"MEISHI", u"ｶｾｯﾄ･ﾋﾞﾃﾞｵｲﾝﾃﾞｯｸｽ", u"のし紙"}) EXPECT_TRUE(IsEscortName(name));
    // The match is exact: small letters or one trailing space are enough to miss.
    for (const char16_t* name : {u"meishi", u"MEISHI ", u"", u"名刺"}) EXPECT_FALSE(IsEscortName(name));
    // Settings 1 and 2 share one element, and a number outside 0 to 2 gives an empty name instead
    // of an error.
    struct Case {
        int32_t setting;
        const char16_t* element;
    } cases[] = {{0, u"Project_Setting"}, {1, u"Project_Setting1"}, {2, u"Project_Setting1"}, {3, u""}, {-1, u""}};
    for (const Case& c : cases) EXPECT_EQ(SettingElementName(c.setting), c.element) << c.setting;
}

}  // namespace
}  // namespace klib::test

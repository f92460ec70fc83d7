/*
 * Moves values from the frame dialogs' data arrays into the document's frame setup or the selected
 * frame, and writes the matching macro statements. The making procedures read and range-check
 * their settings, put them on the setup, record where a statement exists, and start the drawing
 * last. The changing procedures work on the current selection instead. The data is either fetched
 * by dialog name or handed in as arguments by the caller. Objects are looked up anew for each
 * call, and no state is kept between calls.
 */
#include "library/frames/frame_creation_settings.h"

#include <cstdint>

#include "library/commands/host_calls.h"
#include "library/commands/window_activation.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frames/frame_dialog_values.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using FramePtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr const char16_t* kCommonSettings = u"枠作成共通";
constexpr const char16_t* kLayoutBoxSettings = u"挿入01";

namespace frame_record {
constexpr int32_t kLayoutBoxMade = 1682;
constexpr int32_t kMergeBoxMade = 1683;
constexpr int32_t kLayoutBoxChanged = 698;
constexpr int32_t kMergeBoxChanged = 581;
}  // namespace frame_record

// Dialog data parts: the kept values and the further values.
constexpr int32_t kKept = 2;
constexpr int32_t kFurther = 3;

// The outcome of the put is dropped, so an object that lacks the member does not stop the settings
// that follow.
void PutOn(kelto::CDispatchPart& object, const char16_t* member, const CMacroArgSpec& value) {
    static_cast<void>(PutPropertyByName(object, member, value));
}

FramePtr FrameSetup() { return ObjectOnGlobal(u"Document", u"FrameSetup"); }

FramePtr FrameSelections() { return ObjectOnGlobal(u"Document", u"FrameSelections"); }

// The first selected frame, or null.
FramePtr FirstSelectedFrame() {
    // The selection is tested before use, since a null object cannot be asked for its item;
    // callers must test the returned pointer too.
    const FramePtr selections = FrameSelections();
    if (!selections) return nullptr;
    CMacroValue frame;
    static_cast<void>(CallMethodByName(*selections, u"Item", &frame, CMacroArgSpec().SetLong(1)));
    return ObjectOf(frame);
}

// A value for one of the setup's 16-bit settings; one outside their range raises the runtime's
// overflow error before anything is put.
int16_t ShortSetting(int32_t value) {
    // The conversion is left to the macro value, so 32767 passes and 32768 raises the error, where
    // a plain cast would silently change the number.
    CMacroValue held;
    held.SetLong(value);
    return held.ToShort();
}

// The common settings, read whole before any is put.
struct CommonSettings {
    int16_t type;
    double textMargin;
    int16_t hAlign;
};

CommonSettings ReadCommonSettings(const CMacroValue& common) {
    // The dialog's choice counts from 0 and the setup's alignment from 1: choice 0 is put as 1.
    // INT32_MAX is not raised, because adding 1 would overflow the signed integer; ShortSetting
    // then refuses it like any other value that is too large.
    const int32_t choice = FrameDialogLong(common, kKept, 4);
    return {ShortSetting(FrameDialogLong(common, kKept, 1)), FrameDialogNumber(common, kKept, 2),
            ShortSetting(choice < INT32_MAX ? choice + 1 : choice)};
}

void PutCommonSettings(kelto::CDispatchPart& setup, const CommonSettings& common) {
    PutOn(setup, u"Type", CMacroArgSpec().SetShort(common.type));
    PutOn(setup, u"TextMargin", CMacroArgSpec().SetDouble(common.textMargin));
    PutOn(setup, u"VAlign", CMacroArgSpec().SetShort(1));
    PutOn(setup, u"HAlign", CMacroArgSpec().SetShort(common.hAlign));
}

void PutDefaultDecoration(kelto::CDispatchPart& setup) {
    CMacroValue decoration;
    GetFirstValueOfWkzr(decoration);
    // With no default decoration the setup keeps the one it has.
    if (kelto::IsEmptyValue(decoration)) return;
    PutOn(setup, u"Decoration", CMacroArgSpec().SetValueRef(&decoration));
}

// The settings of a new layout or merge box: common ones, text direction, decoration.
void PutBoxSettings(kelto::CDispatchPart& setup, const CMacroValue& common, const CMacroValue& box) {
    const CommonSettings settings = ReadCommonSettings(common);
    // Converted before the first put, together with the common settings: if any of the 16-bit
    // values is out of range, the setup has not been touched yet.
    const int16_t textDirection = ShortSetting(FrameDialogLong(box, kKept, 1));
    PutCommonSettings(setup, settings);
    PutOn(setup, u"TextDir", CMacroArgSpec().SetShort(textDirection));
    PutDefaultDecoration(setup);
}

// The statement orders the values differently from the dialog: further values 2 and 1 become
// arguments 1 and 3. The length is scaled by its unit, so 125 in unit 1 is recorded as 12.5 and
// 2500 in another unit as 2.5. A missing value 1 or 2 leaves its argument out, while a missing
// length is recorded as 0.
void RecordBoxMade(int32_t statement, const CMacroValue& box) {
    RecordedArguments arguments;
    arguments.Copy(1, FrameDialogElement(box, kFurther, 2));
    arguments.Long(2, 0);
    arguments.Copy(3, FrameDialogElement(box, kFurther, 1));
    const int32_t unit = FrameDialogLong(box, kFurther, 4);
    arguments.Number(4, FrameDialogNumber(box, kFurther, 3) * FrameLengthFactor(unit));
    arguments.Long(5, unit);
    arguments.RecordAs(statement);
}

// Counts from 0. A missing argument yields a shared empty value, static so that the reference
// outlives this call; otherwise the reference points to the caller's value and is good only as
// long as that value stands.
const CMacroValue& Argument(kelto::CMacroArgs& args, uint32_t k) {
    static const CMacroValue kNone;
    return k < args.GetCount() ? kelto::Dereferenced(*args.GetItem(k)) : kNone;
}

// Value k of the layout-box change's values array as a number (0 when missing).
double ChangeValue(const CMacroValue& values, int32_t k) {
    // One array level, unlike FrameDialogNumber: the layout-box change receives the kept values
    // alone, without the surrounding dialog data.
    const CMacroValue* value = ArrayElement(values, k);
    return value != nullptr ? kelto::Dereferenced(*value).ToDouble() : 0.0;
}

int32_t ChangeLong(const CMacroValue& values, int32_t k) {
    const CMacroValue* value = ArrayElement(values, k);
    return value != nullptr ? kelto::Dereferenced(*value).ToLong() : 0;
}

// The frame type as the statement numbers it: 1 and 3 exchanged.
int32_t RecordedFrameType(int32_t type) {
    if (type == 1) return 3;
    if (type == 3) return 1;
    return type;
}

// The statement of a layout-box change: the type's 1 and 3 exchanged, the base positions only
// for the types they belong to, the lengths in the dialog's unit.
void FillLayoutBoxChangeRecord(const CMacroValue& v, RecordedArguments& arguments) {
    // Lengths 12, 13 and 14 share the unit in value 11 and become arguments 3, 5 and 9. With unit
    // 1, a stored 150 is recorded as 15.
    const double factor = FrameLengthFactor(ChangeLong(v, 11));
    const int32_t type = ChangeLong(v, 1);
    const int32_t recordedType = RecordedFrameType(type);
    // Zero choices are left out of the statement, while the lengths, the decoration flag and the
    // unit are written in every case.
    if (type != 0) arguments.Long(1, recordedType);
    if (ChangeLong(v, 2) != 0) arguments.Long(2, ChangeLong(v, 2));
    arguments.Number(3, ChangeValue(v, 12) * factor);
    if (ChangeLong(v, 3) != 0) arguments.Long(4, ChangeLong(v, 3));
    arguments.Number(5, ChangeValue(v, 13) * factor);
    // The test is on the exchanged number, so argument 6 belongs to dialog type 1 and argument 7
    // below to dialog type 3.
    if (type != 0 && recordedType == 3) arguments.Long(6, ChangeLong(v, 6));
    const int32_t pageBase = ChangeLong(v, 7);
    // The page base is renumbered: 2 is recorded as 0, any other non-zero value as 1. Dialog type
    // 3 with base 1 thus gives argument 1 = 1 and argument 7 = 1.
    if (type != 0 && recordedType == 1 && pageBase != 0) arguments.Long(7, pageBase == 2 ? 0 : 1);
    if (ChangeLong(v, 8) != 0) arguments.Long(8, ChangeLong(v, 8));
    arguments.Number(9, ChangeValue(v, 14) * factor);
    arguments.Bool(10, ChangeLong(v, 9) != 0);
    arguments.Long(11, ChangeLong(v, 11));
}

}  // namespace

void LayoutBoxDataSetProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue common;
    CMacroValue box;
    GetDialogData(kCommonSettings, common);
    GetDialogData(kLayoutBoxSettings, box);
    const FramePtr setup = FrameSetup();
    // Comes before the recording, so a setting out of range raises its error with no statement
    // written. Without a setup the statement is still recorded.
    if (setup) PutBoxSettings(*setup, common, box);
    RecordBoxMade(frame_record::kLayoutBoxMade, box);
    // Last, because the drawing it starts is to use the settings put above.
    if (setup) static_cast<void>(CallMethodByName(*setup, u"EnterLayoutboxMake", nullptr));
}

void ObjFrameMakeDataSetupProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue common;
    GetDialogData(kCommonSettings, common);
    const FramePtr setup = FrameSetup();
    // Ends before the dialog's values are converted, so without a setup a value out of range
    // raises nothing here.
    if (!setup) return;
    PutCommonSettings(*setup, ReadCommonSettings(common));
    PutDefaultDecoration(*setup);
}

// The same steps as for the layout box, but both data arrays come from the caller's frame and the
// drawing also needs the field number.
void ExecuteMakeMergeBoxProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& common = Argument(args, 0);
    const CMacroValue& box = Argument(args, 1);
    const FramePtr setup = FrameSetup();
    if (setup) PutBoxSettings(*setup, common, box);
    // Read ahead of the recording, so a field that cannot be converted to a number leaves no
    // statement behind.
    const int32_t field = FrameDialogLong(box, kKept, 2);
    RecordBoxMade(frame_record::kMergeBoxMade, box);
    if (setup)
        static_cast<void>(CallMethodByName(*setup, u"EnterMergeFieldMake", nullptr, CMacroArgSpec().SetLong(field)));
}

void ExecuteChangeMergeBoxProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // A change keeps the field at (2,1); the data for making a box has it at (2,2).
    const int32_t field = FrameDialogLong(Argument(args, 0), kKept, 1);
    // Without a selected frame nothing is put, but the statement below is recorded all the same.
    if (const FramePtr box = FirstSelectedFrame()) PutOn(*box, u"FieldIndex", CMacroArgSpec().SetLong(field));
    RecordedArguments arguments;
    arguments.Long(1, field);
    arguments.RecordAs(frame_record::kMergeBoxChanged);
}

void ExecuteChangeLayoutBoxProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& v = Argument(args, 0);
    // Every value read before anything changes: one out of its range changes nothing.
    int16_t settings[9] = {};
    // Slots carry the dialog's own value numbers, which is why the array has 9 places; 0, 4 and 5
    // stay unused because 4 and 5 are offsets kept as doubles.
    for (const int32_t k : {1, 2, 3, 6, 7, 8}) settings[k] = ShortSetting(ChangeLong(v, k));
    const bool asDecoration = ChangeLong(v, 9) != 0;
    const double hOffset = ChangeValue(v, 4), vOffset = ChangeValue(v, 5), textMargin = ChangeValue(v, 10);
    RecordedArguments record;
    // Filled before the first change, as its own conversions can raise an error too; it is
    // recorded only after the changes have been made.
    FillLayoutBoxChangeRecord(v, record);
    if (const FramePtr frame = FirstSelectedFrame())
        PutOn(*frame, u"TextAlignAsDecoration", CMacroArgSpec().SetBool(asDecoration));
    // The arguments must keep this order, values 1 to 10 by position.
    if (const FramePtr selections = FrameSelections()) {
        static_cast<void>(CallMethodByName(*selections, u"__SetAlignment", nullptr,
                                           CMacroArgSpec().SetShort(settings[1]), CMacroArgSpec().SetShort(settings[2]),
                                           CMacroArgSpec().SetShort(settings[3]), CMacroArgSpec().SetDouble(hOffset),
                                           CMacroArgSpec().SetDouble(vOffset), CMacroArgSpec().SetShort(settings[6]),
                                           CMacroArgSpec().SetShort(settings[7]), CMacroArgSpec().SetShort(settings[8]),
                                           CMacroArgSpec().SetBool(asDecoration),
                                           CMacroArgSpec().SetDouble(textMargin)));
    }
    record.RecordAs(frame_record::kLayoutBoxChanged);
}

}  // namespace klib

/*
 * Copies six formatting attributes from a pointed table cell to chosen ranges, and sets or cancels
 * them on one range from dialog data. During a copy the values travel through the data of a
 * dialog: ReadCellAttributes stores the source cell there in the dialog's own coding, the dialog
 * may change it, and CopyToChosenCells reads it back and converts it for the target cells. The
 * dialog coding has a value for "unchanged" that cell values lack, so IsUnchanged must be asked
 * before CellValueOf converts. The dialog procedure and the running copy share the CopyByDialog
 * flag, which decides whether unchanged attributes are cancelled on the target or left alone.
 */
#include "library/keisenmode/keisen_cell_attributes.h"

#include <array>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/keisenmode/keisen_mode_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Serves both as the name the dialog is opened by and as the key its data is fetched by, so the
// two uses must stay the same text.
constexpr const char16_t* kCellData = u"枠設定01";
constexpr const char16_t* kPointGuidance = u"参照位置を指定して下さい\u3000\u3000\u3000\u3000(Escｷｰ：ｷｬﾝｾﾙ)";
constexpr const char16_t* kStageName = u"罫線枠属性設定";
constexpr int32_t kCellCommandType = 450;
constexpr int32_t kPointCommandType = 401;
constexpr int32_t kCellUnit = 5;
constexpr int32_t kPointKeys = 704;
constexpr int32_t kCopyDialogKeys = 515;
// The dialog values that mean "leave as it is". Bold and italic need 2 because 0 and 1 already
// mean off and on; the colours have no number for it and use the empty value.
constexpr int32_t kUnchangedPattern = 1;
constexpr int32_t kUnchangedFlag = 2;
constexpr int32_t kUnchangedAlignment = 1;

// The attributes in the order of the dialog's items (2,1) to (2,6).
enum Attribute { kPattern, kDecoColor, kCharColor, kBold, kItalic, kAlignment, kAttributeCount };
// Indexed by Attribute, so the order must follow the enum, and with it the dialog items: kBold is
// 3, its member is "Bold" and its item is (2,4).
constexpr const char16_t* kAttributeMembers[kAttributeCount] = {u"Pattern", u"DecoColor", u"CharColor",
                                                               u"Bold",    u"Italic",    u"Alignment"};

using CellValues = std::array<CMacroValue, kAttributeCount>;
using CellMask = std::array<bool, kAttributeCount>;

// True while the copy dialog was confirmed during the running copy.
bool& CopyByDialog() {
    // Set by the dialog procedure and cleared by CopySteps at the start of a copy, so a
    // confirmation from an earlier copy has no effect on the next one.
    static bool* byDialog = new bool(false);
    return *byDialog;
}

// Patterns and flags count as unchanged for every value outside their coding, not just for the
// constant: pattern 25 maps to -1 and bold 7 is neither 0 nor 1. A colour is unchanged only when
// empty, an alignment only when 1.
bool IsUnchanged(int attribute, const CMacroValue& value) {
    const CMacroValue& v = kelto::Dereferenced(value);
    switch (attribute) {
        case kPattern: return CellPattern(v.ToLong()) < 0;
        case kDecoColor:
        case kCharColor: return v.GetType() == kelto::macro_type::kEmpty;
        case kBold:
        case kItalic: return v.ToLong() != 0 && v.ToLong() != 1;
        default: return v.ToLong() == kUnchangedAlignment;
    }
}

// The cell value of a dialog value that is not the unchanged one.
void CellValueOf(int attribute, const CMacroValue& dialogValue, CMacroValue& out) {
    // Must not be given an unchanged value: pattern 1 would come out as -1, and alignment 1 as 1 -
    // 2 = -1. Alignments 2 and 3 become 0 and 1, while colours pass through as they are.
    const CMacroValue& v = kelto::Dereferenced(dialogValue);
    switch (attribute) {
        case kPattern: out.SetLong(CellPattern(v.ToLong())); break;
        case kAlignment: out.SetLong(v.ToLong() - 2); break;
        case kBold:
        case kItalic: out.SetBool(v.ToLong() == 1 ? 1 : 0); break;
        default: out.Copy(v);
    }
}

// The mode is the index argument of the cell's property. In this code 1 addresses the value itself
// and 2 a flag, which reads as nonzero when there is no single value to show and is written as 1
// to cancel the attribute.
void ReadCellMember(kelto::CDispatchPart& cell, int attribute, int32_t mode, CMacroValue& out) {
    out.Clear();
    static_cast<void>(GetPropertyByName(cell, kAttributeMembers[attribute], out, CMacroArgSpec().SetLong(mode)));
}

void PutCellMember(kelto::CDispatchPart& cell, int attribute, int32_t mode, const CMacroValue& value) {
    // The call receives the value by reference, so it gets a local copy and cannot alter the
    // caller's constant value.
    CMacroValue copy;
    copy.Copy(kelto::Dereferenced(value));
    static_cast<void>(PutPropertyByName(cell, kAttributeMembers[attribute], CMacroArgSpec().SetLong(mode),
                                        CMacroArgSpec().SetValueRef(&copy)));
}

// IsExecutable(450) of a range: 0 when the cell command can work on it.
int32_t RangeRefusal(kelto::CDispatchPart& range) {
    CMacroValue answer;
    static_cast<void>(CallMethodByName(range, u"IsExecutable", &answer, CMacroArgSpec().SetLong(kCellCommandType)));
    return kelto::Dereferenced(answer).ToLong();
}

// Gives null when the collection, the range or its cell object is missing, so callers test the
// result. Indexes start at 1.
KeisenObject RangeCell(int32_t index) {
    const KeisenObject ranges = GetGlobalObject(u"Ranges");
    if (!ranges) return nullptr;
    CMacroValue range;
    CallDefaultMember(*ranges, range, CMacroArgSpec().SetLong(index));
    const KeisenObject found = ObjectOf(range);
    return found ? ObjectMemberOf(*found, u"KeisenCell") : nullptr;
}

bool RangeTakesCellCommand(int32_t index) {
    const KeisenObject ranges = GetGlobalObject(u"Ranges");
    if (!ranges) return false;
    CMacroValue range;
    CallDefaultMember(*ranges, range, CMacroArgSpec().SetLong(index));
    const KeisenObject found = ObjectOf(range);
    return found && RangeRefusal(*found) == 0;
}

void SetRedraw(bool on) { PutOnGlobal(u"Window", u"AutoRedraw", CMacroArgSpec().SetBool(on ? 1 : 0)); }

// The pointed cell's attributes as dialog values, kept in the dialog data.
void ReadCellAttributes() {
    // The data is built anew, so nothing of an earlier dialog remains. Element 1 is the name,
    // element 2 takes the six attributes, and element 3 is an array in which the dialog procedure
    // later sets item 1.
    CMacroValue data;
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(kelto::MacroArray::Key{1}), kCellData);
    data.GetArray()->Slot(kelto::MacroArray::Key{3}).MakeArray();
    const KeisenObject present = GetGlobalObject(u"Present");
    const KeisenObject cell = present ? ObjectMemberOf(*present, u"KeisenCell") : nullptr;
    for (int a = 0; a < kAttributeCount; ++a) {
        CMacroValue& slot = DialogDataSlot(data, 2, a + 1);
        CMacroValue read;
        if (cell) ReadCellMember(*cell, a, 2, read);
        // The flag is read first, and the value only when the flag is 0. Without a cell every
        // attribute counts as mixed and is stored as unchanged. A settled pattern 103 is stored as
        // 4, a settled alignment 0 as 2.
        const bool mixed = !cell || kelto::Dereferenced(read).ToLong() != 0;
        if (!mixed) ReadCellMember(*cell, a, 1, read);
        const CMacroValue& value = kelto::Dereferenced(read);
        switch (a) {
            case kPattern: slot.SetLong(mixed ? kUnchangedPattern : PatternDialogValue(value.ToLong())); break;
            case kDecoColor:
            case kCharColor:
                // A mixed colour leaves its slot empty, which is the unchanged value IsUnchanged
                // expects for colours.
                if (!mixed) slot.Copy(value);
                break;
            case kBold:
            case kItalic: slot.SetLong(mixed ? kUnchangedFlag : (value.ToLong() != 0 ? 1 : 0)); break;
            default: slot.SetLong(mixed ? kUnchangedAlignment : value.ToLong() + 2);
        }
    }
    SaveKeisenDialogData(data);
}

// Works in two passes: the masked attributes are cancelled first, then those with a real value are
// set. The order matters, since a later cancel would undo the new value. An attribute that is
// masked but unchanged, such as bold 2, ends up cancelled and not set.
void ApplyCellAttributes(const CellValues& values, const CellMask& mask, int32_t index) {
    SetRedraw(false);
    if (const KeisenObject cell = RangeCell(index)) {
        CMacroValue cancel;
        cancel.SetBool(1);
        for (int a = 0; a < kAttributeCount; ++a) {
            if (mask[static_cast<size_t>(a)]) PutCellMember(*cell, a, 2, cancel);
        }
        CMacroValue keep;
        keep.SetBool(0);
        for (int a = 0; a < kAttributeCount; ++a) {
            const CMacroValue& value = values[static_cast<size_t>(a)];
            if (IsUnchanged(a, value)) continue;
            CMacroValue converted;
            CellValueOf(a, value, converted);
            // The cancel flag is taken back before the value is written. For pattern 9 the flag
            // goes to 0 and the value becomes (9 - 8) * 10 = 10.
            PutCellMember(*cell, a, 2, keep);
            PutCellMember(*cell, a, 1, converted);
        }
    }
    SetRedraw(true);
}

void DialogItems(const CMacroValue& data, CellValues& values) {
    for (int a = 0; a < kAttributeCount; ++a) {
        // Cleared first, so an item missing from the data leaves an empty value and not one from
        // an earlier use of the array.
        values[static_cast<size_t>(a)].Clear();
        const CMacroValue* element = ArrayElement(data, 2);
        const CMacroValue* item = element ? ArrayElement(*element, a + 1) : nullptr;
        if (item) values[static_cast<size_t>(a)].Copy(kelto::Dereferenced(*item));
    }
}

int32_t RangeCount() { return LongOnGlobal(u"Ranges", u"Count"); }

// Returns the answer of the range question; CopySteps copies only when it is 1. The longer call
// also passes the cell command type and a stage name, with empty specs holding the places of the
// arguments it leaves out.
int32_t AskForCells(bool withStage) {
    CMacroValue units;
    SetLongArray(units, {kCellUnit});
    CMacroValue answer;
    if (withStage) {
        CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(kCellUnit), CMacroArgSpec().SetArray(units.GetArray()),
                      CMacroArgSpec().SetLong(1), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                      CMacroArgSpec().SetLong(kCellCommandType), CMacroArgSpec(), CMacroArgSpec(),
                      CMacroArgSpec().SetWide(kStageName));
    } else {
        CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(kCellUnit), CMacroArgSpec().SetArray(units.GetArray()));
    }
    return kelto::Dereferenced(answer).ToLong();
}

// Ranges the copy cannot work on let go; as many steps as there were ranges.
void ReleaseRefusingRanges() {
    // The number of steps is fixed before anything is released, because the count shrinks on the
    // way. The index advances only past ranges that stay: if the second of three refuses, it is
    // released at index 2, and the last step examines the former third at index 2 again.
    const int32_t steps = RangeCount();
    const KeisenObject ranges = GetGlobalObject(u"Ranges");
    if (!ranges) return;
    int32_t index = 1;
    for (int32_t step = 0; step < steps; ++step) {
        CMacroValue range;
        CallDefaultMember(*ranges, range, CMacroArgSpec().SetLong(index));
        const KeisenObject found = ObjectOf(range);
        if (found && RangeRefusal(*found) != 0) {
            static_cast<void>(CallMethodByName(*found, u"Release", nullptr));
        } else {
            ++index;
        }
    }
}

void CopyToChosenCells() {
    CMacroValue data;
    GetDialogData(kCellData, data);
    CellValues values;
    DialogItems(data, values);
    CellMask mask;
    // Without a confirmed dialog all six attributes are cancelled on the target before the new
    // ones are set, so it takes on the source's state. After a confirmed dialog the unchanged ones
    // are unmasked, and the target keeps them.
    mask.fill(true);
    if (CopyByDialog()) {
        for (int a = 0; a < kAttributeCount; ++a) {
            if (IsUnchanged(a, values[static_cast<size_t>(a)])) mask[static_cast<size_t>(a)] = false;
        }
    }
    const int32_t count = RangeCount();
    // With fewer than two ranges, range 1 is handled directly. If it does not exist, RangeCell
    // gives null and nothing is applied.
    if (count < 2) {
        ApplyCellAttributes(values, mask, 1);
        return;
    }
    SetRedraw(false);
    PutOnGlobal(u"Ranges", u"Lump", CMacroArgSpec().SetLong(2));
    for (int32_t i = 1; i <= count; ++i) {
        // Asked for each range, because ReleaseRefusingRanges runs only when ranges were marked
        // beforehand; ranges chosen after the source was pointed have not been filtered.
        if (RangeTakesCellCommand(i)) ApplyCellAttributes(values, mask, i);
    }
    PutOnGlobal(u"Ranges", u"Lump", CMacroArgSpec().SetLong(0));
    SetRedraw(true);
}

void CopySteps(const CMacroValue& name) {
    CMacroValue shown;
    shown.Copy(kelto::Dereferenced(name));
    CallProcedure(u"DISPLAYCOMHISTORY", nullptr, CMacroArgSpec().SetValueRef(&shown));
    CopyByDialog() = false;
    // A selection at the cursor counts as one more marked range. The sum decides the order of
    // questions: with marks the targets are confirmed before the source is pointed, without them
    // afterwards.
    int32_t marked = RangeCount() + (BoolOnGlobal(u"Cursor", u"AsSelectRange") ? 1 : 0);
    int32_t chosen = 0;
    if (marked > 0) {
        chosen = AskForCells(false);
        ReleaseRefusingRanges();
        // If every marked range refused, the copy goes on as if none had been marked and asks for
        // targets after the source.
        if (RangeCount() == 0) marked = 0;
    }
    CallProcedure(u"SETKEYTABLEASSIGN", nullptr, CMacroArgSpec().SetLong(kPointKeys));
    // The document may not be changed while the user points at the source. The ban is lifted right
    // after, and on an exception by the handler in KeisenCellAttributeCopyProcedure.
    CallProcedure(u"FORBIDCHANGEDOCUMENT", nullptr, CMacroArgSpec().SetBool(1));
    CMacroValue pointed;
    CallProcedure(u"XVLTLPOINTQQ", &pointed, CMacroArgSpec().SetWide(kPointGuidance), CMacroArgSpec().SetLong(1),
                  CMacroArgSpec(), CMacroArgSpec().SetLong(kPointCommandType));
    CallProcedure(u"FORBIDCHANGEDOCUMENT", nullptr, CMacroArgSpec().SetBool(0));
    const bool sourcePointed = kelto::Dereferenced(pointed).ToLong() == 1;
    if (sourcePointed) {
        // Must come before the range question below, so that the dialog opened from there finds
        // the source cell's values in its data.
        ReadCellAttributes();
        if (marked == 0) {
            CallProcedure(u"SETKEYTABLEASSIGNEX", nullptr, CMacroArgSpec().SetLong(kCopyDialogKeys),
                          CMacroArgSpec().SetWide(u"OpenKeiFrmAttrCpyDlg"));
            chosen = AskForCells(true);
        }
        if (chosen == 1) CopyToChosenCells();
    }
    if (marked > 0 || sourcePointed) CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(1));
    CallProcedure(u"HIDECOMHISTORY", nullptr);
}

// An argument flag that is 1.
bool IsOne(const CMacroValue& values, int item) {
    // A missing element or item counts as not set.
    const CMacroValue* element = ArrayElement(values, 2);
    const CMacroValue* value = element ? ArrayElement(*element, item) : nullptr;
    return value && kelto::Dereferenced(*value).ToLong() == 1;
}

CMacroArgSpec BoolSpec(bool on) { return CMacroArgSpec().SetBool(on ? 1 : 0); }

}  // namespace

int32_t PatternDialogValue(int32_t pattern) {
    if (pattern == 0) return 19;
    if (pattern >= 101 && pattern <= 107) return pattern - 99;
    // 50 gives 50 / 10 + 8 = 13, while 55 is no multiple of ten and falls through to unchanged.
    // CellPattern must stay the inverse: 13 gives (13 - 8) * 10 = 50.
    if (pattern >= 10 && pattern <= 100 && pattern % 10 == 0) return pattern / 10 + 8;
    return kUnchangedPattern;
}

int32_t CellPattern(int32_t dialogValue) {
    if (dialogValue >= 2 && dialogValue <= 8) return dialogValue + 99;
    if (dialogValue >= 9 && dialogValue <= 18) return (dialogValue - 8) * 10;
    if (dialogValue == 19) return 0;
    // Negative because 0 is a real pattern, the one dialog value 19 stands for; IsUnchanged tests
    // for less than 0.
    return -1;
}

void KeisenCellAttributeCopyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    try {
        CopySteps(*args.GetItem(0));
    } catch (const kelto::CMacroException& error) {
        // An error for something not implemented goes on to the caller. Others end here: the
        // history display is hidden and the document ban lifted, as CopySteps would have done, and
        // the error is shown.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        CallProcedure(u"HIDECOMHISTORY", nullptr);
        CallProcedure(u"FORBIDCHANGEDOCUMENT", nullptr, CMacroArgSpec().SetBool(0));
        CallProcedure(u"ERRORMSGBOXEXCEPTION", nullptr);
    }
}

void OpenCellAttributeCopyDialogProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue data;
    GetDialogData(kCellData, data);
    // Saved before the dialog opens, so the dialog sees the mark in element 3 together with the
    // attributes stored by ReadCellAttributes.
    PutDialogDataLong(data, 3, 1, 1);
    SaveKeisenDialogData(data);
    if (OpenDialog(kCellData) == kDialogConfirmed) CopyByDialog() = true;
}

void SetKeisenCellAttributesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CellValues values;
    DialogItems(kelto::Dereferenced(*args.GetItem(0)), values);
    const int32_t range = LongArgumentAt(args, 1);
    CMacroValue converted[kAttributeCount];
    for (int a = 0; a < kAttributeCount; ++a) {
        // Unchanged attributes stay empty in the converted array and are handed to SetAttribute
        // that way, so all six arguments are present in the call.
        if (!IsUnchanged(a, values[static_cast<size_t>(a)])) CellValueOf(a, values[static_cast<size_t>(a)], converted[a]);
    }
    SetRedraw(false);
    if (const KeisenObject cell = RangeCell(range)) {
        // Italic is passed before bold, the reverse of the enum and of the dialog items; keep the
        // order when touching this call.
        static_cast<void>(CallMethodByName(
            *cell, u"SetAttribute", nullptr, CMacroArgSpec().SetValueRef(&converted[kPattern]),
            CMacroArgSpec().SetValueRef(&converted[kDecoColor]), CMacroArgSpec().SetValueRef(&converted[kCharColor]),
            CMacroArgSpec().SetValueRef(&converted[kItalic]), CMacroArgSpec().SetValueRef(&converted[kBold]),
            CMacroArgSpec().SetValueRef(&converted[kAlignment])));
    }
    SetRedraw(true);
}

void CancelKeisenCellAttributesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& data = kelto::Dereferenced(*args.GetItem(0));
    // The data here holds flags in an order of its own, not the attribute values
    // SetKeisenCellAttributesProcedure reads. Item 3 is passed twice, as the first two arguments,
    // and item 6 goes before item 5.
    const bool pattern = IsOne(data, 3);
    if (const KeisenObject cell = RangeCell(LongArgumentAt(args, 1))) {
        static_cast<void>(CallMethodByName(*cell, u"CancelAttribute", nullptr, BoolSpec(pattern), BoolSpec(pattern),
                                           BoolSpec(IsOne(data, 4)), BoolSpec(IsOne(data, 6)), BoolSpec(IsOne(data, 5)),
                                           BoolSpec(IsOne(data, 2))));
    }
}

}  // namespace klib

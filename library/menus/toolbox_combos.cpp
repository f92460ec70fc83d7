/*
 * Fills the toolbox's combo lists and sets which entry the line-size, arrow and line-style
 * controls show. SimpleDrawingValues loads the simple-drawing dialog's saved values;
 * GetCascadeData turns them into cascade buttons, and SyncSimpleDrawingControls turns them into
 * list positions. The positions reach the controls through ChangeControlListCaption, which the
 * macro procedures also use for values handed in by a caller. Buttons are changed through
 * ChangeCascadeButton, so both paths do nothing until the toolbox is ready.
 */
#include "library/menus/toolbox_combos.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/file/dialog_list_entry.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_controls.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_buttons.h"
#include "library/startup/dialog_data.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The standard character sizes: the same 62 sizes in each unit.
constexpr size_t kCharSizeCount = 62;
// The three tables run in parallel, so the same index must mean the same size in each: index 6
// holds 3.7 mm, 0.146 inch and 10.5 point. A table with too few texts would still compile and end
// in null pointers, so insert or remove a size in all three and adjust the count.
constexpr const char16_t* kCharSizesMm[kCharSizeCount] = {
    u"1.1", u"1.8", u"2.5", u"2.8", u"3.2", u"3.5", u"3.7", u"3.9", u"4.2", u"4.6", u"4.9", u"5.3", u"5.6",
    u"6.0", u"6.4", u"6.7", u"7.1", u"7.8", u"8.5", u"9.2", u"9.9", u"10.6", u"11.3", u"12.0", u"12.7",
    u"13.4", u"14.1", u"14.8", u"15.5", u"16.2", u"16.9", u"17.6", u"19.4", u"21.2", u"22.9", u"24.7",
    u"26.5", u"28.2", u"30.0", u"31.8", u"33.5", u"35.3", u"38.8", u"42.3", u"45.9", u"49.4", u"52.9",
    u"56.4", u"60.0", u"63.5", u"67.0", u"70.6", u"74.1", u"77.6", u"81.1", u"84.7", u"88.2", u"105.8",
    u"123.5", u"141.1", u"158.8", u"176.4"};
constexpr const char16_t* kCharSizesInch[kCharSizeCount] = {
    u"0.042", u"0.069", u"0.097", u"0.111", u"0.125", u"0.139", u"0.146", u"0.153", u"0.167", u"0.181",
    u"0.194", u"0.208", u"0.222", u"0.236", u"0.250", u"0.264", u"0.278", u"0.306", u"0.333", u"0.361",
    u"0.389", u"0.417", u"0.444", u"0.472", u"0.500", u"0.528", u"0.556", u"0.583", u"0.611", u"0.639",
    u"0.667", u"0.694", u"0.764", u"0.833", u"0.903", u"0.972", u"1.042", u"1.111", u"1.181", u"1.250",
    u"1.319", u"1.389", u"1.528", u"1.667", u"1.806", u"1.944", u"2.083", u"2.222", u"2.361", u"2.500",
    u"2.639", u"2.778", u"2.917", u"3.056", u"3.194", u"3.333", u"3.472", u"4.167", u"4.861", u"5.556",
    u"6.250", u"6.944"};
constexpr const char16_t* kCharSizesPoint[kCharSizeCount] = {
    u"3.0", u"5.0", u"7.0", u"8.0", u"9.0", u"10.0", u"10.5", u"11.0", u"12.0", u"13.0", u"14.0", u"15.0",
    u"16.0", u"17.0", u"18.0", u"19.0", u"20.0", u"22.0", u"24.0", u"26.0", u"28.0", u"30.0", u"32.0",
    u"34.0", u"36.0", u"38.0", u"40.0", u"42.0", u"44.0", u"46.0", u"48.0", u"50.0", u"55.0", u"60.0",
    u"65.0", u"70.0", u"75.0", u"80.0", u"85.0", u"90.0", u"95.0", u"100.0", u"110.0", u"120.0", u"130.0",
    u"140.0", u"150.0", u"160.0", u"170.0", u"180.0", u"190.0", u"200.0", u"210.0", u"220.0", u"230.0",
    u"240.0", u"250.0", u"300.0", u"350.0", u"400.0", u"450.0", u"500.0"};

// The unit codes accepted by CharSizeTexts; any other code gives no sizes.
constexpr int32_t kMillimetreUnit = 0;
constexpr int32_t kInchUnit = 1;
constexpr int32_t kPointUnit = 2;

// The simple-drawing dialog's saved values and the positions this file reads.
constexpr const char16_t* kSimpleDrawingData = u"簡易作図";
// These positions count within the array of saved values, not within the dialog data that holds
// it.
constexpr int32_t kArrowValue = 7;
constexpr int32_t kLineStyleValue = 9;
constexpr int32_t kLineSizeValue = 10;

// A cascade button and the caption each saved shape value gives it ("簡易作図" for the others).
struct CascadeShapes {
    // The position in the saved simple-drawing values that holds this button's shape.
    int32_t valuePosition;
    int32_t buttonId;
    const char16_t* captions[5];  // by value 0 to 4; null keeps "簡易作図"
};
// The captions are handed to ChangeCascadeButton as command names, from which the icon and hint
// are looked up, so their spelling must match the commands exactly. For example, a 2 saved at
// position 29 gives button 409 the command "円(1/2円)".
constexpr CascadeShapes kCascadeShapes[] = {
    {27, 433, {nullptr, u"図形指定(ﾎﾞｯｸｽ囲)", u"図形指定(ﾎﾞｯｸｽ掛)", nullptr, nullptr}},
    {28, 404, {u"長方形", u"長方形(角丸め)", nullptr, nullptr, nullptr}},
    {29, 409, {nullptr, u"円", u"円(1/2円)", u"円(1/4円)", nullptr}},
    {30, 416, {nullptr, u"楕円", u"楕円(上下1/2楕円)", u"楕円(左右1/2楕円)", u"楕円(1/4楕円)"}},
};

// The order is tied to LineSizeIndex, which answers with 1 for the first entry and 5 for the last.
constexpr const char16_t* kLineSizeEntries[] = {u"極細線", u"細線", u"太線", u"極太線", u"任意"};
// A saved arrow value counts from 0 and the list from 1, so saved value 0 stands for the first
// entry.
constexpr const char16_t* kArrowEntries[] = {u"矢印ﾅｼ", u"一方", u"両方", u"詳細"};

template <size_t N>
plat::ComPtr<kelto::CDispatchPart> FillCombo(kelto::CMacroArgs& args, const char16_t* const (&entries)[N]) {
    // The old entries are removed first, so filling the same combo twice does not double its list.
    // The control is returned for callers that have more to do with it.
    const auto control = RequireObject(*args.GetItem(0));
    RequireMember(CallMethodByName(*control, u"RemoveAll", nullptr));
    AddTailTexts(*control, entries);
    return control;
}

int16_t ShortArgument(kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToShort();
}

// The simple-drawing dialog's saved values (position 2 of its dialog data): value k at index k.
class SimpleDrawingValues {
public:
    // The request is an array with the dialog's name at key 1. The data starts as a copy of it,
    // and LoadDialogData is then given both, with the profile as the source.
    SimpleDrawingValues() {
        CMacroValue request;
        request.MakeArray();
        SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), kSimpleDrawingData);
        data_.Copy(request);
        LoadDialogData(request, data_, DialogKeys::kProfile);
    }
    // An empty value when the position holds none.
    const CMacroValue& At(int32_t position) const {
        // At returns a reference, so the empty value has to outlive the call and is kept static. A
        // reference to a found value must not be used after this object is gone.
        static const CMacroValue kNone;
        const CMacroValue* values = ArrayElement(data_, 2);
        const CMacroValue* value = values ? ArrayElement(*values, position) : nullptr;
        return value ? kelto::Dereferenced(*value) : kNone;
    }

private:
    CMacroValue data_;
};

// The sizes are compared exactly, so only the four preset widths get their own entry: 0.4 gives 3,
// "太線", while 0.3 gives 5.
int16_t LineSizeIndex(double lineSize) {
    if (lineSize == 0) return 1;
    if (lineSize == 0.2) return 2;
    if (lineSize == 0.4) return 3;
    if (lineSize == 0.8) return 4;
    return 5;  // "任意"
}

}  // namespace

// The span refers to static tables and stays valid. An unknown unit gives an empty span, which
// callers can test for.
std::span<const char16_t* const> CharSizeTexts(int32_t unit) {
    switch (unit) {
        case kMillimetreUnit: return kCharSizesMm;
        case kInchUnit: return kCharSizesInch;
        case kPointUnit: return kCharSizesPoint;
        default: return {};
    }
}

// The list is cleared before the unit is checked, so an unknown unit leaves it cleared and not
// with its old contents. Keys start at 1: for points, key 7 holds "10.5" and key 62 "500.0".
void GetCharSizeList(int32_t unit, CMacroValue& list) {
    list.Clear();
    const auto texts = CharSizeTexts(unit);
    if (texts.empty()) return;
    list.MakeArray();
    int32_t index = 1;
    for (const char16_t* text : texts) SetTextValue(list.GetArray()->Slot(kelto::MacroArray::Key{index++}), text);
}

// This combo takes the point sizes whatever unit is in use. With "標準" in front it has 63 entries,
// and each size stands one place later than in the list of GetCharSizeList.
void FillCharSizeCombo(kelto::CDispatchPart& control) {
    RequireMember(CallMethodByName(control, u"RemoveAll", nullptr));
    AddTailText(control, u"標準");
    AddTailTexts(control, kCharSizesPoint);
}

void SyncSimpleDrawingControls() {
    const SimpleDrawingValues values;
    // The saved width is turned into a list position first: 0.8 selects entry 4, "極太線".
    ChangeControlListCaption(kLineSizeControlId, LineSizeIndex(kelto::runtime::ConvertToDouble(values.At(kLineSizeValue))));
    // Widened first: a saved value comes from the registry and may be any long.
    const int64_t arrow = int64_t{kelto::runtime::ConvertToLong(values.At(kArrowValue))} + 1;
    ChangeControlListCaption(kArrowControlId, static_cast<int16_t>(arrow));
    // The line style is passed on without the 1 added for arrows, as its control takes a LineStyle
    // value and not a list position.
    ChangeControlListCaption(kLineStyleControlId, static_cast<int16_t>(kelto::runtime::ConvertToLong(values.At(kLineStyleValue))));
}

void GetCascadeData() {
    {
        // The inner block frees these values before the sync below, which loads its own set.
        const SimpleDrawingValues values;
        for (const CascadeShapes& shapes : kCascadeShapes) {
            const int32_t shape = kelto::runtime::ConvertToLong(values.At(shapes.valuePosition));
            // The range is checked before the table is read, since a saved value may be anything:
            // at position 30 a 4 gives "楕円(1/4楕円)", while 5 or -1 falls back to "簡易作図", as a null
            // caption does.
            const char16_t* caption = shape >= 0 && shape < 5 ? shapes.captions[shape] : nullptr;
            ChangeCascadeButton(shapes.buttonId, caption ? caption : kSimpleDrawingData);
        }
    }
    SyncSimpleDrawingControls();
}

// Line-style controls take the value as a property; the others take it as the position of the
// entry to select, counted from 1. A missing slot is passed over quietly, but a control without
// the expected member raises an error.
void ChangeControlListCaption(int32_t commandId, int16_t value) {
    if (!TheStartFlags().toolboxReady) return;
    const auto* controls = FindControlSlot(commandId);
    if (!controls) return;
    const CMacroArgSpec shown = CMacroArgSpec().SetShort(value);
    for (const auto& control : *controls) {
        if (commandId == kLineStyleControlId) {
            RequireMember(PutPropertyByName(*control, u"LineStyle", shown));
        } else {
            RequireMember(CallMethodByName(*control, u"SetFocusIndex", nullptr, shown));
        }
    }
}

void SetLineSizeCombo(kelto::CMacroArgs& args, CMacroValue&) { static_cast<void>(FillCombo(args, kLineSizeEntries)); }

void SetArrowCombo(kelto::CMacroArgs& args, CMacroValue&) {
    const auto control = FillCombo(args, kArrowEntries);
    // The arrow combo is refreshed after filling; the line-size combo is not.
    RequireMember(CallMethodByName(*control, u"Refresh", nullptr));
}

void ChangeListCaptionProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    constexpr int32_t kArrowSideList = 548;
    constexpr int32_t kArrowSideControl = 796;
    // Only list 548 is passed on, and to a control with a different id, 796. For other lists the
    // second argument is not read.
    if (kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(0))) == kArrowSideList) {
        ChangeControlListCaption(kArrowSideControl, ShortArgument(args, 1));
    }
    result.SetBool(1);
}

void ChangeLineSizeControls(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeControlListCaption(kLineSizeControlId, ShortArgument(args, 0));
}

// The argument must already count from 1, because the step SyncSimpleDrawingControls adds to a
// saved arrow value is not added here.
void ChangeArrowControls(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeControlListCaption(kArrowControlId, ShortArgument(args, 0));
}

void ChangeLineStyleControls(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeControlListCaption(kLineStyleControlId, ShortArgument(args, 0));
}

void GetCascadeDataProcedure(kelto::CMacroArgs&, CMacroValue&) { GetCascadeData(); }

}  // namespace klib

/*
 * Keeps the wizard's choices in one process-wide state and gives macros a getter and a setter for
 * each slot. The accessors are thin: small helpers do the work by kind of slot, namely object,
 * number, flag, indexed array or title pair. Values come in through the setters, are read by the
 * apply step and are emptied by the reset. Array slots start as empty values and become arrays on
 * first access, through a getter as well as a setter. Detail 1 and count 1 outlast a reset and are
 * cleared by the final release.
 */
#include "library/chart/chart_wizard_state.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Looks through a reference to the value behind it. The result is itself a reference, valid while
// the arguments are.
const CMacroValue& Argument(const CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)); }

// An empty slot leaves the result as it came. Otherwise the result takes a reference of its own,
// so a later reset of the state does not invalidate it.
void GetObjectSlot(const ChartObject& slot, CMacroValue& result) {
    if (slot) result.SetObject(slot.Get(), kelto::macro_ref::kAddRef);
}

void SetObjectSlot(ChartObject& slot, const CMacroArgs& args) { slot = ObjectOf(*args.GetItem(0)); }

void SetLongSlot(int32_t& slot, const CMacroArgs& args) { slot = Argument(args, 0).ToLong(); }

void SetFlagSlot(bool& slot, const CMacroArgs& args) { slot = Argument(args, 0).ToBool(); }

// Anything but an array is discarded and replaced by an empty one, so this changes the slot even
// when called for a read.
kelto::MacroArray& ArrayOf(CMacroValue& slot) {
    if (slot.GetType() != kelto::macro_type::kArray) {
        slot.Clear();
        slot.MakeArray();
    }
    return *slot.GetArray();
}

// The value is copied before ArrayOf can clear the slot, and it is read through first, so the
// array holds the value itself and not a reference to a macro's variable.
void StoreElement(CMacroValue& slot, int32_t index, const CMacroValue& value) {
    CMacroValue copy;
    copy.Copy(kelto::Dereferenced(value));
    SetArrayItemByIndex(ArrayOf(slot), index, copy);
}

// An index with no element leaves the result untouched; it is neither cleared nor an error.
void GetIndexedSlot(CMacroValue& slot, const CMacroArgs& args, CMacroValue& result) {
    const kelto::MacroArray& array = ArrayOf(slot);
    if (const CMacroValue* element = array.Find(Argument(args, 0).ToLong())) result.Copy(*element);
}

void SetIndexedSlot(CMacroValue& slot, const CMacroArgs& args) {
    StoreElement(slot, Argument(args, 0).ToLong(), *args.GetItem(1));
}

// ArrayOf is called for its effect: a pair never stored comes back as an empty array, so the
// caller can treat the result as an array.
void GetPairSlot(CMacroValue& slot, CMacroValue& result) {
    ArrayOf(slot);
    result.Copy(slot);
}

// Both elements are replaced together and keep the type they came with. The caption is turned into
// text later, by WizardCaption.
void SetPairSlot(CMacroValue& slot, const CMacroArgs& args) {
    StoreElement(slot, 1, *args.GetItem(0));
    StoreElement(slot, 2, *args.GetItem(1));
}

}  // namespace

ChartWizardState& WizardState() {
    static ChartWizardState* state = new ChartWizardState;
    return *state;
}

// The element is cleared first, so a missing index or a value that is no array gives an empty
// result. It must not be the array itself, which would be emptied before the read. Unlike
// GetIndexedSlot, this leaves the slot's type alone.
void WizardArrayElement(const CMacroValue& array, int32_t index, CMacroValue& element) {
    element.Clear();
    if (array.GetType() != kelto::macro_type::kArray) return;
    if (const CMacroValue* found = array.GetArray()->Find(index)) element.Copy(*found);
}

// An absent caption ends up as empty text, which the apply step takes as no title wanted.
std::u16string WizardCaption(const CMacroValue& pair) {
    CMacroValue caption;
    WizardArrayElement(pair, 2, caption);
    return TextOf(caption);
}

// Fields are reset by name, so a field added to the state needs an entry here or it carries over
// into the next run. Detail 1 and count 1 are left out on purpose, as the header states.
void ResetChartWizardState() {
    ChartWizardState& state = WizardState();
    for (ChartObject* object : {&state.chart, &state.categoryObject, &state.valueObject, &state.extraObject}) *object = {};
    for (int32_t* number : {&state.gallery, &state.format, &state.index, &state.direction, &state.seriesLabels,
                            &state.categoryLabels, &state.paired, &state.count, &state.stockCount, &state.groupMoveCount}) {
        *number = 0;
    }
    state.child = false;
    state.legend = false;
    // These become empty values, not empty arrays; ArrayOf makes the array again on the next
    // access.
    for (CMacroValue* value : {&state.detail, &state.stockValues, &state.stockNames, &state.groupMoves, &state.title,
                               &state.subTitle, &state.categoryTitle, &state.valueTitle, &state.extraTitle}) {
        value->Clear();
    }
    state.titlePosition.clear();
}

// The state object itself remains, so a later WizardState call still returns a usable, empty
// state.
void ReleaseChartWizardState() {
    ResetChartWizardState();
    WizardState().detail1.Clear();
    WizardState().count1 = 0;
}

void CleanWizardValuesProcedure(CMacroArgs&, CMacroValue&) { ResetChartWizardState(); }

void TwGetChartObj(CMacroArgs&, CMacroValue& result) { GetObjectSlot(WizardState().chart, result); }
void TwSetChartObj(CMacroArgs& args, CMacroValue&) { SetObjectSlot(WizardState().chart, args); }
void TwGetCateObj(CMacroArgs&, CMacroValue& result) { GetObjectSlot(WizardState().categoryObject, result); }
void TwSetCateObj(CMacroArgs& args, CMacroValue&) { SetObjectSlot(WizardState().categoryObject, args); }
void TwGetValueObj(CMacroArgs&, CMacroValue& result) { GetObjectSlot(WizardState().valueObject, result); }
void TwSetValueObj(CMacroArgs& args, CMacroValue&) { SetObjectSlot(WizardState().valueObject, args); }
void TwGetExtraObj(CMacroArgs&, CMacroValue& result) { GetObjectSlot(WizardState().extraObject, result); }
void TwSetExtraObj(CMacroArgs& args, CMacroValue&) { SetObjectSlot(WizardState().extraObject, args); }

// Numbers are converted to long and stored without a range check. The gallery is the one that
// steers the apply step: 99 selects a user format, 4 and 5 exchange the plot direction, and 7 uses
// paired.
void TwGetGallery(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().gallery); }
void TwSetGallery(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().gallery, args); }
void TwGetFormat(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().format); }
void TwSetFormat(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().format, args); }
void TwGetIndex(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().index); }
void TwSetIndex(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().index, args); }
void TwGetDirection(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().direction); }
void TwSetDirection(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().direction, args); }
void TwGetSeriesLabels(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().seriesLabels); }
void TwSetSeriesLabels(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().seriesLabels, args); }
void TwGetCategoryLabels(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().categoryLabels); }
void TwSetCategoryLabels(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().categoryLabels, args); }
void TwGetPaired(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().paired); }
void TwSetPaired(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().paired, args); }
void TwGetChild(CMacroArgs&, CMacroValue& result) { result.SetBool(WizardState().child ? 1 : 0); }
void TwSetChild(CMacroArgs& args, CMacroValue&) { SetFlagSlot(WizardState().child, args); }
void TwGetLegend(CMacroArgs&, CMacroValue& result) { result.SetBool(WizardState().legend ? 1 : 0); }
void TwSetLegend(CMacroArgs& args, CMacroValue&) { SetFlagSlot(WizardState().legend, args); }
void TwGetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().count); }
void TwSetCount(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().count, args); }
// Not touched by the reset, so the value set in one run is still there in the next.
void TwGetCount1(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().count1); }
void TwSetCount1(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().count1, args); }
void TwGetStockCount(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().stockCount); }
void TwSetStockCount(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().stockCount, args); }
// Despite the name, this pair serves groupMoveCount and has nothing to do with the index slot.
void TwGetIndexCount(CMacroArgs&, CMacroValue& result) { result.SetLong(WizardState().groupMoveCount); }
void TwSetIndexCount(CMacroArgs& args, CMacroValue&) { SetLongSlot(WizardState().groupMoveCount, args); }

// The indexed getters take the index as first argument, and the setters take the index and then
// the value.
void TwGetDetail(CMacroArgs& args, CMacroValue& result) { GetIndexedSlot(WizardState().detail, args, result); }
void TwSetDetail(CMacroArgs& args, CMacroValue&) { SetIndexedSlot(WizardState().detail, args); }
void TwGetDetail1(CMacroArgs& args, CMacroValue& result) { GetIndexedSlot(WizardState().detail1, args, result); }
void TwSetDetail1(CMacroArgs& args, CMacroValue&) { SetIndexedSlot(WizardState().detail1, args); }
void TwGetStockValue(CMacroArgs& args, CMacroValue& result) { GetIndexedSlot(WizardState().stockValues, args, result); }
void TwSetStockValue(CMacroArgs& args, CMacroValue&) { SetIndexedSlot(WizardState().stockValues, args); }
// Serves groupMoves, the array that goes with the IndexCount pair above.
void TwGetTheIndex(CMacroArgs& args, CMacroValue& result) { GetIndexedSlot(WizardState().groupMoves, args, result); }
void TwSetTheIndex(CMacroArgs& args, CMacroValue&) { SetIndexedSlot(WizardState().groupMoves, args); }

// Reads through a local value so that the result is written in any case: a name never stored gives
// empty text, where the other indexed getters leave the result alone.
void TwGetStockName(CMacroArgs& args, CMacroValue& result) {
    CMacroValue name;
    GetIndexedSlot(WizardState().stockNames, args, name);
    SetTextValue(result, TextOf(name));
}

// The name is made text before it is stored, so the array holds strings whatever type the macro
// passed.
void TwSetStockName(CMacroArgs& args, CMacroValue&) {
    CMacroValue name;
    SetTextValue(name, TextOf(*args.GetItem(1)));
    StoreElement(WizardState().stockNames, Argument(args, 0).ToLong(), name);
}

// The title setters take the two elements in order, so the caption is the second argument.
void TwGetTitle(CMacroArgs&, CMacroValue& result) { GetPairSlot(WizardState().title, result); }
void TwSetTitle(CMacroArgs& args, CMacroValue&) { SetPairSlot(WizardState().title, args); }
void TwGetSubTitle(CMacroArgs&, CMacroValue& result) { GetPairSlot(WizardState().subTitle, result); }
void TwSetSubTitle(CMacroArgs& args, CMacroValue&) { SetPairSlot(WizardState().subTitle, args); }
void TwGetCategoryTitle(CMacroArgs&, CMacroValue& result) { GetPairSlot(WizardState().categoryTitle, result); }
void TwSetCategoryTitle(CMacroArgs& args, CMacroValue&) { SetPairSlot(WizardState().categoryTitle, args); }
void TwGetValueTitle(CMacroArgs&, CMacroValue& result) { GetPairSlot(WizardState().valueTitle, result); }
void TwSetValueTitle(CMacroArgs& args, CMacroValue&) { SetPairSlot(WizardState().valueTitle, args); }
void TwGetExtraTitle(CMacroArgs&, CMacroValue& result) { GetPairSlot(WizardState().extraTitle, result); }
void TwSetExtraTitle(CMacroArgs& args, CMacroValue&) { SetPairSlot(WizardState().extraTitle, args); }

// One plain text, not a pair; page 5 uses it for both the title and the subtitle.
void TwGetTitlePos(CMacroArgs&, CMacroValue& result) { SetTextValue(result, WizardState().titlePosition); }
void TwSetTitlePos(CMacroArgs& args, CMacroValue&) { WizardState().titlePosition = TextOf(*args.GetItem(0)); }

}  // namespace klib

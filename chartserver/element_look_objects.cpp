/*
 * Carries out macro reads and writes on the look of a line or fill. Reads go through Look(), and
 * writes pass a small function to the slot's Change(). Nested objects, from interior to pattern,
 * gradation and transition colours, are given the same slot, so they all work on one look. Put
 * values and arguments are converted and checked before Change() is called, so a rejected one
 * starts no edit.
 */
#include "chartserver/element_look_objects.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "chartserver/chart_values.h"
#include "common/dispatch/part_list_enumerator.h"
#include "platform/chart/chart_figures.h"

namespace kchart {
namespace {

using plat::chart::ElementLook;

// A 1-based position within the count.
size_t PositionIn(const kelto::CMacroArgs& args, size_t count) {
    // Turns the macro's position into a vector index: with a count of 3, positions 1 to 3 give 0
    // to 2, and 0 or 4 raises. With a count of 0 every position raises.
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (position < 1 || static_cast<size_t>(position) > count) RaiseInvalidCall();
    return static_cast<size_t>(position - 1);
}

}  // namespace

int32_t LookAccess::LongPut(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

double LookAccess::WeightPut(kelto::CMacroArgs& args) {
    const double weight = kelto::Dereferenced(*args.GetPutValue()).ToDouble();
    // NaN compares false with both bounds and would slip through them, hence the separate finite
    // test. Both 0 and the maximum are accepted.
    if (!std::isfinite(weight) || weight < 0.0 || weight > plat::chart::kMaxFigureWeight) RaiseInvalidCall();
    return weight;
}

void CChartBorderObject::PutWeight(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double weight = WeightPut(args);
    Slot()->Change([&](ElementLook& look) { look.border.weight = weight; });
}

void CChartInteriorObject::GetPattern(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartPatternObject(Slot())));
}

void CChartInteriorObject::GetGradation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartGradationObject(Slot())));
}

void CChartGradationObject::GetTransitionColors(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartTransitionColorsObject(Slot())));
}

void CChartTransitionColorsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(Look().gradation.transitions.size()));
}

void CChartTransitionColorsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t index = PositionIn(args, Look().gradation.transitions.size());
    // The object remembers the index, not the colour. After item 1 is deleted, an object made for
    // item 2 refers to what was item 3, or raises if there was none.
    SetResultObject(result, kelto::AdoptDispatch(new CChartTransitionColorObject(Slot(), index)));
}

void CChartTransitionColorsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The limit is tested before the new entry goes in, so a full list raises and stays as it was.
    if (Look().gradation.transitions.size() >= plat::chart::kMaxTransitionColours) RaiseInvalidCall();
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const int32_t colour = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    // An entry is a pair of position first and colour second. It goes at the end; the list is not
    // sorted by position.
    Slot()->Change([&](ElementLook& look) { look.gradation.transitions.emplace_back(position, colour); });
}

void CChartTransitionColorsObject::Delete(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // PositionIn guarantees an existing index, which erase() needs; later entries then move down
    // by one.
    const size_t index = PositionIn(args, Look().gradation.transitions.size());
    Slot()->Change([&](ElementLook& look) {
        look.gradation.transitions.erase(look.gradation.transitions.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

void CChartTransitionColorsObject::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> colours;
    for (size_t i = 0; i < Look().gradation.transitions.size(); ++i) {
        // The number of objects is fixed here, but each one reads its entry through the slot when
        // used, so later colour changes are seen.
        colours.push_back(kelto::AdoptDispatch(new CChartTransitionColorObject(Slot(), i)));
    }
    kelto::CPartListEnumerator::StoreNew(std::move(colours), result);
}

void CChartPictureObject::Load(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string table = ArgumentText(args, 0);
    const int32_t number = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    if (table.size() > plat::chart::kMaxPictureTableUnits || number < 0) RaiseInvalidCall();
    // Table and number are set in one change, so they stay a matching pair. The function moves
    // `table` out, so its text is good for a single run.
    Slot()->Change([&](ElementLook& look) {
        look.picture.table = std::move(table);
        look.picture.number = number;
    });
}

void CChartPictureObject::GetFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, Look().picture.table);
}

// The index is checked on every use because entries may have been deleted since this object was
// made. The reference points into the vector, so it must not be kept across a change to the list.
const std::pair<int32_t, int32_t>& CChartTransitionColorObject::Entry() const {
    const auto& transitions = Look().gradation.transitions;
    if (index_ >= transitions.size()) RaiseInvalidCall();
    return transitions[index_];
}

void CChartTransitionColorObject::PutEntry(kelto::CMacroArgs& args, bool colour) {
    // Called only for its check: a stale index raises here, before the value is converted, and the
    // function below then indexes without a test of its own.
    static_cast<void>(Entry());
    const int32_t value = LongPut(args);
    Slot()->Change([&](ElementLook& look) {
        auto& entry = look.gradation.transitions[index_];
        (colour ? entry.second : entry.first) = value;
    });
}

void CChartTransitionColorObject::GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Entry().second); }
void CChartTransitionColorObject::PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutEntry(args, true); }
void CChartTransitionColorObject::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Entry().first); }
void CChartTransitionColorObject::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutEntry(args, false); }

}  // namespace kchart

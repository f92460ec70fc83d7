/*
 * Fills a list box from a series collection, moves one series a line up or down, and writes a
 * whole plot order to a chart or group. A move with a list box goes through MoveFocusedSeries,
 * which changes the list box, then the chart, then a copy of the table; a move without one goes
 * through MoveTableColumn, which changes the copy alone. Both exchange table columns with
 * SwapTableColumns, so entry and number stay paired. Nothing is kept here between calls: the state
 * lives in the list box, the chart and the table passed in.
 */
#include "library/chart/series_list_controls.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_kinds.h"
#include "library/chart/chart_element_access.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Element i of an array argument; the missing-element error when there is none.
const CMacroValue& RequiredElement(const CMacroValue& array, int32_t index) {
    // What comes back is a reference, not a copy, so the array has to outlive its use.
    const CMacroValue* element = ArrayElement(array, index);
    if (!element) kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    return *element;
}

// Calls a method with one argument and takes the object out of its answer. The answer may hold no
// object, so callers test the result before they use it.
ChartObject MethodObject(kelto::CDispatchPart& object, const char16_t* name, const CMacroArgSpec& argument) {
    CMacroValue value;
    RequireMember(CallMethodByName(object, name, &value, argument));
    return ObjectOf(value);
}

// Calls a method without arguments and converts its answer to a long; used for the list's focus
// and count.
int32_t MethodLong(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    RequireMember(CallMethodByName(object, name, &value));
    return value.ToLong();
}

// Calls a method with one number; the null result pointer means that its answer is not wanted.
void CallWithLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    RequireMember(CallMethodByName(object, name, nullptr, CMacroArgSpec().SetLong(value)));
}

// The series collection the object's method SeriesCollection gives.
ChartObject SeriesCollectionOf(kelto::CDispatchPart& owner) {
    // A missing collection is raised here as the invalid-call error, so the caller can use the
    // result without a test of its own.
    CMacroValue value;
    RequireMember(CallMethodByName(owner, u"SeriesCollection", &value));
    const ChartObject collection = ObjectOf(value);
    if (!collection) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return collection;
}

// The table argument copied into result (a reference followed).
void CopyTable(const kelto::CMacroArgs& args, uint32_t at, CMacroValue& result) {
    // The later swaps work on this copy, which is what leaves the caller's table as it was.
    result.Clear();
    kelto::runtime::CopyOwned(result, kelto::Dereferenced(*args.GetItem(at)));
}

// Lines `line` and `partner` of the list box exchange their captions and selection marks.
void SwapCells(kelto::CDispatchPart& list, int32_t line, int32_t partner) {
    // Both cells are fetched and tested before anything is written, so a missing line leaves the
    // pair as it was.
    const ChartObject first = MethodObject(list, u"Cells", CMacroArgSpec().SetLong(line));
    const ChartObject second = MethodObject(list, u"Cells", CMacroArgSpec().SetLong(partner));
    if (!first || !second) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // Both captions are read before either is written; writing first would overwrite the text the
    // other line still needs. The selection marks below follow the same order.
    const std::u16string firstCaption = ReadTextMember(*first, u"Caption");
    const std::u16string secondCaption = ReadTextMember(*second, u"Caption");
    RequireMember(PutPropertyByName(*first, u"Caption", CMacroArgSpec().SetWide(secondCaption.c_str())));
    RequireMember(PutPropertyByName(*second, u"Caption", CMacroArgSpec().SetWide(firstCaption.c_str())));
    const bool firstSelected = ReadBoolMember(*first, u"Selected");
    const bool secondSelected = ReadBoolMember(*second, u"Selected");
    // A true value is passed as -1 and a false one as 0.
    RequireMember(PutPropertyByName(*first, u"Selected", CMacroArgSpec().SetBool(secondSelected ? -1 : 0)));
    RequireMember(PutPropertyByName(*second, u"Selected", CMacroArgSpec().SetBool(firstSelected ? -1 : 0)));
}

// The focused line moved by `step` (-1 up, +1 down) in the list, the plot order and the table.
void MoveFocusedSeries(kelto::CMacroArgs& args, CMacroValue& result, int32_t step) {
    // The table is copied before the checks, so a move that is refused still returns the whole
    // table, unchanged.
    CopyTable(args, 2, result);
    const ChartObject chart = ChartArgument(args, 0);
    const ChartObject list = ChartArgument(args, 1);
    const int32_t focus = MethodLong(*list, u"GetFocusIndex");
    const int32_t count = MethodLong(*list, u"GetCount");
    // This also turns away a focus below 1, so from here on the focus is a line of the list.
    if (count <= 0 || focus < 1 || focus > count) return;
    // With 5 lines, a step of -1 goes on for focus 2 to 5 and a step of +1 for focus 1 to 4. The
    // partner is therefore between 1 and the count.
    if (step < 0 ? focus <= 1 : focus >= count) return;
    const int32_t partner = focus + step;
    SwapCells(*list, focus, partner);
    // The focus follows the series to its new line, so pressing the button again moves the same
    // series on.
    CallWithLong(*list, u"SetFocusIndex", partner);
    RequireMember(CallMethodByName(*list, u"Refresh", nullptr));
    // The line number serves as the index into the chart's series, so the list has to stand in the
    // same order as the collection. With focus 3 and step -1, series 3 gets plot order 2.
    const ChartObject series = MethodObject(*chart, u"SeriesCollection", CMacroArgSpec().SetLong(focus));
    if (!series) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    RequireMember(PutPropertyByName(*series, u"plotorder", CMacroArgSpec().SetLong(partner)));
    // Row 1 holds the entries and row 2 the series numbers; exchanging just one of them would tie
    // an entry to the wrong series.
    SwapTableColumns(result, 1, focus, partner);
    SwapTableColumns(result, 2, focus, partner);
    RequireMember(CallMethodByName(*list, u"DisprangeToFocus", nullptr));
}

// Works as MoveFocusedSeries does on the table, but takes count and index from the caller. With
// count 4, index 4 and step -1, columns 4 and 3 change places; index 1 with step -1 returns the
// copy unchanged.
void MoveTableColumn(kelto::CMacroArgs& args, CMacroValue& result, int32_t step) {
    CopyTable(args, 0, result);
    const int32_t count = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    const int32_t index = kelto::Dereferenced(*args.GetItem(2)).ToLong();
    if (count <= 0 || (step < 0 ? index < 2 : index >= count)) return;
    SwapTableColumns(result, 1, index, index + step);
    SwapTableColumns(result, 2, index, index + step);
}

}  // namespace

// Changes the table in place and one row per call, so moving a whole column takes a call for row 1
// and another for row 2. A row that is absent or is no array is left alone.
void SwapTableColumns(CMacroValue& table, int32_t row, int32_t a, int32_t b) {
    if (table.GetType() != kelto::macro_type::kArray) return;
    CMacroValue* line = table.GetArray()->Find(kelto::MacroArray::Key{row});
    if (!line || line->GetType() != kelto::macro_type::kArray) return;
    kelto::MacroArray& cells = *line->GetArray();
    CMacroValue first;
    CMacroValue second;
    // Both cells are copied out before either is overwritten. With a equal to b the same value is
    // simply put back.
    kelto::runtime::CopyOwned(first, cells.Slot(kelto::MacroArray::Key{a}));
    kelto::runtime::CopyOwned(second, cells.Slot(kelto::MacroArray::Key{b}));
    // One slot is looked up, cleared and filled before the other is looked up, so no slot
    // reference is used after a later lookup.
    CMacroValue& slotA = cells.Slot(kelto::MacroArray::Key{a});
    slotA.Clear();
    kelto::runtime::MoveValue(slotA, second);
    CMacroValue& slotB = cells.Slot(kelto::MacroArray::Key{b});
    slotB.Clear();
    kelto::runtime::MoveValue(slotB, first);
}

// The collection's count drives the loop, so captions and selections beyond it are ignored.
// Filling the list also sets the visibility of the series on the chart.
void ListBoxAddDataProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartObject list = ChartArgument(args, 0);
    const CMacroValue& captions = kelto::Dereferenced(*args.GetItem(1));
    const CMacroValue& selections = kelto::Dereferenced(*args.GetItem(2));
    const ChartObject collection = ChartArgument(args, 3);
    const int32_t focus = kelto::Dereferenced(*args.GetItem(4)).ToLong();
    const int32_t count = ReadLongMember(*collection, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        // Both elements are read before the line is added, so a missing one stops the filling
        // without leaving a half-set line i.
        const std::u16string caption = TextOf(RequiredElement(captions, i));
        const bool selected = RequiredElement(selections, i).ToBool();
        RequireMember(CallMethodByName(*list, u"AddTail", nullptr, CMacroArgSpec().SetWide(caption.c_str())));
        // The line just added at the tail is taken to be line i, which holds only when the list
        // was empty at the start.
        const ChartObject cell = MethodObject(*list, u"Cells", CMacroArgSpec().SetLong(i));
        if (!cell) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        RequireMember(PutPropertyByName(*cell, u"Selected", CMacroArgSpec().SetBool(selected ? -1 : 0)));
        const ChartObject series = CollectionItem(*collection, i);
        RequireMember(PutPropertyByName(*series, u"Visible", CMacroArgSpec().SetBool(selected ? -1 : 0)));
    }
    // The focus is set after the loop, once the line it names can exist.
    CallWithLong(*list, u"SetFocusIndex", focus);
    RequireMember(CallMethodByName(*list, u"Refresh", nullptr));
}

void SeriesUpButtonProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MoveFocusedSeries(args, result, -1); }
void SeriesDownButtonProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MoveFocusedSeries(args, result, 1); }
void SeriesTableUpProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MoveTableColumn(args, result, -1); }
void SeriesTableDownProcedure(kelto::CMacroArgs& args, CMacroValue& result) { MoveTableColumn(args, result, 1); }

// Works on the series collection of a chart or a group alike. With the order 3, 1, 2, series 1
// gets plot order 3, series 2 gets 1 and series 3 gets 2.
void PlotOrderChangeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartObject owner = ChartArgument(args, 0);
    const CMacroValue& order = kelto::Dereferenced(*args.GetItem(1));
    const ChartObject collection = SeriesCollectionOf(*owner);
    const int32_t count = ReadLongMember(*collection, u"Count");
    std::vector<int32_t> places;
    // Reading the whole order first means that a missing element raises its error before the chart
    // is touched.
    for (int32_t i = 1; i <= count; ++i) places.push_back(RequiredElement(order, i).ToLong());
    for (int32_t i = 1; i <= count; ++i) {
        const ChartObject series = CollectionItem(*collection, i);
        // Series count from 1 and the vector from 0, hence i - 1.
        RequireMember(PutPropertyByName(*series, u"plotorder", CMacroArgSpec().SetLong(places[static_cast<size_t>(i - 1)])));
    }
}

}  // namespace klib

/*
 * Copies a gradation's transition colours between the drawing object's collection and two columns
 * of a record. Saving walks the collection by number and builds two parallel arrays, in which the
 * same index belongs to the same transition. Adding walks those arrays in the same order and calls
 * the collection's Add once for each pair.
 */
#include "library/drawing/transition_columns.h"

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

void SaveTransitionColumns(kelto::CDispatchPart& transitions, kelto::MacroArray& columns, int32_t coloursColumn,
                           int32_t positionsColumn) {
    const int32_t count = ReadDrawingLong(transitions, u"Count");
    if (count > kMaxTransitionColours) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // Both stay empty when the count is zero, so saving then replaces whatever the two columns
    // held before.
    CMacroValue colours;
    CMacroValue positions;
    if (count > 0) {
        colours.MakeArray();
        positions.MakeArray();
        // The collection and both arrays are numbered from 1, so one counter serves all three.
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue item;
            CallDefaultMember(transitions, item, CMacroArgSpec().SetLong(i));
            const auto colour = RequiredObjectIn(item);
            CMacroValue value;
            ReadDrawingValue(*colour, u"Color", value);
            SetArrayItemByIndex(*colours.GetArray(), i, value);
            ReadDrawingValue(*colour, u"Position", value);
            SetArrayItemByIndex(*positions.GetArray(), i, value);
        }
    }
    // The columns are written only after the loop, so an error while reading a transition leaves
    // the record as it was.
    SetArrayItemByIndex(columns, coloursColumn, colours);
    SetArrayItemByIndex(columns, positionsColumn, positions);
}

void AddTransitionColumns(kelto::CDispatchPart& transitions, const CMacroValue& columns, int32_t coloursColumn,
                          int32_t positionsColumn) {
    CMacroValue colours;
    static_cast<void>(GetArrayItem(columns, colours, CMacroArgSpec().SetLong(coloursColumn)));
    if (colours.GetType() != kelto::macro_type::kArray || colours.GetArray() == nullptr) return;
    // The colours column alone decides how many calls are made; the length of the positions column
    // is not consulted.
    const auto count = static_cast<int32_t>(colours.GetArray()->Count());
    if (count > kMaxTransitionColours) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue position;
        // Two indexes, the column and then the element: for i = 2 this is the second position in
        // the positions column.
        static_cast<void>(
            GetArrayItem(columns, position, CMacroArgSpec().SetLong(positionsColumn), CMacroArgSpec().SetLong(i)));
        CMacroValue colour;
        static_cast<void>(GetArrayItem(columns, colour, CMacroArgSpec().SetLong(coloursColumn), CMacroArgSpec().SetLong(i)));
        // Add takes the position first, although the colours column drives the loop. Both values
        // are passed by reference and live until the call has returned.
        static_cast<void>(CallMethodByName(transitions, u"Add", nullptr, CMacroArgSpec().SetValueRef(&position),
                                           CMacroArgSpec().SetValueRef(&colour)));
    }
}

}  // namespace klib

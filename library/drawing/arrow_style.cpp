/*
 * Moves five arrow attributes between the drawing object's ArrowStyle and a keyed record. Setting
 * goes through the drawing object's own ArrowStyle even when figures are selected, because the
 * selection's SetArrowStyle takes such an object as its argument. In that case the own values are
 * read first and written back after the call.
 */
#include "library/drawing/arrow_style.h"

#include <cstdint>
#include <utility>

#include "library/drawing/drawing_members.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/drawing/figure_reader_errors.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Both places that build one fill it by position, so the field order must match theirs; four
// fields share a type, and a swap would still compile.
struct ArrowValues {
    int32_t style = 0;
    int32_t side = 0;
    double headLength = 0.0;
    int32_t angle1 = 0;
    int32_t angle2 = 0;
};

ArrowValues ReadArrow(kelto::CDispatchPart& arrow) {
    return {ReadDrawingLong(arrow, u"HeadStyle"), ReadDrawingLong(arrow, u"ArrowSide"),
            ReadDrawingDouble(arrow, u"HeadLength"), ReadDrawingLong(arrow, u"HeadAngle1"),
            ReadDrawingLong(arrow, u"HeadAngle2")};
}

void WriteArrow(kelto::CDispatchPart& arrow, const ArrowValues& values) {
    PutDrawingLong(arrow, u"HeadStyle", values.style);
    PutDrawingLong(arrow, u"ArrowSide", values.side);
    PutDrawingDouble(arrow, u"HeadLength", values.headLength);
    PutDrawingLong(arrow, u"HeadAngle1", values.angle1);
    PutDrawingLong(arrow, u"HeadAngle2", values.angle2);
}

}  // namespace

void GetArrowStyleProcedure(CMacroArgs&, CMacroValue& result) {
    ReadKeepingError(result, [&result] {
        const auto arrow = DrawingPart(RequiredDrawObject(), u"ArrowStyle");
        CMacroValue record;
        record.MakeArray();
        const std::pair<const char16_t*, const char16_t*> members[] = {{u"STYLE", u"HeadStyle"},
                                                                        {u"SIDE", u"ArrowSide"},
                                                                        {u"HEADLENGTH", u"HeadLength"},
                                                                        {u"ANGLE1", u"HeadAngle1"},
                                                                        {u"ANGLE2", u"HeadAngle2"}};
        for (const auto& [key, member] : members) {
            CMacroValue value;
            // The value keeps the type the arrow object gives it; only setting converts to long
            // and double.
            ReadDrawingValue(*arrow, member, value);
            PutKeyedValue(record, key, value);
        }
        // The result is filled after the last read, so an error part way leaves no half-built
        // record in it.
        result.Clear();
        result.Copy(record);
    });
}

void SetArrowStyleProcedure(CMacroArgs& args, CMacroValue&) {
    // The whole record is read before the drawing object is asked for, so an error in it changes
    // no attribute.
    const CMacroValue& record = ArrayArgument(args.GetItem(0));
    const ArrowValues wanted{KeyedLong(record, u"STYLE"), KeyedLong(record, u"SIDE"), KeyedDouble(record, u"HEADLENGTH"),
                             KeyedLong(record, u"ANGLE1"), KeyedLong(record, u"ANGLE2")};
    kelto::CDispatchPart& drawing = RequiredDrawObject();
    const auto range = SelectedFigures(drawing);
    const auto arrow = DrawingPart(drawing, u"ArrowStyle");
    if (!HasSelectedFigures(*range)) {
        WriteArrow(*arrow, wanted);
        return;
    }
    // Must come before the write below. With an own HeadStyle of 1 and a STYLE of 3, the object
    // goes from 1 to 3, the figures take 3, and the object returns to 1.
    const ArrowValues saved = ReadArrow(*arrow);
    WriteArrow(*arrow, wanted);
    CallWithObject(*range, u"SetArrowStyle", *arrow);
    WriteArrow(*arrow, saved);
}

}  // namespace klib

/*
 * Reads and sets the line style, weight and colour of a border through the members of the drawing
 * object. The reader builds a keyed record from the selection's border; the full setter takes such
 * a record, while the two single-value setters write one property to the border TargetBorder
 * picks. For a selection, the full setter uses the drawing object's own border as a carrier:
 * saved, overwritten, handed to the selection, then restored.
 */
#include "library/drawing/line_style.h"

#include <cstdint>

#include "library/drawing/drawing_members.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/drawing/figure_reader_errors.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr int32_t kUserLineStyle = -1;
// Sizes are tenths of the weight; dividing gives the weight nearest to it (3 gives 0.3, not
// 0.30000000000000004), so the fixed weights compare equal.
constexpr double kLineSizesPerWeight = 10.0;

struct LineValues {
    int32_t style = 0;
    double weight = 0.0;
    int32_t colour = 0;
};

void WriteLine(kelto::CDispatchPart& border, const LineValues& values) {
    PutDrawingLong(border, u"LineStyle", values.style);
    PutDrawingDouble(border, u"Weight", values.weight);
    PutDrawingLong(border, u"Color", values.colour);
}

// The border that SETLINESIZE and SETCOLORSELECT change: the selection's when figures are
// selected, else the drawing object's own.
plat::ComPtr<kelto::CDispatchPart> TargetBorder() {
    kelto::CDispatchPart& drawing = RequiredDrawObject();
    const auto range = SelectedFigures(drawing);
    return HasSelectedFigures(*range) ? DrawingPart(*range, u"Border") : DrawingPart(drawing, u"Border");
}

}  // namespace

void GetFigStyleProcedure(CMacroArgs&, CMacroValue& result) {
    ReadKeepingError(result, [&result] {
        const auto range = SelectedFigures(RequiredDrawObject());
        const auto border = DrawingPart(*range, u"Border");
        const double weight = ReadDrawingDouble(*border, u"Weight");
        // Filled apart from the result and copied over only after every read has succeeded, so a
        // half-built record is not handed back.
        CMacroValue record;
        record.MakeArray();
        CMacroValue style;
        ReadDrawingValue(*border, u"LineStyle", style);
        PutKeyedValue(record, u"LINESTYLE", style);
        PutKeyedLong(record, u"WEIGHT_NO", NumberOfWeight(weight));
        PutKeyedDouble(record, u"WEIGHT", weight);
        CMacroValue colour;
        ReadDrawingValue(*border, u"Color", colour);
        PutKeyedValue(record, u"COLOR", colour);
        result.Clear();
        result.Copy(record);
    });
}

void SetFigStyleProcedure(CMacroArgs& args, CMacroValue&) {
    const CMacroValue& record = ArrayArgument(args.GetItem(0));
    const LineValues wanted{KeyedLong(record, u"LINESTYLE"),
                            WeightOfNumber(KeyedLong(record, u"WEIGHT_NO"), KeyedDouble(record, u"WEIGHT")),
                            KeyedLong(record, u"COLOR")};
    const int32_t userStyle = KeyedLong(record, u"USERSTYLE");
    RequireDrawableWeight(wanted.weight);
    kelto::CDispatchPart& drawing = RequiredDrawObject();
    const auto range = SelectedFigures(drawing);
    const auto border = DrawingPart(drawing, u"Border");
    // With nothing selected the new values are meant to stay in the drawing object's own border,
    // so this path saves and restores nothing.
    if (!HasSelectedFigures(*range)) {
        WriteLine(*border, wanted);
        return;
    }
    // Taken before WriteLine, which overwrites all three properties; read any later, these would
    // be the new values.
    const LineValues saved{ReadDrawingLong(*border, u"LineStyle"), ReadDrawingDouble(*border, u"Weight"),
                           ReadDrawingLong(*border, u"Color")};
    WriteLine(*border, wanted);
    // Has to follow WriteLine, which has just put the record's LINESTYLE there: with LINESTYLE 3
    // and USERSTYLE -1 the selection is given -1.
    if (userStyle == kUserLineStyle) PutDrawingLong(*border, u"LineStyle", kUserLineStyle);
    CallWithObject(*range, u"SetBorder", *border);
    // Comes after SetBorder, because the selection is given this same border object and must get
    // the wanted values.
    WriteLine(*border, saved);
}

void SetLineSizeProcedure(CMacroArgs& args, CMacroValue&) {
    const double weight = kelto::Dereferenced(*args.GetItem(0)).ToDouble() / kLineSizesPerWeight;
    // Checked before TargetBorder is called, so a refused size reaches no border. Size 15 gives
    // weight 1.5.
    RequireDrawableWeight(weight);
    PutDrawingDouble(*TargetBorder(), u"Weight", weight);
}

void SetColorSelectProcedure(CMacroArgs& args, CMacroValue&) {
    const int32_t colour = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    PutDrawingLong(*TargetBorder(), u"Color", colour);
}

}  // namespace klib

/*
 * Writes interior, line and arrow attributes through late-bound members of the chart drawing
 * object. Selected figures are reached indirectly: the wanted values go into the drawing object's
 * own part, that part is handed to the selection's `Set...` method, and earlier values are written
 * back afterwards. Without a selection the written values simply stay. The order save, write, hand
 * over, restore matters because one part object serves both as the carrier and as the drawing
 * object's own setting.
 */
#include "library/chart/chart_figure_setters.h"

#include <utility>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/chart/chart_drawing_object.h"
#include "library/chart/chart_figure_records.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/drawing/figure_interior.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// Marker written as PatternStyle or LINESTYLE just before a part is handed to the selection, and
// looked for in ArrowSide afterwards.
constexpr int32_t kNotApplied = -1;

// Elements 1-6 of the figure array, as the pattern step takes them.
struct ChartPattern {
    int32_t colour = 0;
    int32_t background = 0;
    int32_t style = 0;
    int32_t displayFrame = 0;
    int32_t transparent = 0;
    int32_t arcFillMode = 0;
};

// The order is that of figure elements 7-12: `values[i]` is read from element 7 + i and written to
// member i, so BorderColor takes element 7 and SlantAngle element 12. Moving a name here would
// send values to the wrong member.
constexpr const char16_t* kChartGradationMembers[] = {u"BorderColor", u"CenterColor",   u"CenterX",
                                                      u"CenterY",     u"GradationType", u"SlantAngle"};
constexpr int32_t kGradationValues = 6;

struct ChartGradation {
    int32_t values[kGradationValues] = {};
};

// The braces fill the struct by position, so the fields of `ChartPattern` have to stay in the
// order of elements 1-6.
ChartPattern PatternOfFigure(const CMacroValue& figure) {
    return {FigureElementLong(figure, 1), FigureElementLong(figure, 2), FigureElementLong(figure, 3),
            FigureElementLong(figure, 4), FigureElementLong(figure, 5), FigureElementLong(figure, 6)};
}

ChartGradation GradationOfFigure(const CMacroValue& figure) {
    ChartGradation gradation;
    for (int32_t i = 0; i < kGradationValues; ++i) gradation.values[i] = FigureElementLong(figure, 7 + i);
    return gradation;
}

// DisplayFrame and ArcFillMode are members of the interior part, the other four of its pattern
// part. `SaveChartInterior` reads the same six, so a member added here must be added there too or
// it will not be put back.
void SetChartPattern(const InteriorParts& parts, const ChartPattern& pattern) {
    PutDrawingLong(*parts.pattern, u"PatternStyle", pattern.style);
    PutDrawingLong(*parts.pattern, u"COLOR", pattern.colour);
    PutDrawingLong(*parts.pattern, u"BackgroundColor", pattern.background);
    PutDrawingLong(*parts.pattern, u"Transparent", pattern.transparent);
    PutDrawingLong(*parts.interior, u"DisplayFrame", pattern.displayFrame);
    PutDrawingLong(*parts.interior, u"ArcFillMode", pattern.arcFillMode);
}

// The chart's transition colours; refused above the most a gradation holds.
int32_t ChartTransitionCount(kelto::CDispatchPart& transitions) {
    const int32_t count = ReadDrawingLong(transitions, u"Count");
    if (count > kMaxTransitionColours) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return count;
}

void AddChartTransition(kelto::CDispatchPart& transitions, int32_t position, int32_t colour) {
    static_cast<void>(
        CallMethodByName(transitions, u"Add", nullptr, CMacroArgSpec().SetLong(position), CMacroArgSpec().SetLong(colour)));
}

// The gradation's values, every transition colour deleted, then (when adding) the table's
// columns 1 to `count` whose position is not 0.
void SetChartGradation(const InteriorParts& parts, const ChartGradation& gradation, int32_t count,
                       const CMacroValue* table) {
    for (int32_t i = 0; i < kGradationValues; ++i) {
        PutDrawingLong(*parts.gradation, kChartGradationMembers[i], gradation.values[i]);
    }
    // The count is taken once, before deleting, because the collection shrinks while the loop
    // runs.
    const int32_t existing = ChartTransitionCount(*parts.transitions);
    for (int32_t i = 0; i < existing; ++i) {
        // Index 1 each time relies on the remaining colours moving down: with three colours, three
        // deletions of the first empty the list, while a rising index would step past some of
        // them.
        static_cast<void>(CallMethodByName(*parts.transitions, u"Delete", nullptr, CMacroArgSpec().SetLong(1)));
    }
    // The restoring caller passes no table and adds its saved colours itself, so for it the list
    // stays empty here and `count` plays no part.
    if (table == nullptr) return;
    for (int32_t column = 1; column <= count; ++column) {
        const int32_t position = TransitionCell(*table, 1, column);
        // A column with position 0 is an unused slot: with `count` 3 and positions 20, 0, 80, two
        // colours are added.
        if (position != 0) AddChartTransition(*parts.transitions, position, TransitionCell(*table, 2, column));
    }
}

// Plain values rather than references to the parts, because the same part objects are overwritten
// while this is held.
struct SavedChartInterior {
    int32_t type = 0;
    ChartPattern pattern;
    ChartGradation gradation;
    std::vector<std::pair<int32_t, int32_t>> transitions;  // position, colour
};

// Reads everything that `SetChartPattern` and `SetChartGradation` overwrite, plus the type. It
// runs before the first write, so a transition count above the limit is refused here while the
// drawing object is still unchanged.
SavedChartInterior SaveChartInterior(const InteriorParts& parts) {
    SavedChartInterior saved;
    saved.type = ReadDrawingLong(*parts.interior, u"InteriorType");
    saved.pattern.style = ReadDrawingLong(*parts.pattern, u"PatternStyle");
    saved.pattern.colour = ReadDrawingLong(*parts.pattern, u"COLOR");
    saved.pattern.background = ReadDrawingLong(*parts.pattern, u"BackgroundColor");
    saved.pattern.transparent = ReadDrawingLong(*parts.pattern, u"Transparent");
    for (int32_t i = 0; i < kGradationValues; ++i) {
        saved.gradation.values[i] = ReadDrawingLong(*parts.gradation, kChartGradationMembers[i]);
    }
    saved.pattern.displayFrame = ReadDrawingLong(*parts.interior, u"DisplayFrame");
    saved.pattern.arcFillMode = ReadDrawingLong(*parts.interior, u"ArcFillMode");
    const int32_t count = ChartTransitionCount(*parts.transitions);
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        CallDefaultMember(*parts.transitions, item, CMacroArgSpec().SetLong(i));
        const Part colour = RequiredObjectIn(item);
        saved.transitions.emplace_back(ReadDrawingLong(*colour, u"Position"), ReadDrawingLong(*colour, u"Color"));
    }
    return saved;
}

void ApplyChartInterior(const InteriorParts& parts, const CMacroValue& figure, const CMacroValue& table, int32_t count) {
    SetChartPattern(parts, PatternOfFigure(figure));
    SetChartGradation(parts, GradationOfFigure(figure), count, &table);
}

// `interiorType` is already counted from 0 here. The drawing object's interior ends with the type,
// pattern, gradation and transition colours it had at the start; only the selected figures are
// meant to keep the new ones.
void ApplyChartInteriorToSelection(kelto::CDispatchPart& drawing, const CMacroValue& figure, const CMacroValue& table,
                                   int32_t count, int32_t patternFlag, int32_t interiorType) {
    const InteriorParts parts = InteriorPartsOf(drawing);
    const SavedChartInterior saved = SaveChartInterior(parts);
    PutDrawingLong(*parts.interior, u"InteriorType", interiorType);
    ApplyChartInterior(parts, figure, table, count);
    // This has to follow `ApplyChartInterior`, which writes the style from element 3 and would
    // overwrite the marker.
    if (patternFlag == kNotApplied) PutDrawingLong(*parts.pattern, u"PatternStyle", kNotApplied);
    // The whole interior part is handed over, so each of its members must hold its wanted value by
    // this point.
    CallWithObject(*SelectedFigures(drawing), u"SetInterior", *parts.interior);
    PutDrawingLong(*parts.interior, u"InteriorType", saved.type);
    SetChartPattern(parts, saved.pattern);
    // With count 0 and no table this deletes the colours just applied; the loop below then adds
    // the saved ones in their former order.
    SetChartGradation(parts, saved.gradation, 0, nullptr);
    for (const auto& [position, colour] : saved.transitions) AddChartTransition(*parts.transitions, position, colour);
}

struct ChartLine {
    int32_t style = 0;
    double weight = 0.0;
    int32_t colour = 0;
};

void WriteChartLine(kelto::CDispatchPart& border, const ChartLine& line) {
    PutDrawingLong(border, u"LINESTYLE", line.style);
    PutDrawingDouble(border, u"WEIGHT", line.weight);
    PutDrawingLong(border, u"COLOR", line.colour);
}

// `ApplyChartArrowStyle` fills this by position from STYLE, SIDE, HEADLENGTH, ANGLE1 and ANGLE2,
// so the field order must match that list, although the side is written to the chart first.
struct ChartArrow {
    int32_t style = 0;
    int32_t side = 0;
    double headLength = 0.0;
    int32_t angle1 = 0;
    int32_t angle2 = 0;
};

void SetChartArrowMembers(kelto::CDispatchPart& arrow, const ChartArrow& values) {
    PutDrawingLong(arrow, u"ArrowSide", values.side);
    PutDrawingLong(arrow, u"HeadStyle", values.style);
    PutDrawingDouble(arrow, u"HeadLength", values.headLength);
    PutDrawingLong(arrow, u"HeadAngle1", values.angle1);
    PutDrawingLong(arrow, u"HeadAngle2", values.angle2);
}

}  // namespace

// The line values of elements 14-17 are only kept as a record here and no border is written;
// `ApplyChartLineStyle` is what draws from such a record. The interior then goes to the selection
// or, without one, stays in the drawing object.
void ApplyChartFigureAttributes(int32_t interiorType, const CMacroValue& figure, const CMacroValue& table,
                                int32_t userStyle, int32_t patternFlag) {
    const int32_t count = TransitionCountOf(figure);
    kelto::CDispatchPart& drawing = RequiredChartDrawingObject();
    CMacroValue record;
    record.MakeArray();
    PutKeyedLong(record, u"LINESTYLE", FigureElementLong(figure, 14));
    PutKeyedLong(record, u"WEIGHT_NO", FigureElementLong(figure, 15));
    PutKeyedDouble(record, u"WEIGHT", FigureElementDouble(figure, 16));
    PutKeyedLong(record, u"COLOR", FigureElementLong(figure, 17));
    PutKeyedLong(record, u"USERSTYLE", userStyle);
    ReplaceChartLineStyleRecord(record);
    if (HasSelectedFigures(*SelectedFigures(drawing))) {
        // The argument counts interior types from 1 and the InteriorType member from 0, so 1 is
        // written as 0 and 3 as 2.
        ApplyChartInteriorToSelection(drawing, figure, table, count, patternFlag, interiorType - 1);
        return;
    }
    const InteriorParts parts = InteriorPartsOf(drawing);
    // Called only for its refusal. `SetChartGradation` checks the count again, but by then the
    // type, pattern and gradation values would already have been written.
    static_cast<void>(ChartTransitionCount(*parts.transitions));
    PutDrawingLong(*parts.interior, u"InteriorType", interiorType - 1);
    ApplyChartInterior(parts, figure, table, count);
}

void ApplyChartLineStyle(const CMacroValue& record) {
    kelto::CDispatchPart& drawing = RequiredChartDrawingObject();
    const bool selected = HasSelectedFigures(*SelectedFigures(drawing));
    const ChartLine wanted{KeyedLong(record, u"LINESTYLE"),
                           WeightOfNumber(KeyedLong(record, u"WEIGHT_NO"), KeyedDouble(record, u"WEIGHT")),
                           KeyedLong(record, u"COLOR")};
    // Checked before the border is fetched, so a refused weight leaves the drawing object as it
    // was.
    RequireDrawableWeight(wanted.weight);
    const Part border = DrawingPart(drawing, u"Border");
    if (!selected) {
        WriteChartLine(*border, wanted);
        return;
    }
    // Must be read before the wanted line is written, since both go through the same border part.
    const ChartLine saved{ReadDrawingLong(*border, u"LINESTYLE"), ReadDrawingDouble(*border, u"WEIGHT"),
                          ReadDrawingLong(*border, u"COLOR")};
    WriteChartLine(*border, wanted);
    // Comes after `WriteChartLine`, which would otherwise replace the marker with the record's own
    // style. USERSTYLE counts only with a selection; without one the function has already
    // returned.
    if (KeyedLong(record, u"USERSTYLE") == kNotApplied) PutDrawingLong(*border, u"LINESTYLE", kNotApplied);
    CallWithObject(*SelectedFigures(drawing), u"SetBorder", *border);
    WriteChartLine(*border, saved);
}

// Unlike the line and the interior, the head style, length and angles stay in the drawing object
// after a selection has taken them, so only the side is saved.
void ApplyChartArrowStyle(const CMacroValue& record) {
    kelto::CDispatchPart& drawing = RequiredChartDrawingObject();
    const bool selected = HasSelectedFigures(*SelectedFigures(drawing));
    const ChartArrow wanted{KeyedLong(record, u"STYLE"), KeyedLong(record, u"SIDE"), KeyedDouble(record, u"HEADLENGTH"),
                            KeyedLong(record, u"ANGLE1"), KeyedLong(record, u"ANGLE2")};
    const Part arrow = DrawingPart(drawing, u"ArrowStyle");
    if (!selected) {
        SetChartArrowMembers(*arrow, wanted);
        return;
    }
    const int32_t savedSide = ReadDrawingLong(*arrow, u"ArrowSide");
    SetChartArrowMembers(*arrow, wanted);
    CallWithObject(*SelectedFigures(drawing), u"SetArrowStyle", *arrow);
    // Keeps -1 from remaining as the drawing object's own side. With a saved side of 2, a side
    // that reads -1 after the call goes back to 2, while one that reads 1 stays 1.
    if (ReadDrawingLong(*arrow, u"ArrowSide") == kNotApplied) PutDrawingLong(*arrow, u"ArrowSide", savedSide);
}

// Gives the same five keys that `ApplyChartArrowStyle` takes, so a record read here can be applied
// again. It is built in a local value, and `record` is cleared only once all the reads are done.
void ReadChartArrowStyle(CMacroValue& record) {
    const Part arrow = DrawingPart(RequiredChartDrawingObject(), u"ArrowStyle");
    CMacroValue made;
    made.MakeArray();
    PutKeyedLong(made, u"STYLE", ReadDrawingLong(*arrow, u"HeadStyle"));
    PutKeyedLong(made, u"SIDE", ReadDrawingLong(*arrow, u"ArrowSide"));
    PutKeyedDouble(made, u"HEADLENGTH", ReadDrawingDouble(*arrow, u"HeadLength"));
    PutKeyedLong(made, u"ANGLE1", ReadDrawingLong(*arrow, u"HeadAngle1"));
    PutKeyedLong(made, u"ANGLE2", ReadDrawingLong(*arrow, u"HeadAngle2"));
    record.Clear();
    record.Copy(made);
}

void GetChartArrowStyleProcedure(kelto::CMacroArgs&, CMacroValue& result) { ReadChartArrowStyle(result); }

}  // namespace klib

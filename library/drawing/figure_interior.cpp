/*
 * Carries a figure attribute array and its colour table into the drawing object's interior. With
 * no figures selected the values simply stay there. For a selection, the same interior serves as a
 * carrier: its state is saved, the new values are written, the interior is handed to the selected
 * figures and the saved state is written back. SETFILL and SETFIGATR choose between the two paths
 * by the selection, while INDEX2 goes straight to the selection path.
 */
#include "library/drawing/figure_interior.h"

#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/execute_settings.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Serves both as the flag value that callers pass and as the PatternStyle written for it.
constexpr int32_t kPatternOff = -1;

// The drawing object's transition colours; refused above the most a gradation holds.
int32_t TransitionCount(kelto::CDispatchPart& transitions) {
    const int32_t count = ReadDrawingLong(transitions, u"Count");
    if (count > kMaxTransitionColours) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return count;
}

// Deletes item 1 each time, counting on the rest to move down, so `times` must not exceed the
// number of items present.
void DeleteFirstTransitions(kelto::CDispatchPart& transitions, int32_t times) {
    for (int32_t i = 0; i < times; ++i) {
        static_cast<void>(CallMethodByName(transitions, u"Delete", nullptr, CMacroArgSpec().SetLong(1)));
    }
}

void AddTransition(kelto::CDispatchPart& transitions, int32_t position, int32_t colour) {
    static_cast<void>(
        CallMethodByName(transitions, u"Add", nullptr, CMacroArgSpec().SetLong(position), CMacroArgSpec().SetLong(colour)));
}

// The order is tied to array elements 7 to 12 and to SavedInterior's gradation slots; reordering
// it would write values to the wrong members.
constexpr const char16_t* kGradationMembers[] = {u"BorderColor", u"CenterColor",   u"CenterX",
                                                 u"CenterY",     u"GradationType", u"SlantAngle"};

// `transitionCount` must come from TransitionCountOf, and the drawing object's own count should
// have been checked by the caller, because the check in here comes after the other members are
// written.
void WriteInterior(const InteriorParts& parts, const CMacroValue& figure, const CMacroValue& table, int32_t type,
                   int32_t transitionCount) {
    PutDrawingLong(*parts.interior, u"InteriorType", type);
    PutDrawingLong(*parts.pattern, u"PatternStyle", FigureElementLong(figure, 3));
    PutDrawingLong(*parts.pattern, u"Color", FigureElementLong(figure, 1));
    PutDrawingLong(*parts.pattern, u"BackgroundColor", FigureElementLong(figure, 2));
    PutDrawingBool(*parts.pattern, u"Transparent", FigureElementBool(figure, 5));
    PutDrawingBool(*parts.interior, u"DisplayFrame", FigureElementBool(figure, 4));
    PutDrawingLong(*parts.interior, u"ArcFillMode", FigureElementLong(figure, 6));
    // Index 0 takes element 7 for BorderColor and index 5 takes element 12 for SlantAngle.
    for (int32_t i = 0; i < 6; ++i) PutDrawingLong(*parts.gradation, kGradationMembers[i], FigureElementLong(figure, 7 + i));
    // The old colours go first, so the collection ends up holding exactly the array's own, which
    // RestoreInterior depends on.
    DeleteFirstTransitions(*parts.transitions, TransitionCount(*parts.transitions));
    for (int32_t column = 1; column <= transitionCount; ++column) {
        // Each table column is one colour, its position in row 1 and its colour value in row 2.
        AddTransition(*parts.transitions, TransitionCell(table, 1, column), TransitionCell(table, 2, column));
    }
}

// What ApplyInteriorToSelection puts back.
struct SavedInterior {
    int32_t type = 0;
    bool displayFrame = false;
    int32_t arcFillMode = 0;
    int32_t patternStyle = 0;
    int32_t colour = 0;
    int32_t background = 0;
    bool transparent = false;
    int32_t gradation[6] = {};
    // Position and colour pairs in collection order, so adding them back in turn repeats the
    // original sequence.
    std::vector<std::pair<int32_t, int32_t>> transitions;
};

// `transitionCount` is the drawing object's present count, not the count in the array about to be
// written.
SavedInterior SaveInterior(const InteriorParts& parts, int32_t transitionCount) {
    SavedInterior saved;
    saved.type = ReadDrawingLong(*parts.interior, u"InteriorType");
    saved.displayFrame = ReadDrawingBool(*parts.interior, u"DisplayFrame");
    saved.arcFillMode = ReadDrawingLong(*parts.interior, u"ArcFillMode");
    saved.patternStyle = ReadDrawingLong(*parts.pattern, u"PatternStyle");
    saved.colour = ReadDrawingLong(*parts.pattern, u"Color");
    saved.background = ReadDrawingLong(*parts.pattern, u"BackgroundColor");
    saved.transparent = ReadDrawingBool(*parts.pattern, u"Transparent");
    for (int32_t i = 0; i < 6; ++i) saved.gradation[i] = ReadDrawingLong(*parts.gradation, kGradationMembers[i]);
    for (int32_t i = 1; i <= transitionCount; ++i) {
        CMacroValue item;
        CallDefaultMember(*parts.transitions, item, CMacroArgSpec().SetLong(i));
        const auto colour = RequiredObjectIn(item);
        saved.transitions.emplace_back(ReadDrawingLong(*colour, u"Position"), ReadDrawingLong(*colour, u"Color"));
    }
    return saved;
}

// `added` is the number of colours WriteInterior put in. With 3 saved and 5 written, the 5 are
// deleted and then the 3 added back.
void RestoreInterior(const InteriorParts& parts, const SavedInterior& saved, int32_t added) {
    PutDrawingLong(*parts.interior, u"InteriorType", saved.type);
    PutDrawingBool(*parts.interior, u"DisplayFrame", saved.displayFrame);
    PutDrawingLong(*parts.interior, u"ArcFillMode", saved.arcFillMode);
    PutDrawingLong(*parts.pattern, u"PatternStyle", saved.patternStyle);
    PutDrawingLong(*parts.pattern, u"Color", saved.colour);
    PutDrawingLong(*parts.pattern, u"BackgroundColor", saved.background);
    PutDrawingBool(*parts.pattern, u"Transparent", saved.transparent);
    for (int32_t i = 0; i < 6; ++i) PutDrawingLong(*parts.gradation, kGradationMembers[i], saved.gradation[i]);
    DeleteFirstTransitions(*parts.transitions, added);
    for (const auto& [position, colour] : saved.transitions) AddTransition(*parts.transitions, position, colour);
}

// SETFILL's work: the drawing object's own interior, or the selection's.
void Fill(const CMacroValue& figure, const CMacroValue& table, int32_t typeFromOne, int32_t patternFlag) {
    kelto::CDispatchPart& drawing = RequiredDrawObject();
    const auto range = SelectedFigures(drawing);
    if (HasSelectedFigures(*range)) {
        // Types arrive counted from 1 and are stored from 0, so type 1 is written as 0.
        ApplyInteriorToSelection(figure, table, patternFlag, typeFromOne - 1);
    } else {
        // The pattern flag plays no part without a selection; PatternStyle is then element 3 as
        // given.
        ApplyInterior(figure, table, typeFromOne - 1);
    }
}

}  // namespace

// The interior is fetched first because the pattern and gradation hang from it, and the transition
// colours from the gradation.
InteriorParts InteriorPartsOf(kelto::CDispatchPart& drawing) {
    InteriorParts parts;
    parts.interior = DrawingPart(drawing, u"Interior");
    parts.gradation = DrawingPart(*parts.interior, u"Gradation");
    parts.pattern = DrawingPart(*parts.interior, u"Pattern");
    parts.transitions = DrawingPart(*parts.gradation, u"TransitionColors");
    return parts;
}

void ApplyInterior(const CMacroValue& figure, const CMacroValue& table, int32_t interiorType) {
    const int32_t transitionCount = TransitionCountOf(figure);
    const InteriorParts parts = InteriorPartsOf(RequiredDrawObject());
    // Called only for its check: a drawing object with more than 99 colours is refused here,
    // before WriteInterior changes a member.
    static_cast<void>(TransitionCount(*parts.transitions));
    WriteInterior(parts, figure, table, interiorType, transitionCount);
}

void ApplyInteriorToSelection(const CMacroValue& figure, const CMacroValue& table, int32_t patternFlag,
                              int32_t interiorType) {
    // Both counts, this one and the drawing object's two steps below, are checked before the first
    // write.
    const int32_t added = TransitionCountOf(figure);
    kelto::CDispatchPart& drawing = RequiredDrawObject();
    const InteriorParts parts = InteriorPartsOf(drawing);
    const SavedInterior saved = SaveInterior(parts, TransitionCount(*parts.transitions));
    WriteInterior(parts, figure, table, interiorType, added);
    // Has to follow WriteInterior, which sets PatternStyle from element 3, and come before
    // SetInterior passes the interior on.
    if (patternFlag == kPatternOff) PutDrawingLong(*parts.pattern, u"PatternStyle", kPatternOff);
    // The figures must receive the interior before the next step puts the old values back into
    // that same object.
    CallWithObject(*SelectedFigures(drawing), u"SetInterior", *parts.interior);
    RestoreInterior(parts, saved, added);
}

// The type is already counted from 0 here, so it is passed on without the subtraction that Fill
// makes. No test for selected figures is made either.
void Index2Procedure(CMacroArgs& args, CMacroValue&) {
    ApplyInteriorToSelection(ArrayArgument(args.GetItem(0)), ArrayArgument(args.GetItem(1)),
                             kelto::Dereferenced(*args.GetItem(2)).ToLong(), kelto::Dereferenced(*args.GetItem(3)).ToLong());
}

void SetFillProcedure(CMacroArgs& args, CMacroValue&) {
    Fill(ArrayArgument(args.GetItem(1)), ArrayArgument(args.GetItem(2)), kelto::Dereferenced(*args.GetItem(0)).ToLong(),
         kelto::Dereferenced(*args.GetItem(3)).ToLong());
}

void SetFigAtrProcedure(CMacroArgs& args, CMacroValue&) {
    const CMacroValue& figure = ArrayArgument(args.GetItem(1));
    // Fill checks this count again, but only after the line-style record has been replaced;
    // checking here keeps the old record when the array is refused.
    static_cast<void>(TransitionCountOf(figure));
    CMacroValue record;
    record.MakeArray();
    PutKeyedLong(record, u"LINESTYLE", FigureElementLong(figure, 14));
    PutKeyedLong(record, u"WEIGHT_NO", FigureElementLong(figure, 15));
    PutKeyedDouble(record, u"WEIGHT", FigureElementDouble(figure, 16));
    PutKeyedLong(record, u"COLOR", FigureElementLong(figure, 17));
    PutKeyedLong(record, u"USERSTYLE", kelto::Dereferenced(*args.GetItem(3)).ToLong());
    // Empties `record`, so all five keys have to be in place by now. The style is only kept for
    // later reading; Fill applies just the interior.
    ReplaceExecuteFigStyle(record);
    Fill(figure, ArrayArgument(args.GetItem(2)), kelto::Dereferenced(*args.GetItem(0)).ToLong(),
         kelto::Dereferenced(*args.GetItem(4)).ToLong());
}

}  // namespace klib

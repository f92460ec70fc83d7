/*
 * Puts one stored diagonal or connector on the canvas and answers 1 when it is dealt with, even if
 * nothing was drawn, or 0 when the store has no such object. Both entry points end in DrawObject:
 * one takes the knobs from the settings, the other takes all switches from a request. DrawObject
 * tests visibility, loads the object, builds pen and knob, and hands them to the drawer for its
 * kind. The store's error state is the only shared state touched, and it is put back.
 */
#include "control/view/objects/ruled_line_object.h"

#include "control/keisen/keisen_manager.h"
#include "control/view/objects/connector_line_drawer.h"
#include "control/view/objects/diagonal_line_drawer.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

constexpr uint32_t kLineFlagHiddenObjects = 0x4;
constexpr uint32_t kMarkCommentObjects = 0x400;
constexpr uint32_t kMarkObjectKnobs = 0x2000;

// The drawer must be fully built beforehand, since only the choice between its two draw calls is
// made here.
void DrawShownOrHidden(CObjectLineDrawer& drawer, CRirCanvas& canvas, bool coloured, bool withLine, bool withKnobs) {
    if (coloured) {
        drawer.Draw(canvas, withLine, withKnobs);
    } else {
        drawer.DrawHidden(canvas, withLine, withKnobs);
    }
}

int32_t DrawObject(CRirCanvas& canvas, CKeisenManager& store, const CRuledObjectPlace& place,
                   const CViewSettings& settings, bool coloured, bool withLine, bool withKnobs) {
    const CPaneSettingsBlock& block = settings.Current();
    // The two bits work in opposite senses: a set line flag hides, while a clear mark flag hides
    // comments. Hidden counts as success, so the result is 1 and the store is not asked.
    if ((place.hiddenByLineFlag && (block.lineFlags & kLineFlagHiddenObjects) != 0) ||
        (place.comment && (block.markFlags & kMarkCommentObjects) == 0))
        return 1;
    CKeisenObject object;
    // Drawing reports nothing: the store's last error stays as it was.
    const int32_t lastError = store.GetLastError();
    const bool loaded = store.GetObject(place.objectId, object) == 1;
    // Restored before the result is tested, so a failed load leaves no error behind either.
    store.SetError(lastError);
    if (!loaded) return 0;
    const CObjectLinePen pen =
        CObjectLinePen::ForRuledObject(object.GetLineStyle(), object.GetLineColor(), place.lineWidth, settings);
    // Integer halves: a line width of 15 gives 7.
    const CLineEndKnob knob{block.knobColor, place.lineWidth / 2, place.lineWidth / 2};
    switch (object.GetKind()) {
        case CKeisenObject::kDiagonal: {
            const CArrowHeads arrows =
                CArrowHeads::Make(object.GetStartArrow(), object.GetEndArrow(), block, place.characterHeight);
            CDiagonalLineDrawer drawer(place.unitRect, object.GetShape(), place.vertical, arrows, pen, knob);
            DrawShownOrHidden(drawer, canvas, coloured, withLine, withKnobs);
            break;
        }
        case CKeisenObject::kBrace: {
            const CConnectorShape shape =
                CConnectorShape::Make(object.GetSubType(), object.GetShape(), place.vertical, place.cornerPoint);
            CConnectorLineDrawer drawer(place.unitRect, shape, pen, knob);
            DrawShownOrHidden(drawer, canvas, coloured, withLine, withKnobs);
            break;
        }
        // An unknown kind draws nothing and still returns 1.
        default:
            break;
    }
    return 1;
}

}  // namespace

int32_t DrawRuledLineObject(CRirCanvas& canvas, CKeisenManager& store, const CRuledObjectPlace& place,
                            const CViewSettings& settings) {
    const bool knobs = (settings.Current().markFlags & kMarkObjectKnobs) != 0;
    return DrawObject(canvas, store, place, settings, true, true, knobs);
}

int32_t DrawRuledLineObjectWith(CRirCanvas& canvas, CKeisenManager& store, const CRuledObjectPlace& place,
                                const CViewSettings& settings, const CRuledObjectRequest& request) {
    // With allObjects 0 and objectId 7, a place for object 5 returns 1 without a store lookup.
    if (request.allObjects != 1 && request.objectId != place.objectId) return 1;
    // Any nonzero coloured counts as on, but line and knobs need exactly 1.
    return DrawObject(canvas, store, place, settings, request.coloured != 0, request.withLine == 1,
                      request.withKnobs == 1);
}

}  // namespace vlk

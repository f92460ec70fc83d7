#pragma once
// Drawing one ruled-line object (a diagonal or a connector) of the document's object store over
// the unit rectangle the layout gives its item: the ruled-line object unit draws with every
// object's own colours, the object-mark walkers with a request naming the object, its colours,
// line and knobs.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CKeisenManager;
class CRirCanvas;
class CViewSettings;

// What the layout gives for the object's item.
struct CRuledObjectPlace {
    int32_t objectId = 0;             // the index of the object in the store
    plat::gfx::Rect unitRect;         // the unit rectangle
    int32_t lineWidth = 0;            // the line width of the item's layout context
    int32_t characterHeight = 0;      // the area's character height
    bool vertical = false;            // the line context reports vertical writing
    plat::gfx::Point cornerPoint;     // a bent connector's stored point, converted by the layout
    bool hiddenByLineFlag = false;    // the item is hidden while lineFlags bit 0x4 is set
    bool comment = false;             // the item is a comment object
};

// A request of the object-mark walkers.
struct CRuledObjectRequest {
    int32_t allObjects = 1;  // 1: every object; another value: only the object objectId
    int32_t objectId = 0;
    int32_t coloured = 1;    // 1 the object's own colours; 0 the pen and knob colours -1
    int32_t withLine = 1;
    int32_t withKnobs = 0;
};

// Draws the object with its line, and its knobs while markFlags bit 0x2000 of the current block
// is set. Nothing (result 1) for an item hidden under lineFlags bit 0x4 or a comment object
// while markFlags bit 0x400 is clear; 0 when the store cannot give the object; kinds other than
// diagonal (1) and connector (2) draw nothing.
int32_t DrawRuledLineObject(CRirCanvas& canvas, CKeisenManager& store, const CRuledObjectPlace& place,
                            const CViewSettings& settings);
// The same with the request's switches; 1 at once for a request that names another object.
int32_t DrawRuledLineObjectWith(CRirCanvas& canvas, CKeisenManager& store, const CRuledObjectPlace& place,
                                const CViewSettings& settings, const CRuledObjectRequest& request);

}  // namespace vlk

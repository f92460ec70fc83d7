#pragma once
// What the drawing of one line's text reads: made on the stack by the line unit for the line
// the layout cursor stands on, and handed to the line decorator, its decorations and the indent
// marks. The pointers are borrowed for the line's drawing.

#include <cstdint>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutCommonInterface;
class CALineItemArray;
class CDecoLine;
struct CKeisenLineContext;
class CRirCanvas;
class CSmIFace;
class CViewSettings;
class CVireonControl;

struct CLineDrawContext {
    CVireonControl* control = nullptr;
    CRirCanvas* canvas = nullptr;
    CALayoutCommonInterface* layout = nullptr;  // standing on the line
    CALineItemArray* items = nullptr;           // the line's loaded items (its text runs)
    plat::gfx::Rect lineRect;                   // the rectangle of the line's text
    CViewSettings* settings = nullptr;          // its current block is read
    uint32_t charColour = 0;                    // the view's character colour
    int32_t word1 = -1;
    int32_t word2 = 0;

    // ---- what the decorator and the decorations read ----
    CDecoLine* line = nullptr;                  // the item view of the line; null draws nothing
    // Turns line coordinates into device coordinates and tells whether the line runs
    // vertically; null: line coordinates are device coordinates, horizontal.
    const CKeisenLineContext* lineContext = nullptr;
    bool vertical = false;                      // the line runs vertically
    plat::gfx::Rect clipRect;                   // items outside it are invisible (device coordinates)
    plat::gfx::Colour defaultColour = 0;        // colour of runs whose colour is 0
    int32_t thickenCap = -1;                    // most a run rectangle grows by; -1 none
    bool wantItemRects = false;                 // outline the items of kind 2
    int32_t baseCharSize = 0;                   // the layout interface's base character size
    const CSmIFace* summary = nullptr;          // the document's summary interface; null none
};

}  // namespace vlk

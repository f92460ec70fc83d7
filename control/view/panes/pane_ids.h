#pragma once
// The control ids of the panes inside a tile.

#include <cstdint>

namespace vlk {

enum PaneId : int32_t {
    kPaneHRuler = 400,              // horizontal ruler
    kPaneBottomRuler = 401,         // horizontal scroll bar and the ruler's elements
    kPaneVRuler = 402,              // vertical ruler
    kPaneRightRuler = 403,          // vertical scroll bar
    kPaneImageSheet = 404,          // the print-image sheet
    kPaneDraftMain = 405,           // the draft main-text sheet
    kPaneDraftFootnote = 406,       // the draft footnote sheet
    kPaneAuxColumn = 407,           // a column right of the line-pitch column
    kPaneLinePitch = 408,           // line-pitch column beside the main text
    kPaneFootnoteLinePitch = 409,   // line-pitch column beside the footnotes
    kPaneLineNumber = 410,          // line-number column beside the main text
    kPaneFootnoteLineNumber = 411,  // line-number column beside the footnotes
    kPaneFootnoteSeparator = 412,   // separator between main text and footnotes
    kPaneVSeparator = 413,          // vertical separator
    kPaneAuxBand = 414,             // a band across the top of the tile
    kPaneFootnoteRightRuler = 415,  // right ruler beside the footnotes
    kPaneSpace = 416,               // space window beside the main text
    kPaneFootnoteSpace = 417,       // space window beside the footnotes
    kPaneLinkBox = 418,             // link box
    kPaneLineNumberTitle = 421,     // line-number ruler title
    kPaneLineFeedTitle = 422,       // line-feed ruler title
    kPaneSpaceTitle = 423,          // space ruler title
    kPaneFootnoteVRuler = 424,      // vertical ruler beside the footnotes
};

}  // namespace vlk

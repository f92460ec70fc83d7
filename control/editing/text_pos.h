#pragma once
// A position in a text of the document as the editing engine names it: the text, the display
// line and its page, the layout item of the line and the element (caret stop) of the item, and
// the character index these give. A plain value: it is not kept in step with edits; whoever
// holds one seeks it again (CParaCursor) or recomputes its page (ComputePage).

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CEditLayoutState;

class CTextPos {
public:
    static constexpr uint16_t kBodyText = 0;
    static constexpr int32_t kUnknownIndex = -1;

    // Item 0 of line 0 of the body text on page 0, character index 0.
    CTextPos() = default;
    virtual ~CTextPos() = default;
    CTextPos(const CTextPos&) = default;
    CTextPos& operator=(const CTextPos&) = default;

    // Every field to 0.
    void Clear() { *this = CTextPos{}; }

    // The key of the box that holds this position's line; Kind 0 when the text does not exist
    // or the line has no box.
    CALayoutKey GetLayoutKey(CEditLayoutState& state) const;
    // The page of this position's line: the stored page when the text has no area layout or the
    // line no key, or when the key's enclosing box class is a page-bound container (kind 9);
    // else the page the layout shows the line on.
    int32_t ComputePage(CEditLayoutState& state) const;

    friend bool operator==(const CTextPos&, const CTextPos&) = default;

    uint16_t TextId = kBodyText;  // 0 the body text, else the id of a text store
    int32_t Page = 0;             // page that shows the line, 0-based
    int32_t CharIndex = 0;        // code-unit index in the text; -1 unknown (ruled-line cursor)
    int32_t Item = 0;             // layout item within the line
    int32_t Line = 0;             // display line within the text
    int32_t ColumnHalf = 0;       // ruled-line cursor: half-cell 2 * Item + 1 + ColumnHalf
    int32_t LineHalf = 0;         // ruled-line cursor: which of the line's two edges
    int32_t Element = 0;          // caret stop within the item
};

}  // namespace vlk

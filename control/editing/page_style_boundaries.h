#pragma once
// The page-layout style boundaries of the body text. A boundary is a paragraph of its own that
// holds an object item of kind 16; its value is the page-layout style of the pages from there
// on (0: the document's own page layout), and the layout starts a new page at it. The style in
// force at a paragraph is the value of the last boundary before it.

#include <cstdint>

#include "control/editing/para_cursor.h"

namespace vlk {

class CEditPublic;

class CPageStyleBoundaries : public CParaCursor {
public:
    // The object item kind of a page-style boundary.
    static constexpr uint16_t kBoundaryKind = 16;

    explicit CPageStyleBoundaries(CEditPublic& edit);

    // Paragraphs first to last of the body take the style as one undo step: the boundaries
    // among them go, a boundary right before them is replaced by one of the style (none when the
    // style in force there is already it), and the text after them keeps the style it had, by a
    // boundary of that style after them (one after them that names their own style goes). The text is laid out again from the first change and
    // the caret re-placed. False when the store refused an edit; the edits before it stay in
    // the step, and its undo takes them back.
    [[nodiscard]] bool Apply(int32_t first, int32_t last, uint16_t style);

    bool IsBoundary(int32_t n);
    // The style a boundary paragraph names; -1 for another paragraph.
    int32_t BoundaryStyle(int32_t n);
    // The style in force at paragraph n (0 before every boundary).
    int32_t StyleInForceAt(int32_t n);

private:
    [[nodiscard]] bool Remove(int32_t n);
    [[nodiscard]] bool Insert(int32_t n, uint16_t style);
    // Paragraph n is in the text (the end mark not counted); it becomes current.
    bool Exists(int32_t n);
    // Paragraph n current and laid out, so that it has a start.
    bool LaidOut(int32_t n);
    [[nodiscard]] bool Edit(int32_t& first, int32_t& last, uint16_t style);
    // Whether Apply would change any boundary.
    bool NeedsChange(int32_t first, int32_t last, uint16_t style);

    CEditPublic& edit_;
};

}  // namespace vlk

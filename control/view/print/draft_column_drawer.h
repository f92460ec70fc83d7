#pragma once
// The drawers of the draft view's side columns: for one paint they walk the lines of a band of
// the draft column of a text area (the main text or the footnote text), as the text drawer
// does, and draw beside every shown line a label level with its top: the line-number drawer
// the line's number, the line-pitch drawer the line's pitch. The labels are five half-width
// glyphs centred in a column six half-heights of the label font wide, as high as the area's
// characters but never higher than the label font. A line that carries a region mark shows its
// part of the mark band instead, and the rules between the lines run across the columns too.

#include <cstdint>
#include <string>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "control/view/print/draft_mark_band.h"

namespace vlk {

class CALayoutDraftInterface;
class CALayoutLine;
class CALayoutManager;
class CAAreaLayout;
struct CDraftBlockCanvas;

class CDraftColumnDrawer {
public:
    // labelFontHeight: the pixel height of the label font (the icon-title font's |lfHeight|).
    CDraftColumnDrawer(CALayoutManager& manager, const CDraftBlockCanvas& draw, int32_t labelFontHeight)
        : manager_(manager), draw_(draw), labelFontHeight_(labelFontHeight) {}
    virtual ~CDraftColumnDrawer() = default;
    CDraftColumnDrawer(const CDraftColumnDrawer&) = delete;
    CDraftColumnDrawer& operator=(const CDraftColumnDrawer&) = delete;

    // The row of panes the mark bands run across.
    void SetMarkRow(const CDraftMarkRow& row) { markRow_ = row; }

    // Paints the band `rect` (draft coordinates) of area 0 (main text, its papers laid out
    // first, the search starting at startPage) or 1 (footnotes): the background, then the
    // separators of the lines the band touches and the labels (or mark bands) of the lines
    // whose band meets it. Nothing but the background while the current block hides text
    // (lineFlags bit 0x8). Answers the lines labelled, in order.
    std::vector<int32_t> Paint(const CALayoutRect& rect, int16_t areaId, int32_t startPage);

protected:
    const CDraftBlockCanvas& Draw() const { return draw_; }
    // The label of the walk's current line (`record` its line record, `lastLine` the area's last
    // line before its end mark); false for a line without one.
    virtual bool FormatLabel(const CALayoutDraftInterface& walk, const CALayoutLine& record, int32_t lastLine,
                             std::u16string& label) const = 0;

private:
    CALayoutManager& manager_;
    const CDraftBlockCanvas& draw_;
    int32_t labelFontHeight_;
    CDraftMarkRow markRow_;
};

// Every line's number in its area, from 1.
class CDraftLineNoDrawer final : public CDraftColumnDrawer {
public:
    using CDraftColumnDrawer::CDraftColumnDrawer;

protected:
    bool FormatLabel(const CALayoutDraftInterface& walk, const CALayoutLine& record, int32_t lastLine,
                     std::u16string& label) const override;
};

// Every line's pitch (its feed to the next line in the print image) in the draft block's
// line-pitch unit; none on the area's last line.
class CDraftPitchDrawer final : public CDraftColumnDrawer {
public:
    using CDraftColumnDrawer::CDraftColumnDrawer;

protected:
    bool FormatLabel(const CALayoutDraftInterface& walk, const CALayoutLine& record, int32_t lastLine,
                     std::u16string& label) const override;
};

}  // namespace vlk

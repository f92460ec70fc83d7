#pragma once
// The base of the draft sheets (405 main text, 406 footnotes): the sheet that shows the text
// as running lines instead of papers. Its logical coordinates are the draft coordinates of the
// text it shows (x the inline offset, y the draft y). A paint draws the lines of the band the
// update covers with a draft text drawer (control/view/print/draft_text_drawer.h); the side
// columns, separators, marks and zoom come later. Its line step (RecomputeLineStep) is the plain
// sheet's.

#include "control/window/sheets/tile_sheet.h"

namespace vlk {

class CADSheetBase : public CTileSheet {
public:
    // The control id of the footnote sheet, the partner id of the panes on the footnote side.
    static constexpr int32_t kFootnoteSheetId = 406;

    using CTileSheet::CTileSheet;

    // The sheet's window and canvas (CTileSheet::Create) and its delay object; the main-text
    // sheet becomes the tile's active sheet.
    [[nodiscard]] int32_t Create(const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id) override;
    // Recomputes the sheet's scale from the view's zoom; nothing yet.
    void Rescale();
    // 1 when the sheet shows the footnote text (its partner id is 406).
    int32_t IsFootnoteSide() const { return GetPartnerId() == kFootnoteSheetId ? 1 : 0; }
    // The largest right edge (document units) any paint of this sheet reached; only grows.
    int32_t GetWidestExtent() const { return widestExtent_; }

    // Paints a device rectangle (grow set; null: the client area) or a logical one (grow clear):
    // the draft lines of its band, over the background. A deferred update only collects the
    // area; while the current block suspends painting (markFlags bit 0x20000) nothing is drawn.
    int32_t Paint(const DeviceContext* dc, const plat::gfx::Rect* rect, int32_t grow, int32_t offscreen) override;
    // The draft column as the scrolling sees it: as wide as the body of the caret's page (its
    // height in vertical writing) or the widest line painted, plus a margin; as tall as the
    // laid-out lines plus the plain sheet's height, so that the last line can scroll up.
    plat::gfx::Size GetDocumentExtent() override;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;

private:
    // The page of the caret, where the search for the band's first page starts; 0 without.
    int32_t CaretPage() const;

    int32_t widestExtent_ = 0;
};

}  // namespace vlk

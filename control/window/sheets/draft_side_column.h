#pragma once
// The side columns of the draft view: narrow panes left of a draft text sheet (their partner,
// 405 the main text or 406 the footnotes) that show, level with every line of the text, its
// number (CADLineNo, panes 410/411) or its line pitch (CADLinePitch, panes 408/409). A column
// scrolls only up and down, following its partner, and repaints when its partner invalidates a
// band of itself; it takes no invalidation of its own and ignores settings changes, which
// reach it through its partner.

#include <memory>

#include "control/window/sheets/draft_sheet_base.h"

namespace vlk {

class CALayoutManager;
class CDraftColumnDrawer;

class CADraftSheetEx : public CADSheetBase {
public:
    // The column's document extent: as wide as the plain sheet, unbounded downwards.
    static constexpr int32_t kColumnExtentWidth = 21000;

    using CADSheetBase::CADSheetBase;

    // The sheet's creation, then the partner's scale and its vertical position.
    [[nodiscard]] int32_t Create(const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id) override;
    // Nothing: the partner invalidates its columns (InvalidateBand).
    void InvalidateLogical(const plat::gfx::Rect* rect, const DrawHint* hint, bool update) override;
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    // Invalidates the band of the partner's logical rectangle across the column's width (null:
    // the client area).
    void InvalidateBand(const plat::gfx::Rect* rect, bool update);
    // The plain clamp, at the left edge.
    plat::gfx::Point ClampScroll(int32_t x, int32_t y) override;
    plat::gfx::Size GetDocumentExtent() override;

protected:
    int32_t DrawBand(const CDraftBlockCanvas& target, const plat::gfx::Rect& band) override;
    // The drawer of one paint.
    virtual std::unique_ptr<CDraftColumnDrawer> CreateDrawer(CALayoutManager& layout, const CDraftBlockCanvas& target) const = 0;

private:
    // The text sheet the column follows; null when the tile has none.
    CTileSheet* Partner() const;
    // Takes the partner's canvas scale.
    void FollowPartnerScale();
};

// Line numbers: pane kind 4, or 6 on the footnote side.
class CADLineNo final : public CADraftSheetEx {
public:
    using CADraftSheetEx::CADraftSheetEx;
    int32_t GetPaneKind() const override;

protected:
    std::unique_ptr<CDraftColumnDrawer> CreateDrawer(CALayoutManager& layout, const CDraftBlockCanvas& target) const override;
};

// Line pitch: pane kind 3, or 5 on the footnote side.
class CADLinePitch final : public CADraftSheetEx {
public:
    using CADraftSheetEx::CADraftSheetEx;
    int32_t GetPaneKind() const override;

protected:
    std::unique_ptr<CDraftColumnDrawer> CreateDrawer(CALayoutManager& layout, const CDraftBlockCanvas& target) const override;
};

}  // namespace vlk

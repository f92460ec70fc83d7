#pragma once
// The document page layout of one area, for the record streams that describe an area rather
// than the whole document: a copy of the sheet's document page layout with the settings of the
// area laid over it (a page's page style, the footnote area's character format, or the text
// format of a layout-box or merge-field frame). A source field at its unset marker leaves the
// copied value alone; a set field replaces it.

#include <cstdint>

#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/page_layout_style.h"

namespace vlk {

class CLayoutStyleSheet;

// Which area a record stream describes.
struct AreaSelector {
    static constexpr int32_t kPage = 1;
    static constexpr int32_t kFootnoteArea = 3;
    static constexpr int32_t kFrame = 4;

    int32_t SelectorKind = -1;  // kPage, kFootnoteArea, kFrame; any other value: no area
    int32_t PageIndex = 0;      // the page, for kPage
    int32_t FrameIndex = 0;     // the frame, for kFrame
};

// What the build asks of the page layout and the frames, which lie above the style sheet; the
// document model answers.
class IAreaLayoutSource {
public:
    // The page-style number stored with the page; 0 when there is no such page.
    virtual uint8_t GetPageStyleNumber(int32_t pageIndex) = 0;
    // The text format of a layout-box or merge-field frame; false when the index names none.
    [[nodiscard]] virtual bool GetFrameBoxRecord(int32_t frameIndex, CFrameTextFormat& out) = 0;

protected:
    ~IAreaLayoutSource() = default;
};

// Fills out from the sheet's document page layout and the selected area's overlay. A page whose
// style number names no page style, and an index that names no frame, leave the plain copy;
// without a source those kinds give the plain copy too. Returns 1.
int32_t BuildAreaDocPageLayout(CDocPageLayout& out, const CLayoutStyleSheet& sheet, const AreaSelector& selector,
                               IAreaLayoutSource* source);

void OverlayPageStyle(const CPageLayoutStyle& style, CDocPageLayout& layout);
void OverlayFrameTextFormat(const CFrameTextFormat& format, CDocPageLayout& layout);
// The character size, fonts and ratios of an area format over the layout's body.
void OverlayFootnoteCharFormat(const CAreaFormat& format, CDocPageLayout& layout);

}  // namespace vlk

#include "control/view/print/draft_mark_band.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/grouping_file_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/canvas/canvas_scopes.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_text.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_column_labels.h"
#include "platform/text/char_width_class.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The names of the marks that show a fixed one.
struct FixedLabel {
    int32_t kind;
    std::u16string_view label;
};
constexpr FixedLabel kFixedLabels[] = {
    {region_mark::kColumnsEnd, u" 段組解除 "},      {region_mark::kContentsStart, u" 目次開始 "},
    {region_mark::kContentsEnd, u" 目次終了 "},     {region_mark::kIndexStart, u" 索引開始 "},
    {region_mark::kIndexEnd, u" 索引終了 "},        {region_mark::kOverlayStart, u" ｵｰﾊﾞｰﾚｲ開始 "},
    {region_mark::kOverlayEnd, u" ｵｰﾊﾞｰﾚｲ終了 "},   {region_mark::kSummaryStart, u" 要約文開始 "},
    {region_mark::kSummaryEnd, u" 要約文終了 "},
};
constexpr std::u16string_view kColumnsStartText = u"段組開始 ";
constexpr std::u16string_view kStyleText = u" ｽﾀｲﾙ ";
constexpr std::u16string_view kSubDocumentText = u" 子文書 ";
constexpr std::u16string_view kStartText = u" 開始 ";
constexpr std::u16string_view kEndText = u" 解除 ";
// From ten columns on the number takes three places.
constexpr int32_t kWideColumnCount = 9;
// The name's glyphs leave this much of the line's height free, half above and half below.
constexpr int32_t kLabelMargin = 50;

// The band's bars: light grey with black edges.
constexpr plat::gfx::Colour kBarColour = 0xC0C0C0;
constexpr plat::gfx::Colour kEdgeColour = 0x000000;
// The horizontal bars stand this far from the name; the vertical ones are this wide.
constexpr int32_t kNameGap = 3;
constexpr int32_t kPostWidth = 2;
// The text flag of the name's text object.
constexpr int32_t kNameTextFlag = 512;

// The name's glyph positions along the line: half-width characters half as wide as full-width.
std::vector<int32_t> NameOffsets(std::u16string_view label, int32_t glyphHeight) {
    std::vector<int32_t> offsets(label.size());
    int64_t running = 0;
    for (size_t i = 0; i < label.size(); ++i) {
        offsets[i] = plat::SaturateInt32(running);
        running += plat::IsFullWidthCode(label[i]) ? glyphHeight : glyphHeight / 2;
    }
    return offsets;
}

void DrawName(CRirCanvas& canvas, const CViewSettings& settings, std::u16string_view label, const MarkLabelPlace& place) {
    if (place.glyphHeight <= 0 || label.empty()) return;
    CRirText text;
    static_cast<void>(text.Init(0, place.glyphHeight, kNameTextFlag));  // always 1
    text.SetAlignment(plat::gfx::text_align::kTop);
    text.SetTextColor(settings.GetCharColor(kTargetCurrent));
    if (canvas.SelectFont(text, true) == 0) return;
    static_cast<void>(canvas.TextOut(place.left, place.top, 0, nullptr, label, NameOffsets(label, place.glyphHeight), {}, 0,
                                     true));  // drawing reports nothing
    static_cast<void>(canvas.PopFont(true));
}

// A pixel line with the selected pen.
void Edge(CRirCanvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    static_cast<void>(canvas.DrawLine(x0, y0, x1, y1, false));  // drawing reports nothing
}

// The bars either side of the name, in pixels: `band` the line's band across the row, `name`
// the name's box. A horizontal bar runs 2 pixels high through the band's middle from each end
// of the row to kNameGap before the name, a vertical post kPostWidth wide stands at each end of
// the name over the band's height; each with a black edge along its bottom and right side.
void DrawBars(CRirCanvas& canvas, const plat::gfx::Rect& band, const plat::gfx::Rect& name) {
    const plat::gfx::Rect inner{band.left, band.top + 1, band.right, band.bottom - 1};
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    const CanvasClipScope clip(canvas, inner, kClipBoth);
    const int32_t middle = inner.top + (inner.bottom - inner.top) / 2;
    const int32_t leftPost = name.left - kNameGap;
    const int32_t rightPost = name.right + 1;
    const auto fill = [&canvas](const plat::gfx::Rect& rect) {
        if (rect.right > rect.left && rect.bottom > rect.top) static_cast<void>(canvas.FillRectColour(rect, kBarColour, 0, false, false));
    };
    fill({inner.left, middle - 1, leftPost, middle + 1});
    fill({leftPost, inner.top, leftPost + kPostWidth, inner.bottom - 1});
    fill({rightPost, inner.top, rightPost + kPostWidth, inner.bottom - 1});
    fill({rightPost + kPostWidth + 1, middle - 1, inner.right, middle + 1});
    const CanvasPenScope pen(canvas, CRirPen{0, 1, kEdgeColour, false});
    if (!pen.IsSet()) return;
    Edge(canvas, inner.left, middle + 1, leftPost, middle + 1);
    for (const int32_t post : {leftPost, rightPost}) {
        Edge(canvas, post + kPostWidth, inner.top, post + kPostWidth, inner.bottom);
        Edge(canvas, post, inner.bottom - 1, post + kPostWidth + 1, inner.bottom - 1);
    }
    Edge(canvas, rightPost + kPostWidth + 1, middle + 1, inner.right, middle + 1);
    Edge(canvas, inner.right - 1, middle + 2, inner.right - 1, middle - 2);
}

std::u16string SubDocumentLabel(int32_t kind, const MarkLabelNames& names) {
    std::u16string label(kSubDocumentText);
    if (names.groupingFile) label += *names.groupingFile + u" ";
    if (kind == region_mark::kSubDocument) return label;
    // The start or end text begins with a space: it takes the place of the last one.
    label.pop_back();
    label += kind == region_mark::kSubDocumentStart ? kStartText : kEndText;
    return label;
}

}  // namespace

std::optional<std::u16string> MarkLabel(int32_t kind, int32_t value, const MarkLabelNames& names) {
    std::u16string label;
    switch (kind) {
        case region_mark::kColumnsStart:
            label = FormatNumberField(int64_t{value} + 1, value >= kWideColumnCount ? 3 : 2, false);
            label += kColumnsStartText;
            break;
        case region_mark::kPageStyle:
            label = kStyleText;
            if (value != 0) {
                label += names.pageStyle.value_or(u"");
                label += kStartText;
            } else {
                label += kEndText;
            }
            break;
        case region_mark::kSubDocumentStart:
        case region_mark::kSubDocumentEnd:
        case region_mark::kSubDocument: label = SubDocumentLabel(kind, names); break;
        default: {
            const auto* fixed = std::find_if(std::begin(kFixedLabels), std::end(kFixedLabels),
                                             [kind](const FixedLabel& entry) { return entry.kind == kind; });
            if (fixed == std::end(kFixedLabels)) return std::nullopt;
            label = fixed->label;
        }
    }
    if (label.size() > kMarkLabelCapacity) label.resize(kMarkLabelCapacity);
    return label;
}

MarkLabelPlace PlaceMarkLabel(std::u16string_view label, int32_t lineTop, int32_t lineHeight, int32_t bandWidth) {
    MarkLabelPlace place;
    place.glyphHeight = std::max(plat::SaturateInt32(int64_t{lineHeight} - kLabelMargin), 0);
    place.top = plat::SaturateInt32(int64_t{lineTop} + kLabelMargin / 2);
    for (const char16_t code : label) place.halfWidthPlaces += plat::IsFullWidthCode(code) ? 2 : 1;
    const int64_t width = int64_t{place.glyphHeight} * place.halfWidthPlaces / 2;
    place.left = plat::SaturateInt32((int64_t{bandWidth} - width) / 2);
    return place;
}

MarkLabelNames MarkLabelNamesOf(CVireonControl* control, int32_t kind, int32_t value) {
    MarkLabelNames names;
    CDocumentModel* model = control != nullptr ? GetDocumentModel(*control) : nullptr;
    if (model == nullptr) return names;
    const auto id = static_cast<uint16_t>(value);
    if (kind == region_mark::kPageStyle && value != 0) {
        std::u16string name;
        const CLayoutStyleSheet* sheet = model->GetStyleSheet();
        if (sheet != nullptr && sheet->GetPageStyleById(id, nullptr, &name) != 0) names.pageStyle = std::move(name);
    } else if (kind == region_mark::kSubDocumentStart || kind == region_mark::kSubDocumentEnd ||
               kind == region_mark::kSubDocument) {
        std::u16string name;
        const CGroupingFileTable* files = model->GetGroupingFileNames(0);
        if (files != nullptr && files->GetFileName(id, name)) names.groupingFile = std::move(name);
    }
    return names;
}

bool DrawMarkBand(const CDraftBlockCanvas& draw, const CDraftMarkRow& row, int32_t kind, int32_t value, int32_t top,
                  int32_t height) {
    if (draw.canvas == nullptr || draw.settings == nullptr) return false;
    const std::optional<std::u16string> label = MarkLabel(kind, value, MarkLabelNamesOf(draw.control, kind, value));
    if (!label) return false;
    CRirCanvas& canvas = *draw.canvas;
    plat::gfx::Point origin;
    if (canvas.GetOrigin(origin) == 0) return false;
    // Band coordinates: x 0 at the row's left edge, whatever the pane's own sideways scroll.
    plat::gfx::Rect bandPixels;
    plat::gfx::Rect namePixels;
    bool placed = false;
    if (canvas.SetOrigin(row.offset, origin.y, true) != 0) {
        plat::gfx::Size rowWidth;
        if (canvas.DeviceToLogicalSize({row.width, 0}, rowWidth) != 0) {
            const int32_t bandWidth = plat::SaturateInt32(std::abs(int64_t{rowWidth.width}));
            const int32_t lineTop = plat::SaturateInt32(int64_t{top} + draw.corner.y);
            const plat::gfx::Rect band{0, lineTop, bandWidth, plat::SaturateInt32(int64_t{lineTop} + height)};
            const MarkLabelPlace place = PlaceMarkLabel(*label, lineTop, height, bandWidth);
            const int64_t nameWidth = int64_t{place.glyphHeight} * place.halfWidthPlaces / 2;
            const plat::gfx::Rect name{place.left, place.top, plat::SaturateInt32(place.left + nameWidth),
                                       plat::SaturateInt32(int64_t{place.top} + place.glyphHeight)};
            {
                const CanvasClipScope clip(canvas, band, kClipBoth);
                DrawName(canvas, *draw.settings, *label, place);
            }
            placed = canvas.LogicalToDeviceRect(band, bandPixels) != 0 && canvas.LogicalToDeviceRect(name, namePixels) != 0;
        }
    }
    static_cast<void>(canvas.SetOrigin(origin.x, origin.y, true));  // the canvas's own origin back
    if (!placed) return true;
    const CanvasPixelScope pixels(canvas);
    if (pixels.IsReady()) DrawBars(canvas, bandPixels, namePixels);
    return true;
}

}  // namespace vlk

/*
 * Turns a dragged ruler edge into a change of the stored layout. A frame of rectangles is read
 * from the layout, the edge is classified, the drop point becomes a value, and the value goes into
 * a style record. EdgeKindOf is the shared decision: MarginOfDrop and MarginLimits both ask it, so
 * the allowed range and the written value speak of the same kind of edge. The writers fetch the
 * stored record, change one field of a copy and hand the copy back, which keeps the other
 * settings. Layout boxes take a parallel, shorter path that knows margins alone.
 */
#include "control/window/sheets/ruler_margin_drop.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "control/areas/text_area_context.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/page_geometry.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/frame_box_source.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// A style number that names a page-layout style (0 and -1 name the document page layout).
bool NamesPageStyle(int32_t style) { return style > 0 && style <= UINT16_MAX; }

// A gap field that holds no value.
constexpr int32_t kUnsetGap = 0x7FFFFFFF;

// The margin field of a record, in record order.
template <typename Record>
int32_t& MarginField(Record& record, int32_t field) {
    // Gives a reference so that ApplyEdit can assign through it. A field other than top, bottom or
    // left lands on the right margin; no number is refused here.
    switch (field) {
        case page_margin::kTop: return record.TopMargin;
        case page_margin::kBottom: return record.BottomMargin;
        case page_margin::kLeft: return record.LeftMargin;
        default: return record.RightMargin;
    }
}

// The edit written into a page-layout style or the document page layout.
template <typename Record>
void ApplyEdit(Record& record, const PageMarginEdit& edit) {
    switch (edit.kind) {
        case PageEdgeKind::kMargin: MarginField(record, edit.field) = edit.value; return;
        case PageEdgeKind::kSplit: record.CenterMargin = edit.value; return;
        case PageEdgeKind::kColumnGap: {
            // Two- and three-column sections have a gap field of their own, used while it holds a
            // value. With 4 columns, or with 3 while Block3CharGap is kUnsetGap, the edit goes to
            // ColumnGaps[0] instead.
            int32_t* sized = edit.columns == 2 ? &record.Block2CharGap : edit.columns == 3 ? &record.Block3CharGap : nullptr;
            (sized != nullptr && *sized != kUnsetGap ? *sized : record.ColumnGaps[0]) = edit.value;
            return;
        }
    }
}

// The body's edges and extent along the ruler.
struct Along {
    // Held in 64 bits because the gap formulas multiply extents by the column count.
    int64_t pageStart, pageEnd, bodyStart, bodyEnd, paperStart, paperEnd;
    int64_t BodyExtent() const { return bodyEnd - bodyStart; }
};
Along AlongRuler(const RulerPageFrame& frame, bool verticalRuler) {
    const auto pick = [verticalRuler](const CALayoutRect& r) {
        return verticalRuler ? std::pair<int64_t, int64_t>{r.Top, r.Bottom} : std::pair<int64_t, int64_t>{r.Left, r.Right};
    };
    const auto [pageStart, pageEnd] = pick(frame.page);
    const auto [bodyStart, bodyEnd] = pick(frame.body);
    const auto [paperStart, paperEnd] = pick(frame.paper);
    return {pageStart, pageEnd, bodyStart, bodyEnd, paperStart, paperEnd};
}

// Where the start (`startEdge`) or end edge of column k of n stands from the body's start with
// gap g and equal columns across an extent e.
int64_t ColumnEdgeAt(int64_t e, int64_t n, int64_t k, int64_t g, bool startEdge) {
    // The gaps come off first and the rest is shared by n, dropping any remainder. With e = 10000,
    // n = 2 and g = 1000, w is 4500: column 0 ends at 4500 and column 1 starts at 5500. n must not
    // be 0.
    const int64_t w = (e - g * (n - 1)) / n;
    return startEdge ? k * (w + g) : k * g + (k + 1) * w;
}

}  // namespace

// Works on a local frame and copies it out at the end, so a failed read leaves the caller's frame
// as it was. If the key has no object on the page the read still succeeds, with the defaults of
// one column and index 0.
bool ReadRulerPageFrame(CALayoutManager& layout, int32_t page, const CALayoutKey& key, RulerPageFrame& out) {
    const CTextAreaContext* context = layout.GetPageStyle(page);
    if (context == nullptr) return false;
    RulerPageFrame frame;
    if (!layout.GetPageRect(page, context, frame.page) || !layout.GetBodyRect(page, context, frame.body)) return false;
    const CAPageStyleValues values = ReadPageStyleValues(*context);
    frame.paper = {0, 0, values.PaperWidth, values.PaperHeight};
    frame.splitMode = values.SplitMode;
    frame.style = layout.GetPageStyleNumber(page);
    // A column section's boxes count its gaps.
    if (const CALayoutObject* object = layout.FindObjectOnPage(page, key)) {
        // Clamping to INT32_MAX - 1 keeps the added 1 from overflowing. The index is then held
        // within 0 to columns - 1, which the divisors in MarginOfDrop rely on.
        frame.columns = std::clamp(object->GetColumnCount(), 0, INT32_MAX - 1) + 1;
        frame.column = std::clamp(object->GetColumnIndex(), 0, frame.columns - 1);
    }
    out = frame;
    return true;
}

// The order of the tests matters: an inner column edge is a gap even on a split paper. The
// section's outermost edges, the start of column 0 and the end of the last column, fall through to
// the split and margin tests.
PageEdgeKind EdgeKindOf(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, bool alongText) {
    if (alongText && frame.columns >= 2 && !(startEdge && frame.column == 0) &&
        !(!startEdge && frame.column == frame.columns - 1)) {
        return PageEdgeKind::kColumnGap;
    }
    // A split paper's pages meet at its middle: the later page's start edge, the earlier one's end.
    const bool splitAlong = verticalRuler ? frame.splitMode == CAPageStyleValues::kTopBottom
                                          : frame.splitMode == CAPageStyleValues::kLeftRight;
    const Along a = AlongRuler(frame, verticalRuler);
    // An edge is the split when paper lies beyond it. On paper from 0 to 20000, a page from 10000
    // to 20000 has the split at its start edge, while its end edge meets the paper's end and stays
    // a margin.
    if (splitAlong && (startEdge ? a.pageStart > a.paperStart : a.pageEnd < a.paperEnd)) return PageEdgeKind::kSplit;
    return PageEdgeKind::kMargin;
}

PageMarginEdit MarginOfDrop(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, bool alongText,
                            int32_t point) {
    const Along a = AlongRuler(frame, verticalRuler);
    PageMarginEdit edit;
    edit.kind = EdgeKindOf(frame, verticalRuler, startEdge, alongText);
    int64_t value = 0;
    switch (edit.kind) {
        case PageEdgeKind::kColumnGap: {
            const int64_t n = frame.columns;
            const int64_t k = frame.column;
            const int64_t e = a.BodyExtent();
            edit.columns = frame.columns;
            // The last column's start edge fixes the column width as bodyEnd - point, and the gaps
            // share what n such columns leave. For a body from 0 to 10000 with two columns, point
            // 5500 gives (10000 - 2 * 4500) / 1 = 1000.
            if (startEdge && k == n - 1) {
                value = (e - n * (a.bodyEnd - point)) / (n - 1);
            } else if (!startEdge && k == 0) {
                value = (e - n * (int64_t{point} - a.bodyStart)) / (n - 1);
            } else if (startEdge) {
                // Here the edge stands at k * (w + g), and n * (w + g) equals e + g, which solves
                // to this. With e = 9000, n = 3, k = 1 and the point 3200 into the body, the gap
                // is 9600 - 9000 = 600. k is not 0, because EdgeKindOf does not call the first
                // column's start edge a gap.
                value = (int64_t{point} - a.bodyStart) * n / k - e;
            } else {
                // From this edge to the body's end lie n - 1 - k steps of w + g. In the same three
                // columns, 5800 into the body gives (9000 - 5800) * 3 / 1 - 9000 = 600.
                value = (e - (int64_t{point} - a.bodyStart)) * n / (n - 1 - k) - e;
            }
            break;
        }
        case PageEdgeKind::kSplit: {
            const int64_t extent = a.paperEnd - a.paperStart;
            const int64_t from = int64_t{point} - a.paperStart;
            // The gap is centred on the paper's middle, so the edge's distance from the middle
            // counts twice. On 20000 units of paper, a start edge at 10500 and an end edge at 9500
            // both give 1000.
            value = startEdge ? 2 * from - extent : extent - 2 * from;
            break;
        }
        case PageEdgeKind::kMargin:
            edit.field = verticalRuler ? (startEdge ? page_margin::kTop : page_margin::kBottom)
                                       : (startEdge ? page_margin::kLeft : page_margin::kRight);
            value = startEdge ? int64_t{point} - a.pageStart : a.pageEnd - point;
            break;
    }
    // A point past the zero position yields a negative value, which becomes 0 before the result is
    // narrowed to 32 bits.
    edit.value = plat::SaturateInt32(std::max<int64_t>(value, 0));
    return edit;
}

std::pair<int32_t, int32_t> MarginLimits(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, bool alongText) {
    const Along a = AlongRuler(frame, verticalRuler);
    int64_t low = 0;
    int64_t high = 0;
    if (EdgeKindOf(frame, verticalRuler, startEdge, alongText) == PageEdgeKind::kColumnGap) {
        const int64_t n = frame.columns;
        const int64_t e = a.BodyExtent();
        // The gap that leaves n columns of kNarrowestBody each. With e = 10000 and n = 2 it is
        // 8000, so the start of column 1 may go from 5000 to 9000 and the end of column 0 from
        // 5000 down to 1000. As a growing gap can move an edge either way, the two places are
        // sorted below.
        const int64_t widest = std::max<int64_t>((e - n * kNarrowestBody) / (n - 1), 0);
        const int64_t atNone = ColumnEdgeAt(e, n, frame.column, 0, startEdge);
        const int64_t atWidest = ColumnEdgeAt(e, n, frame.column, widest, startEdge);
        low = a.bodyStart + std::min(atNone, atWidest);
        high = a.bodyStart + std::max(atNone, atWidest);
    } else {
        // If the far edge of the body is less than kNarrowestBody from the page's edge, both
        // limits fall on the page's edge and the marker cannot move.
        low = startEdge ? a.pageStart : std::min(a.bodyStart + kNarrowestBody, a.pageEnd);
        high = startEdge ? std::max(a.bodyEnd - kNarrowestBody, a.pageStart) : a.pageEnd;
    }
    return {plat::SaturateInt32(low), plat::SaturateInt32(std::max(high, low))};
}

// The current record is read first because the style sheet takes a whole record back, not one
// field. Numbers outside 1 to 65535 go to the document page layout.
bool WritePageMargin(CLayoutStyleSheet& styles, int32_t style, const PageMarginEdit& edit) {
    if (NamesPageStyle(style)) {
        const auto id = static_cast<uint16_t>(style);
        auto record = std::unique_ptr<CPageLayoutStyle>(new (std::nothrow) CPageLayoutStyle());
        if (record == nullptr || styles.GetPageStyleById(id, record.get(), nullptr) == 0) return false;
        ApplyEdit(*record, edit);
        return styles.ModifyPageStyle(id, record.get(), std::nullopt, 0) != 0;
    }
    // The document page layout is a large record: a copy that cannot be had changes nothing.
    auto record = std::unique_ptr<CDocPageLayout>(new (std::nothrow) CDocPageLayout());
    if (record == nullptr || styles.GetDocPageLayout(*record) == 0) return false;
    ApplyEdit(*record, edit);
    return styles.SetDocPageLayout(*record, 0) != 0;
}

bool ReadRulerBoxFrame(CALayoutManager& layout, int32_t page, const CALayoutKey& key, RulerBoxFrame& out) {
    if (key.Kind != layout_kind::kLayoutBoxFrame) return false;
    const CALayoutObject* object = layout.FindObjectOnPage(page, key);
    if (object == nullptr) return false;
    // The key's number doubles as the frame number that WriteBoxMargin later takes. `out` is
    // untouched on the failing paths above.
    out = {object->GetAbsoluteRect(), key.Number};
    return true;
}

std::pair<int32_t, int32_t> BoxMarginLimits(const RulerBoxFrame& box, const CALayoutRect& inner, bool verticalRuler,
                                            bool startEdge) {
    // Unlike MarginLimits, no narrowest width is kept here: the edge may reach the text's other
    // edge, and a text that no longer fits is left for WriteBoxMargin's caller to learn from its
    // result.
    const int32_t low = startEdge ? (verticalRuler ? box.box.Top : box.box.Left)
                                  : (verticalRuler ? inner.Top : inner.Left);
    const int32_t high = startEdge ? (verticalRuler ? inner.Bottom : inner.Right)
                                   : (verticalRuler ? box.box.Bottom : box.box.Right);
    return {low, std::max(low, high)};
}

// Measures from the box's own edges, not the page's. The kind keeps its default, kMargin, and a
// point outside the box gives 0.
PageMarginEdit BoxMarginOfDrop(const RulerBoxFrame& box, bool verticalRuler, bool startEdge, int32_t point) {
    PageMarginEdit edit;
    edit.field = verticalRuler ? (startEdge ? page_margin::kTop : page_margin::kBottom)
                               : (startEdge ? page_margin::kLeft : page_margin::kRight);
    const int64_t value = verticalRuler ? (startEdge ? int64_t{point} - box.box.Top : int64_t{box.box.Bottom} - point)
                                        : (startEdge ? int64_t{point} - box.box.Left : int64_t{box.box.Right} - point);
    edit.value = plat::SaturateInt32(std::max<int64_t>(value, 0));
    return edit;
}

bool WriteBoxMargin(CFrameController& controller, const IFrameBoxSource& frames, int32_t frame, const PageMarginEdit& edit) {
    const CFrameTextFormat* stored = frames.GetFrameBoxRecord(frame);
    // The field is used as an index into FrameValues below, so a number outside the four margins
    // is refused before anything is copied.
    if (stored == nullptr || edit.field < 0 || edit.field > page_margin::kRight) return false;
    CFrameTextFormat format;
    CopyFrameTextFormat(format, *stored);
    format.FrameValues[static_cast<size_t>(edit.field)] = edit.value;
    return controller.ApplyTextFormat(frame, format, true);
}

}  // namespace vlk

#include "control/layout/pages/page_geometry.h"

#include <algorithm>

#include "control/areas/text_area_context.h"

namespace vlk {

namespace {

// Larger than any paper (some 2.6 km in 1/100 mm). A stored size or margin beyond it is taken
// as this much, so that the sums of a few of them that make the rectangles stay within 32 bits.
constexpr int32_t kLargestPageExtent = 1 << 28;

int32_t BoundedPageExtent(int32_t value) { return std::clamp(value, -kLargestPageExtent, kLargestPageExtent); }

// Applies the margins of a page on a whole paper; an unknown mirror mode applies none.
void ApplyWholePaperMargins(const CAPageStyleValues& style, bool paperParity, CALayoutRect& r) {
    const PageMargins& m = style.Margins;
    const int32_t mirror = style.MirrorMode;
    if (mirror != 0 && mirror != 1 && mirror != 2) return;
    if (mirror == 1 && paperParity) {
        r = {r.Left + m.Right, r.Top + m.Top, r.Right - m.Left, r.Bottom - m.Bottom};
    } else if (mirror == 2 && paperParity) {
        r = {r.Left + m.Left, r.Top + m.Bottom, r.Right - m.Right, r.Bottom - m.Top};
    } else {
        r = {r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom};
    }
}

// The grid forms move the body: 11 and 13 down by d and left by e - s/2, 12 and 14 right and
// down by d, with s the base character size and d = 450 - s/2 (0 when s/2 exceeds 450).
void ApplyGridForm(const CAPageStyleValues& style, bool halfBit, CALayoutRect& r) {
    const int32_t halfChar = style.BaseCharSize / 2;
    const int32_t d = halfChar > 450 ? 0 : 450 - halfChar;
    int32_t e = 0;
    switch (style.FormCode) {
        case 11: e = halfBit ? 750 : 650; break;
        case 13: e = halfBit ? 900 : 700; break;
        case 12:
        case 14: r.Offset(d, d); return;
        default: return;
    }
    const int32_t left = e < halfChar ? 0 : e - halfChar;
    r.Offset(-left, d);
}

}  // namespace

PageMargins BoundedPageMargins(const PageMargins& margins) {
    return {BoundedPageExtent(margins.Top), BoundedPageExtent(margins.Bottom), BoundedPageExtent(margins.Left),
            BoundedPageExtent(margins.Right), BoundedPageExtent(margins.Center)};
}

CAPageStyleValues ReadPageStyleValues(const CTextAreaContext& context) {
    CAPageStyleValues style;
    const AreaSize paper = context.GetPaperSize();
    style.PaperWidth = BoundedPageExtent(paper.Width);
    style.PaperHeight = BoundedPageExtent(paper.Height);
    style.SplitMode = context.GetPageSplitMode();
    style.Vertical = context.IsVertical();
    style.Margins = BoundedPageMargins(context.GetMargins());
    style.SpreadPrint = context.GetSpreadPrint();
    style.StartPageSide = context.GetStartPage() == 1 ? 1 : 0;
    style.BaseCharSize = BoundedPageExtent(context.GetPageCharSize());
    style.FormCode = context.GetPaperKind();
    return style;
}

bool TakesRightHalf(const CAPageStyleValues& style, bool halfBit) {
    return style.Vertical != 0 ? !halfBit : halfBit;
}

bool ComputePageRect(const CAPageStyleValues& style, bool halfBit, CALayoutRect& out) {
    const int32_t w = style.PaperWidth;
    const int32_t h = style.PaperHeight;
    switch (style.SplitMode) {
        case CAPageStyleValues::kWhole: out = {0, 0, w, h}; return true;
        case CAPageStyleValues::kLeftRight:
            out = TakesRightHalf(style, halfBit) ? CALayoutRect{w / 2, 0, w, h} : CALayoutRect{0, 0, w / 2, h};
            return true;
        case CAPageStyleValues::kTopBottom:
            out = halfBit ? CALayoutRect{0, h / 2, w, h} : CALayoutRect{0, 0, w, h / 2};
            return true;
        case CAPageStyleValues::kAsGiven: return true;
        default: return false;
    }
}

bool ComputeBodyRect(const CAPageStyleValues& style, bool halfBit, bool paperParity, CALayoutRect& out) {
    CALayoutRect r = out;
    if (!ComputePageRect(style, halfBit, r)) return false;
    const PageMargins& m = style.Margins;
    const int32_t halfCenter = m.Center / 2;
    switch (style.SplitMode) {
        case CAPageStyleValues::kWhole: ApplyWholePaperMargins(style, paperParity, r); break;
        case CAPageStyleValues::kLeftRight:
            r.Top += m.Top;
            r.Bottom -= m.Bottom;
            if (TakesRightHalf(style, halfBit)) {
                r.Left += halfCenter;
                r.Right -= m.Right;
            } else {
                r.Left += m.Left;
                r.Right -= halfCenter;
            }
            break;
        case CAPageStyleValues::kTopBottom:
            r.Left += m.Left;
            r.Right -= m.Right;
            if (halfBit) {
                r.Top += halfCenter;
                r.Bottom -= m.Bottom;
            } else {
                r.Top += m.Top;
                r.Bottom -= halfCenter;
            }
            break;
        default: break;  // split mode 3: no margins
    }
    ApplyGridForm(style, halfBit, r);
    out = r;
    return true;
}

}  // namespace vlk

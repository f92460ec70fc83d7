/*
 * Collects the emphasis marks of a line and draws them together once the line is complete. Add
 * sorts a mark by its index into a line or a glyph mark and copies what drawing needs, so the item
 * need not outlive the call. A mark with index 200 stays open until CloseRun gives it the
 * character and look of a text item. Draw then works through the list with the canvas of the
 * shared context and empties it, so CloseRun has to come before Draw.
 */
#include "control/view/decorations/emphasis_marks.h"

#include <string>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "control/view/canvas/rir_text.h"
#include "control/view/decorations/char_look.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/panes/view_settings.h"
#include "platform/text/text_services.h"

namespace vlk {

namespace {

constexpr int32_t kLineMark = 1;
constexpr int32_t kGlyphMark = 2;
// The index whose glyph is the character of the text item that follows the mark.
constexpr int32_t kBorrowedGlyph = 200;

// The glyph of a glyph-mark index; 0 for the others.
constexpr char16_t GlyphOf(int32_t index) {
    switch (index) {
        case 100: return u'\u2026';
        case 101: return u'\u2025';
        case 102: return u'\u30FB';
        default: return 0;
    }
}

// 0 top, 1 middle, 2 bottom.
constexpr int32_t PositionOf(int32_t positionType) {
    if (positionType == 1) return 0;
    if (positionType == 3) return 2;
    return 1;
}

constexpr uint32_t AlignmentOf(uint8_t placement) {
    if (placement == 0) return kAlignBaseLine;
    return placement == 1 ? kAlignTop : 0;
}

}  // namespace

CEmphasisMarkList::CEmphasisMarkList(const CLineDrawContext& context) : context_(context) {}

void CEmphasisMarkList::Add(const CDecoItem& item, const CCharLook* look) {
    const CItemEmphasis& emphasis = item.emphasis;
    CEmphasisMark mark;
    mark.index = emphasis.index;
    mark.colour = emphasis.colour;
    mark.position = PositionOf(emphasis.positionType);
    mark.placement = item.placement[1];
    mark.rect = item.Rect();
    if (look) mark.look = *look;
    if (emphasis.index >= 1 && emphasis.index <= 15) {
        mark.kind = kLineMark;
    } else if (const char16_t glyph = GlyphOf(emphasis.index); glyph != 0) {
        mark.kind = kGlyphMark;
        mark.code = glyph;
    } else if (emphasis.index == kBorrowedGlyph) {
        mark.kind = kGlyphMark;
        // The middle position overrides the item's own: the borrowed character is drawn at the top
        // of the box, without the half-height shift of the other two positions.
        mark.position = 1;
        // This is the fallback when CloseRun gets no text item. A space from a kMark item still
        // passes through DrawGlyphMark, while code 0 makes it return at once.
        mark.code = item.kind == deco_kind::kMark ? u' ' : 0;
        mark.open = true;
    } else {
        return;
    }
    marks_.push_back(std::move(mark));
}

void CEmphasisMarkList::CloseRun(const CDecoItem* textItem, const CCharLook* look) {
    for (CEmphasisMark& mark : marks_) {
        if (!mark.open) continue;
        mark.open = false;
        if (!textItem || !look) continue;
        mark.code = look->IsEditMark() ? u' ' : textItem->code;
        mark.look = *look;
        // Only the vertical extent is borrowed. Left and right stay those of the mark, because its
        // width decides how often the character is repeated.
        mark.rect.top = textItem->y;
        mark.rect.bottom = ClampedSum(textItem->y, textItem->height);
    }
}

void CEmphasisMarkList::Draw() {
    if (context_.canvas) {
        for (const CEmphasisMark& mark : marks_) {
            if (mark.kind == kLineMark) DrawLineMark(mark);
            if (mark.kind == kGlyphMark) DrawGlyphMark(mark);
        }
    }
    // The list is emptied even without a canvas, so that the marks of one line never reach the
    // next.
    marks_.clear();
}

plat::gfx::Colour CEmphasisMarkList::MarkColour(const CEmphasisMark& mark) const {
    if (mark.colour != 0) return mark.colour;
    return context_.settings ? context_.settings->GetCharColor(kTargetCurrent) : context_.defaultColour;
}

void CEmphasisMarkList::DrawLineMark(const CEmphasisMark& mark) {
    CRirCanvas& canvas = *context_.canvas;
    const plat::gfx::Rect& r = mark.rect;
    int32_t y = r.top;
    // The height is taken in 64 bits so that the subtraction cannot overflow. A box from 100 to
    // 121 gives 100 + 21 / 2 = 110.
    if (mark.position == 1) y = static_cast<int32_t>(r.top + (int64_t{r.bottom} - r.top) / 2);
    if (mark.position == 2) y = r.bottom;
    if (canvas.PushMode(kCopyTransparent, true) == 0) return;
    if (canvas.SelectExtPen(CRirExtPen(mark.index, MarkColour(mark), context_.baseCharSize), true) != 0) {
        const plat::gfx::Point from = ToDevice(context_, {r.left, y});
        const plat::gfx::Point to = ToDevice(context_, {r.right, y});
        static_cast<void>(canvas.DrawExtPenLine(from.x, from.y, to.x, to.y, true));  // drawing reports no errors
        static_cast<void>(canvas.PopExtPen(true));
    }
    // The mode is popped whether or not the pen could be selected; the pen is popped only in the
    // branch that selected it, and before the mode.
    static_cast<void>(canvas.PopMode(true));
}

void CEmphasisMarkList::DrawGlyphMark(const CEmphasisMark& mark) {
    if (mark.code == 0) return;
    CRirCanvas& canvas = *context_.canvas;
    // A mark drawn in its look's font, or in the base font when its look is the edit-mark font.
    const CCharLook* look = mark.look && !mark.look->IsEditMark() ? &*mark.look : nullptr;
    CRirText text;
    int32_t size = context_.baseCharSize;
    if (look) {
        text = LookText(*look);
        size = look->font.height;
        text.SetBackColor(context_.settings ? context_.settings->GetBackgroundColorForType(kTargetCurrent) : 0xFFFFFF);
    } else {
        static_cast<void>(text.Init(0, size, 0));  // always 1
    }
    text.SetTextColor(MarkColour(mark));
    text.SetFontFlag(context_.vertical ? 1 : 0);
    text.SetAlignment(AlignmentOf(mark.placement));

    const plat::TextDirection direction =
        context_.vertical ? plat::TextDirection::kVertical : plat::TextDirection::kHorizontal;
    const int32_t glyphWidth = plat::MeasureGlyphWidth(text.Description(), size, mark.code, direction);
    if (glyphWidth <= 0) return;
    const int64_t width = mark.rect.Width();
    // Only whole glyphs are drawn. With a width of 100 and a glyph width of 30, count is 3.
    const int64_t count = std::min<int64_t>(width / glyphWidth, kMaxGlyphs);
    if (count <= 0) return;  // narrower than one glyph

    const int64_t halfHeight = mark.rect.Height() / 2;
    int64_t y = mark.rect.top;
    // The shift is half the box height: with top 100 and height 40, position 0 gives y 80,
    // position 1 gives 100 and position 2 gives 120.
    if (mark.position == 0) y -= halfHeight;
    if (mark.position == 2) y += halfHeight;
    // The row ends at the right edge of the box and the remainder stays on the left. With left 10,
    // width 100 and three glyphs of 30, x is 10 + 100 - 90 = 20.
    const int64_t x = int64_t{mark.rect.left} + width - count * glyphWidth;
    const plat::gfx::Point at = ToDevice(context_, {ClampedSum(x, 0), ClampedSum(y, 0)});
    std::vector<int32_t> offsets(static_cast<size_t>(count));
    for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = static_cast<int32_t>(static_cast<int64_t>(i) * glyphWidth);
    const std::u16string codes(static_cast<size_t>(count), mark.code);
    const auto output = [&](const CRirText& object, plat::gfx::Point point) {
        if (canvas.SelectFont(object, true) == 0) return;
        static_cast<void>(canvas.TextOut(point.x, point.y, kDecoTextOption, nullptr, codes, offsets, {}, 0, true));
        static_cast<void>(canvas.PopFont(true));
    };

    if (canvas.PushMode(kCopyTransparent, true) == 0) return;
    // The shadow goes out first so that the text lies over it. A mark whose look is the edit-mark
    // font has look null here and gets none.
    if (mark.index == kBorrowedGlyph && look && look->shadow != 0) {
        CRirText shadow = ShadowText(*look);
        shadow.SetFontFlag(context_.vertical ? 1 : 0);
        shadow.SetAlignment(AlignmentOf(mark.placement));
        const plat::gfx::Point offset = ShadowOffset(*look);
        output(shadow, {ClampedSum(at.x, offset.x), ClampedSum(at.y, offset.y)});
    }
    output(text, at);
    static_cast<void>(canvas.PopMode(true));
}

}  // namespace vlk

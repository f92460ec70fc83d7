/*
 * Lays out a composition string by the caret, wraps it into lines, draws it with the attribute
 * styles and wipes what an earlier string left behind. Start, or StartOn for a bare canvas, has to
 * run first: it sets the canvas, direction, metrics, clip, origin and styles that the rest reads.
 * Update then takes a new string, turns it into a line number and a position for each character,
 * and draws from those; Repaint draws the same positions again without a new layout. Update,
 * Repaint and Clear do nothing while a busy flag shows that one of them is at work.
 */
#include "control/window/ime/composition_display.h"

#include <algorithm>
#include <string_view>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/input_style.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_attr_record.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "control/view/canvas/rir_text.h"
#include "control/view/paint/paint_geometry.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/view_settings.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/raster_op.h"
#include "platform/text/char_flags.h"
#include "platform/text/text_services.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace gfx = plat::gfx;

// Room of a sheet without a window: 40 characters by 20 lines.
constexpr int32_t kFallbackLineChars = 40;
constexpr int32_t kFallbackLines = 20;
// The font id of a style without a font of its own.
constexpr uint16_t kNoFont = 0xFFFF;
// Ratios of a style that leaves them unset, per cent.
constexpr int32_t kFullRatio = 100;
// The background of a sheetless display.
constexpr gfx::Colour kWhite = 0xFFFFFF;

gfx::Point ToScreen(CTileSheet* sheet, gfx::Point point) {
    if (sheet == nullptr) return point;
    gfx::Point device;
    if (sheet->LogicalToDevicePoint(point, device) == 0) return point;
    return plat::win::ClientToScreen(sheet->GetHandle(), device).value_or(device);
}

gfx::Rect Intersect(const gfx::Rect& a, const gfx::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The canvas made ready for drawing a composition, and put back afterwards: a device context
// attached unless the sheet's paint is drawing through its own (the given one, else a client
// context of the sheet's window), hundredths of a millimetre, the composition's drawing mode.
class DrawingSession {
public:
    DrawingSession(CRirCanvas& canvas, CTileSheet* sheet, const DeviceContext* dc) : canvas_(canvas) {
        if (sheet != nullptr && !sheet->IsPaintContextAttached()) {
            if (dc == nullptr) {
                window_ = CSheetPaintContext::Make(*sheet, nullptr, false, nullptr);
                if (window_ != nullptr) dc = &window_->GetTargetDC();
            }
            if (dc != nullptr && dc->device != nullptr) attached_ = canvas_.AttachDC(*dc) != 0;
        }
        (void)canvas_.SetMapping(kMappingHundredthMm);
        CRirMode mode;
        mode.rasterOp = gfx::kRopCopy;
        mode.backgroundTransparent = 1;
        mode.background = kWhite;
        pushed_ = canvas_.PushMode(mode, true) != 0;
    }
    // The mode is popped while the device context is still attached. window_ is destroyed after
    // this body, so a context made by the session outlasts its detaching.
    ~DrawingSession() {
        if (pushed_) (void)canvas_.PopMode(true);
        if (attached_) canvas_.DetachDC();
    }
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

private:
    CRirCanvas& canvas_;
    std::unique_ptr<CSheetPaintContext> window_;
    bool attached_ = false;
    bool pushed_ = false;
};

}  // namespace

CAWmesegBase::CAWmesegBase(CVireonControl* control, CTileSheet* sheet) : control_(control), sheet_(sheet) {}

CAWmesegBase::~CAWmesegBase() = default;

// The order matters. The metrics depend on the writing direction, the fallback clip on the
// character width and line pitch, and the fallback origin on the clip.
void CAWmesegBase::Start(uint32_t context) {
    canvas_ = sheet_ != nullptr ? sheet_->GetCanvas() : nullptr;
    CEditPublic* root = control_ != nullptr ? GetEditRoot(*control_) : nullptr;
    vertical_ = root != nullptr && root->GetCaret().IsVerticalWriting() ? 1 : 0;
    SetupMetrics();
    SetClip();
    SetOrigin();
    cursorPoint_ = GetOrigin();
    if (context == 0 || !plat::ime::IvGetAttributeStyles(context, styles_)) styles_ = {};
}

void CAWmesegBase::StartOn(CRirCanvas& canvas, const gfx::Rect& clip, gfx::Point origin, int32_t charSize,
                           bool vertical, const plat::ime::AttributeStyles& styles) {
    // Sets from its arguments what Start reads from the control and sheet. The direction has to be
    // set before ApplyMetrics, which picks the font flag and alignment by it.
    canvas_ = &canvas;
    vertical_ = vertical ? 1 : 0;
    ApplyMetrics(charSize, kFullRatio, kFullRatio, nullptr);
    linePitch_ = charHeight_ + LineGap();
    clip_ = clip;
    originX_ = origin.x;
    originY_ = origin.y;
    cursorPoint_ = origin;
    styles_ = styles;
}

// Takes size and ratios from the caret's pending input style if there is one, else from its text
// attributes. A size of 0 in either leaves the default size, and a ratio of 0 in the attributes
// leaves 100 per cent.
void CAWmesegBase::SetupMetrics() {
    int32_t size = kDefaultCharSize;
    int32_t hRatio = kFullRatio;
    int32_t vRatio = kFullRatio;
    std::array<std::optional<plat::FontDescription>, 2> faces;
    CEditPublic* root = control_ != nullptr ? GetEditRoot(*control_) : nullptr;
    if (const CInputStyle* style = root != nullptr ? root->GetCaret().GetInputStyleSource() : nullptr) {
        if (style->GetPendingRecord().CharSize != 0) size = style->GetPendingRecord().CharSize;
        hRatio = style->CompositionRatio(true);
        vRatio = style->CompositionRatio(false);
        // The Japanese font draws class 0, the roman font class 1.
        const CDocumentModel* model = GetDocumentModel(*control_);
        const CFontTable* fonts = model != nullptr ? model->GetFontTable() : nullptr;
        const int32_t slots[2] = {CInputStyle::kJapaneseSlot, CInputStyle::kRomanSlot};
        // A class whose font id is negative or unknown to the table gets no face here and falls
        // back in ApplyMetrics: class 0 to the default description, class 1 to the face of class
        // 0.
        for (size_t cls = 0; cls < faces.size(); ++cls) {
            const int16_t id = style->CompositionFont(slots[cls]);
            plat::FontDescription description;
            if (fonts != nullptr && id >= 0 && fonts->GetDescription(id, description)) faces[cls] = description;
        }
    } else if (root != nullptr) {
        const CTextAttrRecord& style = root->GetCaret().GetInputStyle();
        if (style.CharSize != 0) size = style.CharSize;
        if (style.CharHRatio != 0) hRatio = style.CharHRatio;
        if (style.CharVRatio != 0) vRatio = style.CharVRatio;
    }
    ApplyMetrics(size, hRatio, vRatio, faces[0] ? &*faces[0] : nullptr);
    // ApplyMetrics gives both classes one face and works out the character size, so the roman face
    // can only be put in after it.
    if (faces[1]) {
        faces[1]->height = charHeight_;
        faces[1]->width = charWidth_;
        classFaces_[1] = *faces[1];
    }
    linePitch_ = charHeight_ + LineGap();
}

void CAWmesegBase::ApplyMetrics(int32_t size, int32_t hRatio, int32_t vRatio, const plat::FontDescription* face) {
    // Ratios become 1024ths: 100 per cent is 1024, 50 per cent 512. A character size of 350 at 50
    // per cent width is then 512 * 350 / 1024 = 175 wide.
    hFactor_ = hRatio * 1024 / kFullRatio;
    vFactor_ = vRatio * 1024 / kFullRatio;
    gfx::Size device;
    if (canvas_ != nullptr && size > 0 && canvas_->LogicalToDeviceSize({size, size}, device) != 0) {
        // The limits apply to the size on the device, and the logical size is changed only when a
        // limit was hit, which spares other sizes the rounding of a second conversion. A size
        // below the minimum goes to kClampedMinSize, a constant of its own.
        int32_t points = device.height;
        if (points < kMinScreenSize) points = kClampedMinSize;
        if (points > kMaxScreenSize) points = kMaxScreenSize;
        gfx::Size logical;
        if (points != device.height && canvas_->DeviceToLogicalSize({points, points}, logical) != 0) {
            size = logical.height;
        }
    }
    charSize_ = std::max<int32_t>(size, 1);
    charWidth_ = static_cast<int32_t>(int64_t{hFactor_} * charSize_ / 1024);
    charHeight_ = static_cast<int32_t>(int64_t{vFactor_} * charSize_ / 1024);
    ascentOffset_ = charHeight_ * 900 / 1024;
    format_ = std::make_unique<CRirText>();
    (void)format_->Init(0, charSize_, 0);
    // The face comes before the size, because a description carries its own height and width.
    if (face != nullptr) format_->SetDescription(*face);
    format_->SetSize(charHeight_, charWidth_);
    // Both classes in the one face until a roman face is given.
    classFaces_ = {format_->Description(), format_->Description()};
    if (vertical_ != 0) {
        format_->SetFontFlag(1);
        format_->SetAlignment(gfx::text_align::kBottom);
    } else {
        format_->SetAlignment(gfx::text_align::kBaseline);
    }
}

// Falls back to 40 characters by 20 lines when there is no sheet or its client area is empty: a
// width of 350 and a pitch of 400 give 14000 by 8000.
void CAWmesegBase::SetClip() {
    gfx::Rect area;
    if (sheet_ != nullptr && sheet_->ClientAreaLogical(area) && !area.IsEmpty()) {
        clip_ = area;
        return;
    }
    clip_ = {0, 0, kFallbackLineChars * charWidth_, kFallbackLines * linePitch_};
}

void CAImageWmeseg::SetClip() {
    const CALayoutObject* box = CaretBox();
    gfx::Point topLeft;
    gfx::Point bottomRight;
    if (box == nullptr) {
        CAWmesegBase::SetClip();
        return;
    }
    const CALayoutRect rect = box->GetAbsoluteRect();
    if (!PageToSheet({rect.Left, rect.Top}, topLeft) || !PageToSheet({rect.Right, rect.Bottom}, bottomRight)) {
        CAWmesegBase::SetClip();
        return;
    }
    clip_ = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The box is moved to the zero point and not converted from the page. Vertical writing swaps its
// sides, so a box 3000 wide and 8000 high gives a clip 8000 wide and 3000 high.
void CADraftWmeseg::SetClip() {
    const CALayoutObject* box = CaretBox();
    if (box == nullptr) {
        CAWmesegBase::SetClip();
        return;
    }
    const CALayoutRect rect = box->GetAbsoluteRect();
    clip_ = box->IsVerticalWriting() != 0 ? gfx::Rect{0, 0, rect.Height(), rect.Width()}
                                          : gfx::Rect{0, 0, rect.Width(), rect.Height()};
}

const CALayoutObject* CAWmesegBase::CaretBox() const {
    if (control_ == nullptr) return nullptr;
    CEditPublic* root = GetEditRoot(*control_);
    const CALayoutManager* layout = GetLayoutManager(*control_);
    if (root == nullptr || layout == nullptr) return nullptr;
    const CEditCaret& caret = root->GetCaret();
    return layout->FindObjectOnPage(caret.GetPosition().Page, caret.StoredLayoutKey());
}

bool CAWmesegBase::PageToSheet(gfx::Point page, gfx::Point& out) const {
    if (sheet_ == nullptr) return false;
    DrawHint hint;
    sheet_->GetCurrentPage(hint);
    gfx::Point device;
    if (sheet_->PageToDevicePoint(&hint, page.x, page.y, device) == 0) return false;
    return sheet_->DeviceToLogicalPoint(device, out) != 0;
}

bool CAWmesegBase::CaretPoint(gfx::Point& point, int32_t& height) const {
    if (control_ == nullptr) return false;
    CActiveTileInfo* info = GetActiveTileInfo(control_);
    if (info == nullptr) return false;
    const CSheetCaret& caret = info->GetCaret();
    if (!PageToSheet({caret.docX, caret.docY}, point)) return false;
    height = vertical_ != 0 ? caret.reqWidth : caret.reqHeight;
    return true;
}

// Without a caret position the string starts at the clip's first corner, the right one in vertical
// writing; without a sheet as well, the origin is left as it was.
void CAWmesegBase::SetOrigin() {
    gfx::Point caret;
    int32_t caretHeight = 0;
    if (!CaretPoint(caret, caretHeight)) {
        if (sheet_ == nullptr) return;
        caret = {vertical_ != 0 ? clip_.right : clip_.left, clip_.top};
        caretHeight = charHeight_;
    }
    // Vertical cells hang to the left of the line's coordinate. With the caret at 2000, 300 wide,
    // and a character height of 350 the coordinate is 2350, so the cells begin at 2000.
    if (vertical_ != 0) {
        // The caret's column: its right edge is the line's coordinate.
        originX_ = caret.x + std::max(caretHeight, charHeight_);
        originY_ = caret.y;
    } else {
        originX_ = caret.x;
        // Lines up the baselines, taken at 900/1024 of a height. A caret of 500 and a character of
        // 350 move the origin down by 150 * 900 / 1024 = 131; a character taller than the caret
        // moves it up.
        originY_ = caret.y + (caretHeight - charHeight_) * 900 / 1024;
    }
}

void CADraftWmeseg::SetOrigin() {
    gfx::Point caret;
    int32_t caretHeight = 0;
    if (!CaretPoint(caret, caretHeight)) return;
    // Sets the line's foot at the caret's foot: a caret at 1000 and 500 high, with a character
    // height of 350 and a gap of 50, gives 1100, and 1100 + 350 + 50 is 1500 again.
    originX_ = caret.x;
    originY_ = caretHeight + caret.y - charHeight_ - LineGap();
}

// Returns 1 for roman characters and Western letters, else 0, as an index into classFaces_. The
// last answer is kept for repeated questions about one character; a negative class means none is
// kept.
int32_t CAWmesegBase::CharClass(char16_t code) {
    if (lastCharClass_ < 0 || code != lastCharCode_) {
        lastCharCode_ = code;
        lastCharClass_ = (plat::CharFlags(code) & (plat::char_flag::kRoman | plat::char_flag::kWesternLetter)) != 0;
    }
    return lastCharClass_;
}

void CAWmesegBase::MeasureWidths() {
    const auto direction = vertical_ != 0 ? plat::TextDirection::kVertical : plat::TextDirection::kHorizontal;
    for (int32_t i = 0; i < length_; ++i) {
        const plat::FontDescription& description = classFaces_[static_cast<size_t>(CharClass(chars_[i]))];
        const int32_t measured = plat::MeasureGlyphWidth(description, charSize_, chars_[i], direction);
        widths_[i] = static_cast<int32_t>(int64_t{hFactor_} * measured / 1024);
    }
    // The entry past the last character repeats its width. With a string of kMaxChars this is
    // index kMaxChars, so the array needs one entry more than that.
    widths_[length_] = length_ > 0 ? widths_[length_ - 1] : 0;
}

gfx::Point CAWmesegBase::LinePoint(int32_t line, int32_t along) const {
    if (vertical_ != 0) return {originX_ - line * linePitch_, along};
    return {along, originY_ + line * linePitch_};
}

int32_t CAWmesegBase::AlongEnd() const {
    int32_t end = vertical_ != 0 ? clip_.bottom : clip_.right;
    gfx::Rect client;
    if (sheet_ != nullptr && sheet_->ClientAreaLogical(client) && !client.IsEmpty()) {
        end = std::min(end, (vertical_ != 0 ? client.bottom : client.right) - kClientEndMargin);
    }
    return end;
}

void CAWmesegBase::Layout() {
    const int32_t start = AlongStart();
    const int32_t end = AlongEnd();
    int32_t along = vertical_ != 0 ? originY_ : originX_;
    int32_t line = 0;
    for (int32_t i = 0; i < length_; ++i) {
        // A unit that would pass the end starts a new line, unless it stands at a line's start.
        if (along + widths_[i] > end && along > start) {
            // A unit wider than the line stays where it is at the line's start; breaking there
            // would only leave an empty line before it.
            ++line;
            along = start;
        }
        cellLine_[i] = line;
        cellAlong_[i] = along;
        along += widths_[i];
    }
    // The end gets an entry too, since cursor and target may stand behind the last character. It
    // is not wrapped: after a line that is exactly full the cursor stays at that line's end.
    cellLine_[length_] = line;
    cellAlong_[length_] = along;
    const auto pointOf = [&](int32_t index) { return LinePoint(cellLine_[index], cellAlong_[index]); };
    cursorPoint_ = pointOf(cursorIndex_);
    cursorPoint_.y += BaselineOffset();
    targetPoint_ = pointOf(targetIndex_);
    const gfx::Point endPoint = pointOf(length_);
    endX_ = endPoint.x;
    endY_ = endPoint.y;
    lineCount_ = line + 1;
}

gfx::Rect CAWmesegBase::CellRect(int32_t index) const {
    const gfx::Point at = LinePoint(cellLine_[index], cellAlong_[index]);
    if (vertical_ != 0) return {at.x - charHeight_, at.y, at.x, at.y + widths_[index]};
    return {at.x, at.y, at.x + widths_[index], at.y + charHeight_};
}

// Covers the full line pitch and runs to the clip's end, not to AlongEnd, so erasing also takes in
// the margin that layout keeps clear.
gfx::Rect CAWmesegBase::LineRectFrom(int32_t line, int32_t along) const {
    const gfx::Point at = LinePoint(line, along);
    if (vertical_ != 0) return {at.x - linePitch_, at.y, at.x, clip_.bottom};
    return {at.x, at.y, clip_.right, at.y + linePitch_};
}

// Lines that end before the first changed character are not drawn again, though the rest of every
// line but the last is erased. The last line's remainder is left to InvalidateOldLines.
void CAWmesegBase::DrawLines(int32_t from) {
    if (deferDraw_ != 0 || canvas_ == nullptr || format_ == nullptr) return;
    int32_t first = 0;
    while (first < length_) {
        int32_t next = first;
        while (next < length_ && cellLine_[next] == cellLine_[first]) ++next;
        if (next > from) DrawLine(std::max(first, from), next);
        if (next < length_) {
            const int32_t last = next - 1;
            EraseRect(LineRectFrom(cellLine_[last], cellAlong_[last] + widths_[last]));
        }
        first = next;
    }
}

// The loop goes one past the end so that the last run is drawn too; i < to is tested first, which
// keeps the entry at that index from being compared. Attributes 1, 1, 2 of one character class
// give the runs 0-1 and 2.
void CAWmesegBase::DrawLine(int32_t from, int32_t to) {
    int32_t run = from;
    for (int32_t i = from + 1; i <= to; ++i) {
        const bool sameRun = i < to && (attrs_[i] & 0xF) == (attrs_[run] & 0xF) &&
                             CharClass(chars_[i]) == CharClass(chars_[run]);
        if (sameRun) continue;
        DrawRun(run, i);
        run = i;
    }
}

void CAWmesegBase::DrawClassRun(int32_t from, int32_t to, int32_t cls, const gfx::Rect& cut) {
    format_->SetDescription(classFaces_[static_cast<size_t>(cls)]);
    if (canvas_->SelectFont(*format_, true) == 0) return;
    std::array<int32_t, kMaxChars> offsets{};
    const int32_t count = to - from;
    for (int32_t k = 0; k < count; ++k) offsets[k] = cellAlong_[from + k] - cellAlong_[from];
    const std::span<const int32_t> along{offsets.data(), static_cast<size_t>(count)};
    const std::u16string_view codes{chars_.data() + from, static_cast<size_t>(count)};
    // The offsets run along the line in either writing direction.
    const gfx::Rect first = CellRect(from);
    const int32_t top = vertical_ != 0 ? first.top : first.top + TopOffset();
    (void)canvas_->TextOut(first.left, top, gfx::kTextClipped, &cut, codes, along, {}, 0, true);
    (void)canvas_->PopFont(true);
}

void CAWmesegBase::DrawRun(int32_t from, int32_t to) {
    const plat::ime::AttributeStyle& style = styles_[attrs_[from] & 0xF];
    // paintClip_ is empty except during Repaint, when it narrows the drawing to the painted area.
    gfx::Rect cut = clip_;
    if (!paintClip_.IsEmpty()) cut = Intersect(cut, paintClip_);
    const gfx::Rect first = CellRect(from);
    const gfx::Rect last = CellRect(to - 1);
    const gfx::Rect cells{std::min(first.left, last.left), first.top, std::max(first.right, last.right),
                          last.bottom};
    const gfx::Rect fill = Intersect(cells, cut);
    if (!fill.IsEmpty()) (void)canvas_->FillRectColour(fill, style.background, 0, false, true);

    format_->SetTextColor(style.text);
    format_->SetBackColor(style.background);
    // Each stretch of one character class in its own face.
    for (int32_t part = from; part < to;) {
        const int32_t cls = CharClass(chars_[part]);
        int32_t partEnd = part + 1;
        while (partEnd < to && CharClass(chars_[partEnd]) == cls) ++partEnd;
        DrawClassRun(part, partEnd, cls, cut);
        part = partEnd;
    }

    // The clause's underline: along the cells' bottom, their right in vertical writing, cut
    // like the rest of the run.
    const int32_t kind = static_cast<int32_t>(style.extra);
    if (kind == 0 || fill.IsEmpty()) return;
    // A single line is a 24th of the character height; the kind's factor (sixteenths) widens
    // the others.
    const CRirExtPen pen(kind, style.text, std::max<int32_t>(16, charHeight_ * 16 / 24));
    if (canvas_->SelectExtPen(pen, true) == 0) return;
    // For a character height of 360 the pen was given 240 sixteenths, or 15 units; the least it
    // gets is 16, or one unit. The line is set in from the cells' edge by the pen's own width.
    const int32_t inset = std::max<int32_t>(pen.Width(), 1);
    if (vertical_ != 0) {
        const int32_t x = cells.right - inset;
        if (x >= cut.left && x < cut.right) (void)canvas_->DrawExtPenLine(x, fill.top, x, fill.bottom, true);
    } else {
        const int32_t y = cells.bottom - inset;
        if (y >= cut.top && y < cut.bottom) (void)canvas_->DrawExtPenLine(fill.left, y, fill.right, y, true);
    }
    (void)canvas_->PopExtPen(true);
}

std::optional<gfx::Colour> CAWmesegBase::EraseColour() const {
    if (sheet_ == nullptr) return kWhite;
    const CViewSettings* settings = sheet_->GetViewSettings();
    if (settings == nullptr) return std::nullopt;
    return SheetBackColour(*settings);
}

gfx::Colour CAImageWmeseg::SheetBackColour(const CViewSettings& settings) const {
    return settings.GetImageBackColor(2);
}

gfx::Colour CADraftWmeseg::SheetBackColour(const CViewSettings& settings) const {
    return settings.GetDraftBackColor(2);
}

void CAWmesegBase::EraseRect(const gfx::Rect& rect) {
    if (rect.IsEmpty() || canvas_ == nullptr) return;
    const std::optional<gfx::Colour> colour = EraseColour();
    if (!colour) return;
    (void)canvas_->FillRectColour(rect, *colour, 0, false, true);
}

gfx::Rect CAWmesegBase::InvalidateOldLines(int32_t oldLines) {
    if (deferDraw_ != 0 || oldLines < lineCount_) return {};
    const int32_t lastLine = lineCount_ - 1;
    gfx::Rect erased = LineRectFrom(lastLine, cellAlong_[length_]);
    EraseRect(erased);
    for (int32_t line = lineCount_; line < oldLines; ++line) {
        const gfx::Rect rect = LineRectFrom(line, AlongStart());
        EraseRect(rect);
        erased = UniteRects(erased, rect);
    }
    return erased;
}

// The rectangle is put in order before it is grown, because the mapping can swap its edges. With
// paintNow the window is updated at once, and that paint may come back into Repaint.
void CAWmesegBase::RepaintUnder(const gfx::Rect& logical, bool paintNow) {
    if (sheet_ == nullptr || logical.IsEmpty()) return;
    gfx::Rect device;
    if (sheet_->LogicalToDeviceRect(logical, device) == 0) return;
    const plat::win::WindowHandle window = sheet_->GetHandle();
    const gfx::Rect grown = GrownByOne(device.Normalised());
    (void)plat::win::InvalidateRect(window, &grown);
    if (paintNow) (void)plat::win::UpdateWindow(window);
}

int32_t CAWmesegBase::Update(const DeviceContext* dc, std::span<const char16_t> chars,
                             std::span<const uint16_t> attrs, std::span<const int32_t> widths,
                             int32_t changeStart, int32_t cursor, int32_t target, bool paintNow) {
    // Returns 0 without touching the string while another call is at work or insertingResult_ is
    // set, else 1.
    if (busy_ != 0 || insertingResult_ != 0) return 0;
    busy_ = 1;
    const int32_t shownBefore = length_;
    const int32_t oldLines = lineCount_;
    const auto length = static_cast<int32_t>(std::min<size_t>(chars.size(), kMaxChars));
    std::copy_n(chars.begin(), length, chars_.begin());
    std::fill(attrs_.begin(), attrs_.end(), uint16_t{0});
    std::copy_n(attrs.begin(), std::min<size_t>(attrs.size(), static_cast<size_t>(length)), attrs_.begin());
    length_ = length;
    cursorIndex_ = std::clamp(cursor, 0, length);
    targetIndex_ = std::clamp(target, 0, length);

    std::optional<DrawingSession> session;
    if (canvas_ != nullptr) session.emplace(*canvas_, sheet_, dc);
    if (length > 0) {
        if (widths.size() >= static_cast<size_t>(length)) {
            // Given advances stay within the line's room, so that positions cannot overflow.
            const int32_t room = std::max(0, vertical_ != 0 ? clip_.bottom - clip_.top : clip_.right - clip_.left);
            for (int32_t i = 0; i < length; ++i) widths_[i] = std::clamp(widths[i], 0, room);
            widths_[length] = widths.size() > static_cast<size_t>(length) ? std::clamp(widths[length], 0, room)
                                                                          : widths_[length - 1];
        } else {
            MeasureWidths();
        }
        Layout();
        DrawLines(shownBefore > 0 ? std::clamp(changeStart, 0, length) : 0);
    } else {
        // An empty string still counts as one line that starts at the origin, so
        // InvalidateOldLines erases from there on.
        cellLine_[0] = 0;
        cellAlong_[0] = vertical_ != 0 ? originY_ : originX_;
        endX_ = originX_;
        endY_ = originY_;
        lineCount_ = 1;
        cursorPoint_ = {};
        targetPoint_ = {};
    }
    if (vertical_ != 0) {
        targetLineRect_ = {targetPoint_.x - linePitch_, clip_.top, targetPoint_.x, clip_.bottom};
    } else {
        targetLineRect_ = {clip_.left, targetPoint_.y, clip_.right, targetPoint_.y + linePitch_};
    }
    // The flag is cleared and the canvas let go before scrolling, because scrolling and
    // RepaintUnder can set off a paint of the sheet, and Repaint does nothing while the flag is
    // set.
    busy_ = 0;
    session.reset();
    ScrollIfNeeded();
    if (shownBefore > 0) {
        if (canvas_ != nullptr) session.emplace(*canvas_, sheet_, dc);
        const gfx::Rect erased = InvalidateOldLines(oldLines);
        session.reset();
        RepaintUnder(erased, paintNow);
    }
    return 1;
}

// Scrolls by two line pitches, in device units, when the last line passes the visible part of the
// clip: left in vertical writing, down otherwise. One call makes one step, however far the line
// lies outside.
void CAWmesegBase::ScrollIfNeeded() {
    gfx::Rect client;
    if (sheet_ == nullptr || !sheet_->ClientAreaLogical(client)) return;
    const gfx::Rect shown = Intersect(clip_, client);
    const gfx::Rect last = LineRectFrom(lineCount_ - 1, AlongStart());
    const bool passes = vertical_ != 0 ? last.left < shown.left : last.bottom > shown.bottom;
    if (!passes) return;
    gfx::Size step;
    if (sheet_->LogicalToDeviceSize({2 * linePitch_, 2 * linePitch_}, step) == 0) return;
    const gfx::Point origin = sheet_->GetOrigin();
    if (vertical_ != 0) {
        sheet_->ScrollBy(origin.x - step.width, origin.y, 1);
    } else {
        sheet_->ScrollBy(origin.x, origin.y + step.height, 1);
    }
}

void CAWmesegBase::Repaint(const DeviceContext& dc, const gfx::Rect& rect) {
    if (length_ == 0 || busy_ != 0 || insertingResult_ != 0 || canvas_ == nullptr) return;
    busy_ = 1;
    {
        DrawingSession session(*canvas_, sheet_, &dc);
        // An empty rectangle stands for the whole clip. The member is emptied again after drawing
        // so that a later Update is not cut by it.
        paintClip_ = rect.IsEmpty() ? clip_ : rect;
        DrawLines(0);
        paintClip_ = {};
    }
    busy_ = 0;
}

void CAWmesegBase::Clear(bool paintNow) {
    if (length_ == 0 || busy_ != 0 || insertingResult_ != 0) return;
    (void)Update(nullptr, {}, {}, {}, 0, 0, 0, paintNow);
}

gfx::Rect CAWmesegBase::GetBounds() const {
    const int32_t across = lineCount_ * linePitch_;
    if (vertical_ != 0) return {originX_ - across, clip_.top, originX_, clip_.bottom};
    return {clip_.left, originY_, clip_.right, originY_ + across};
}

gfx::Point CAWmesegBase::GetTargetScreenPoint() const { return ToScreen(sheet_, targetPoint_); }

gfx::Rect CAWmesegBase::GetTargetLineScreenRect() const {
    const gfx::Point topLeft = ToScreen(sheet_, {targetLineRect_.left, targetLineRect_.top});
    const gfx::Point bottomRight = ToScreen(sheet_, {targetLineRect_.right, targetLineRect_.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// position is counted from 1, so the first character gives 1. On a miss both results are left
// untouched.
bool CAWmesegBase::HitTest(gfx::Point point, int32_t& position, bool& firstHalf, gfx::Size cursorSize) const {
    if (length_ == 0 || charHeight_ <= 0) return false;
    const bool vertical = vertical_ != 0;
    const int32_t alongPoint = vertical ? point.y : point.x;
    const int32_t acrossPoint = vertical ? point.x : point.y;
    const int32_t boxAcross = vertical ? cursorSize.width : cursorSize.height;
    for (int32_t i = 0; i < length_; ++i) {
        const gfx::Rect cell = CellRect(i);
        const int32_t bandStart = vertical ? cell.left : cell.top;
        const int32_t bandEnd = vertical ? cell.right : cell.bottom;
        const bool inBand = acrossPoint >= bandStart && acrossPoint < bandEnd;
        // A cursor box hits a line if at least half of it lies in the band: a box from 900 to 1200
        // against a band of 1000 to 1350 overlaps by 200, and 200 * 2 >= 300. A size of 0 leaves
        // the plain point test. Along the line the point itself must be in the cell.
        const int32_t overlap = std::min(bandEnd, acrossPoint + boxAcross) - std::max(bandStart, acrossPoint);
        if (!inBand && !(boxAcross > 0 && overlap * 2 >= boxAcross)) continue;
        const int32_t cellStart = vertical ? cell.top : cell.left;
        const int32_t cellEnd = vertical ? cell.bottom : cell.right;
        if (alongPoint < cellStart || alongPoint >= cellEnd) continue;
        position = i + 1;
        firstHalf = alongPoint <= cellStart + (cellEnd - cellStart) / 2;
        return true;
    }
    return false;
}

// No sheet means that no device context is attached here, so the canvas has to be ready for
// drawing. Empty widths make Update measure the characters itself. An empty string or a refused
// update gives 0, not a line count.
int32_t DrawCompositionPicture(CRirCanvas& canvas, const gfx::Rect& clip, gfx::Point origin, int32_t charSize,
                               bool vertical, std::u16string_view chars, std::span<const uint16_t> attrs,
                               int32_t cursor, const plat::ime::AttributeStyles& styles) {
    CAImageWmeseg display(nullptr, nullptr);
    display.StartOn(canvas, clip, origin, charSize, vertical, styles);
    if (display.Update(nullptr, {chars.data(), chars.size()}, attrs, {}, 0, cursor, 0, true) == 0) return 0;
    return chars.empty() ? 0 : display.GetLineCount();
}

}  // namespace vlk

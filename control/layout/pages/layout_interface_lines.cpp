// The lines of a layout interface's walk: their rectangles and reference positions along the
// block axis, their items, character sizes and what the current line and object hold.

#include <algorithm>
#include <limits>

#include "control/areas/text_area_context.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The rectangle of a line position below the text, as the area estimates it; false when the
// area cannot tell (the line services then leave the rectangle as it was).
bool LinePositionRect(CAAreaLayout& area, int32_t line, CALineRect& out) {
    constexpr int32_t kUnanswered = std::numeric_limits<int32_t>::min();
    out.Line = line;
    out.Top = out.Bottom = kUnanswered;
    area.Lines().GetLineRect(out);
    return !(out.Top == kUnanswered && out.Bottom == kUnanswered);
}

// (size x per-mille ratio + 500) / 1000.
int32_t ScaledPageSize(int32_t size, int32_t ratio) {
    return static_cast<int32_t>((int64_t{size} * ratio + 500) / 1000);
}

// The style sheet of the manager's document; null without one.
CLayoutStyleSheet* StyleSheetOf(const CALayoutManager& manager) {
    const ITextDocument* document = manager.GetTextDocument();
    return document != nullptr ? document->GetStyleSheet() : nullptr;
}

// Lays out every line of the area into the box on the page, from the text of the key given
// (nullopt: the box's own); false when the cursor cannot stand on the box.
bool LayOutBoxText(CALayoutManager& manager, CAAreaLayout& area, CALayoutObject& box, int32_t page,
                   const std::optional<CAAreaKey>& textKey) {
    CALayoutCursor* cursor = manager.GetLayoutCursor(area);
    if (cursor == nullptr) return false;
    cursor->SetTextKey(textKey);
    if (cursor->StandOnBox(box, page) == 0) return false;
    (void)area.LayoutLines(0, -1);  // lines that cannot be laid out are drawn as they stand
    return true;
}

}  // namespace

CALayoutPoint CALayoutCommonInterface::TransformPoint(int32_t u, int32_t v) const {
    if (vertical_ != 0) return {innerRect_.Right - v, innerRect_.Top + u};
    return {innerRect_.Left + u, innerRect_.Top + v};
}

int CALayoutCommonInterface::IsVertical() const { return vertical_; }

int32_t CALayoutCommonInterface::GetLineBaselineMode() const {
    if (object_ == nullptr || area_ == nullptr || lineRecord_ == nullptr) return 0;
    return lineRecord_->BaselineMode;
}

// ---- line rectangles ----

CALayoutRect* CALayoutCommonInterface::GetLineRect(CALayoutRect& out) {
    if (area_ == nullptr || (lineRecord_ == nullptr && betweenLine_ == 0)) return nullptr;
    int32_t start = 0;
    int32_t extent = 0;
    if (lineRecord_ != nullptr) {
        const CALayoutLine& line = *lineRecord_;
        start = line.Y;
        extent = std::max(line.SpaceBefore + line.Height, line.GetAdvance() - 1);
        lineHeight_ = line.Height;
    } else {
        // A line position without a record: where a line with that index would stand.
        CALineRect position;
        if (!LinePositionRect(*area_, line_, position)) return nullptr;
        start = position.Top;
        extent = position.Bottom - position.Top;
        lineHeight_ = extent;
    }
    out = innerRect_;
    if (vertical_ != 0) {
        out.Right = innerRect_.Right - start;
        out.Left = out.Right - extent;
    } else {
        out.Top = innerRect_.Top + start;
        out.Bottom = out.Top + extent;
    }
    return &out;
}

int32_t CALayoutCommonInterface::BottomBoundaryOf(int32_t index) const {
    const CALayoutLine* line = RecordOfLine(index);
    if (line == nullptr) return 0;
    const int32_t bottom = line->Y + line->SpaceBefore + line->Height;
    int32_t end = line->Y + line->GetAdvance() - line->SpaceAfter;
    const CALayoutLine* next = RecordOfLine(index + 1);
    if (next != nullptr && (next->Flags & line_flag::kBoxStart) == 0) {
        const int32_t rubyRoom = (next->Flags & line_flag::kHasRuby) != 0 ? next->StdHeight / 2 : 0;
        end = std::min(end, next->Y - rubyRoom);
    }
    return end >= bottom ? (bottom + end) / 2 : bottom;
}

int32_t CALayoutCommonInterface::GetLineBottomBoundary() {
    if (area_ == nullptr) return 0;
    return BottomBoundaryOf(line_);
}

int32_t CALayoutCommonInterface::GetLineTopBoundary() {
    const CALayoutLine* line = RecordOfLine(line_);
    if (line == nullptr || object_ == nullptr || line_ <= object_->GetFirstLine()) return 0;
    int32_t reached = line_ - 1;
    for (const CALayoutLine* before = RecordOfLine(reached);
         reached > 0 && before != nullptr && (before->Flags & line_flag::kNoHeight) != 0 &&
         (before->Flags & line_flag::kBoxStart) == 0;
         before = RecordOfLine(reached)) {
        --reached;
    }
    return std::min(line->Y, BottomBoundaryOf(reached));
}

int32_t CALayoutCommonInterface::GetLineCentre() {
    if (area_ == nullptr) return 0;
    return manager_.GetLineCentre(*area_, line_);
}

// ---- the current line ----

int CALayoutCommonInterface::LineHasCells() const {
    return lineRecord_ != nullptr && lineRecord_->Cells != nullptr && !lineRecord_->Cells->Cells.empty() ? 1 : 0;
}

int CALayoutCommonInterface::IsLastLineOfBox() const {
    if (level_ != walk_level::kLine) return 0;
    return line_ == lastLine_ || line_ + 1 == lastIndex_ ? 1 : 0;
}

int CALayoutCommonInterface::IsAreaLastLine() const {
    return area_ != nullptr && line_ + 1 == lastIndex_ ? 1 : 0;
}

// The marks of selected ranges and of the caret are added to the loaded items here once the
// editing engine keeps them.
CALineItemArray* CALayoutCommonInterface::LoadLineItems(int32_t loadFlags) {
    constexpr int32_t kDisplayMode = 1;
    constexpr int32_t kEndMode = 2;
    constexpr int32_t kEndModeFlags = 256;
    if (area_ == nullptr) return nullptr;
    CALineTable& table = area_->Table();
    const bool atEnd = line_ >= lastIndex_;
    if (atEnd && betweenLine_ == 0) return nullptr;
    const int loaded =
        atEnd ? table.LoadLine(line_, kEndMode, kEndModeFlags) : table.LoadLine(line_, kDisplayMode, loadFlags);
    return loaded != 0 ? area_->GetItemArray() : nullptr;
}

int CALayoutCommonInterface::GetObjectLineItem(int32_t& first, int32_t& second) {
    CAAreaLayout* area = area_;
    if (area == nullptr && object_ != nullptr) area = object_->GetAreaLayout();
    if (area == nullptr) return 0;
    return area->LinesAt(line_).GetObjectLineInfo(line_, first, second) != 0 ? 1 : 0;
}

// ---- character sizes ----

int32_t CALayoutCommonInterface::GetCharHeight() {
    if (object_ == nullptr) return 0;
    const CALayoutObject* atNode = ObjectAtNode();
    if (atNode != nullptr && atNode->GetAreaLayout() != nullptr) {
        return manager_.GetLineCharHeight(*atNode->GetAreaLayout(), line_);
    }
    const CTextAreaContext* context = manager_.GetPageStyle(page_);
    return context != nullptr ? ScaledPageSize(context->GetPageCharSize(), context->GetPageCharVRatio()) : 0;
}

int32_t CALayoutCommonInterface::GetCharWidth() {
    if (object_ == nullptr) return 0;
    const CALayoutObject* atNode = ObjectAtNode();
    if (atNode != nullptr && atNode->GetAreaLayout() != nullptr) {
        return manager_.GetLineCharWidth(*atNode->GetAreaLayout(), line_);
    }
    const CTextAreaContext* context = manager_.GetPageStyle(page_);
    return context != nullptr ? ScaledPageSize(context->GetPageCharSize(), context->GetPageCharHRatio()) : 0;
}

int32_t CALayoutCommonInterface::GetInlineOffset(int32_t halfPitches) {
    // A draft line placed on its own has its area without a layout object.
    if (area_ == nullptr || (object_ == nullptr && level_ != walk_level::kLine)) return 0;
    return area_->LinesAt(line_).HalfPitchToOffset(line_, halfPitches);
}

// ---- the current object ----

int32_t CALayoutCommonInterface::GetPageStyleNumber() const { return manager_.GetPageStyleNumber(page_); }

int CALayoutCommonInterface::IsHeaderFooterBox() const {
    return object_ != nullptr && object_->Kind() == layout_kind::kHeaderFooter ? 1 : 0;
}

int CALayoutCommonInterface::IsFirstHeaderFooterBox() const {
    return IsHeaderFooterBox() != 0 && object_->GetKey().Number == 0 ? 1 : 0;
}

int CALayoutCommonInterface::LayOutHeaderFooterText(std::optional<int32_t> firstPageNumber) {
    EndHeaderFooterText();
    if (IsHeaderFooterBox() == 0) return 0;
    CAAreaLayout* area = object_->GetAreaLayout();
    CALayoutPage* page = manager_.GetPage(page_);
    if (area == nullptr || page == nullptr) return 0;
    const int32_t number = object_->GetKey().Number;
    const uint32_t bit = 1u << (static_cast<uint32_t>(number) % 32);
    // The one page-number text of the document, and a text that holds page-number fields,
    // show the number of the page drawn: their lines are laid out for each page, the latter's
    // from a page display of its own, never from a changed area text. A display that cannot be
    // built is laid out as it stands.
    CLayoutStyleSheet* sheet = StyleSheetOf(manager_);
    std::optional<CAAreaKey> displayKey;
    if (sheet != nullptr && number == 0) {
        static_cast<void>(sheet->ShowPageNumberOf(page_, firstPageNumber));
    } else if (sheet != nullptr) {
        const auto style = static_cast<uint16_t>(object_->GetKey().Extra1);
        const int32_t display = sheet->MakeAreaPageDisplay(style, number, page_, firstPageNumber);
        if (display != CLayoutStyleSheet::kNoStore) {
            displayKey = object_->GetAreaKey();
            displayKey->FrameId = display;
            displayBox_ = object_;
            displayPage_ = page_;
        }
    }
    if ((page->ElementMask & bit) == 0 || number == 0 || displayKey.has_value()) {
        // The lines are built in this page's box, whose area context the area's cursor binds to
        // its line table; a text that cannot be laid out is drawn as it stands.
        static_cast<void>(LayOutBoxText(manager_, *area, *object_, page_, displayKey));
        page->ElementMask |= bit;
    }
    return 1;
}

void CALayoutCommonInterface::EndHeaderFooterText() {
    if (displayBox_ == nullptr) return;
    CALayoutObject& box = *displayBox_;
    displayBox_ = nullptr;
    CAAreaLayout* area = box.GetAreaLayout();
    if (area != nullptr && !LayOutBoxText(manager_, *area, box, displayPage_, std::nullopt)) {
        // The area's services may still read the display, which goes now: they let go of it.
        if (CALayoutCursor* cursor = manager_.GetLayoutCursor(*area)) cursor->TableReset();
        area->Table().BindText(nullptr, nullptr);
    }
    if (CLayoutStyleSheet* sheet = StyleSheetOf(manager_)) sheet->ReleaseAreaPageDisplay(box.GetKey().Number);
}

int32_t CALayoutCommonInterface::GetLineObjectValue2() const {
    if (object_ == nullptr) return -1;
    switch (object_->Kind()) {
        case layout_kind::kColumnSeparator:
        case layout_kind::kFootnoteSeparator:
        case layout_kind::kLinkConnector:
            return object_->GetValue2();
        default:
            return 0;
    }
}

int32_t CALayoutCommonInterface::GetLineObjectDrawRule() const {
    if (object_ == nullptr) return -1;
    switch (object_->Kind()) {
        case layout_kind::kColumnSeparator:
            return object_->GetValue1();
        case layout_kind::kFootnoteSeparator:
        case layout_kind::kLinkConnector:
            return 1;
        default:
            return 0;
    }
}

int CALayoutCommonInterface::IsFootnoteSeparator() const {
    return object_ != nullptr && object_->Kind() == layout_kind::kFootnoteSeparator ? 1 : 0;
}

int32_t CALayoutCommonInterface::GetObjectRowStart() const { return object_ != nullptr ? object_->GetRowStart() : 0; }

int32_t CALayoutCommonInterface::GetObjectRowEnd() const { return object_ != nullptr ? object_->GetRowEnd() : 0; }

const int32_t* CALayoutCommonInterface::GetObjectReference() const {
    const CALayoutObject* object = ObjectAtNode();
    return object != nullptr ? object->GetReferenceAddress() : nullptr;
}

int32_t CALayoutCommonInterface::GetObjectNumber() const {
    const CALayoutObject* object = ObjectAtNode();
    return object != nullptr ? object->GetKey().Number : -1;
}

}  // namespace vlk

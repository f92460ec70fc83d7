// The caret's memory of places: the place per class of text, the jump-back record and the
// position saved with a document; and the reset of the caret when the document is replaced.

#include <algorithm>
#include <array>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/area_layout.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Text classes of the header and footer boxes (kind 9) by their sub-kind 1-8.
constexpr std::array<int32_t, 8> kHeaderFooterClasses = {2, 3, 4, 5, 8, 9, 6, 7};
constexpr uint8_t kJumpBackSuppressed = 0x40;

// The caret's record of the native document: a header of two 16-bit words (tag 0, the
// position's length), five 32-bit words of position, the end record {0xFFFF, 0}; big-endian.
constexpr uint32_t kSavedHeaderBytes = 4;
constexpr uint32_t kSavedPositionBytes = 20;
constexpr uint32_t kSavedTrailerBytes = 4;
constexpr uint16_t kSavedEndTag = 0xFFFF;
// The paragraph word of the body stream is capped.
constexpr int32_t kMaxPositionWordParagraph = 32000;

// The text can be entered by the caret: the body, or a text the stores hold with a layout.
bool IsSelectableText(CEditLayoutState& state, uint16_t textId) {
    return CTextAccess(state).GetAreaLayout(textId) != nullptr;
}

}  // namespace

int32_t CEditCaret::TextClassOf(const CALayoutKey& key) {
    switch (key.Kind) {
        case layout_kind::kBody: return 0;
        case layout_kind::kFootnote:
        case layout_kind::kFootnoteArea: return 1;
        case layout_kind::kHeaderFooter:
            if (key.Number >= 1 && key.Number <= static_cast<int32_t>(kHeaderFooterClasses.size())) {
                return kHeaderFooterClasses[static_cast<size_t>(key.Number - 1)];
            }
            return kUnstoredTextClass;
        default: return kUnstoredTextClass;
    }
}

void CEditCaret::RememberPlace(int32_t textId) {
    StorePlace();
    TrackActiveTile();
    state2_ |= caret_state2::kAreaChanged;
    position_.Page = 0;
    position_.CharIndex = 0;
    position_.Item = 0;
    position_.Line = 0;
    position_.TextId = static_cast<uint16_t>(textId);
}

const CPlaceRecord* CEditCaret::FindPlace(int32_t textClass) const {
    const auto it = std::find_if(placeMemory_.begin(), placeMemory_.end(),
                                 [textClass](const CPlaceRecord& r) { return r.textClass == textClass; });
    return it != placeMemory_.end() ? &*it : nullptr;
}

bool CEditCaret::ConvertPlace(int32_t storedKind, int32_t line, int32_t wantedKind, int32_t& value) {
    if (storedKind == wantedKind) return true;
    CParaCursor& cursor = GetCursor();
    if (cursor.SeekPara(line) != line) return false;
    int32_t half = 0;
    switch (storedKind * 3 + wantedKind) {
        case kPlaceItem * 3 + kPlaceOffset: {
            CALayoutPoint origin;
            if (cursor.GetTextLineOrigin(value, origin) == 0) return false;
            value = origin.X;
            return true;
        }
        case kPlaceItem * 3 + kPlaceHalfCell: SplitHalfCell(2 * value + 1, value, half); return true;
        case kPlaceOffset * 3 + kPlaceItem: value = cursor.ClampLine(value, 0); return true;
        case kPlaceOffset * 3 + kPlaceHalfCell: SplitHalfCell(value | 1, value, half); return true;
        case kPlaceHalfCell * 3 + kPlaceItem:
            value = cursor.ClampLine(cursor.AreaLineQuery(line, 2 * value + 1), 0);
            return true;
        case kPlaceHalfCell * 3 + kPlaceOffset: value = 2 * value + 1; return true;
        default: return false;
    }
}

int32_t CEditCaret::GetPlaceOfKey(const CALayoutKey& key, int32_t& value, int32_t& line, int32_t wantedKind) {
    const CPlaceRecord* record = FindPlace(TextClassOf(key));
    if (record == nullptr) return 0;
    int32_t converted = record->item;
    if (!ConvertPlace(record->modeClass, record->line, wantedKind, converted)) return 0;
    value = converted;
    line = record->line;
    return 1;
}

int32_t CEditCaret::GetBodyPlace(int32_t& value, int32_t& line, int32_t wantedKind) {
    return GetPlaceOfKey(CALayoutKey{layout_kind::kBody}, value, line, wantedKind);
}

void CEditCaret::SetJumpBackRecord(std::unique_ptr<CJumpBackRecord> record) {
    if ((displayByte_ & kJumpBackSuppressed) != 0) return;
    jumpBack_ = std::move(record);
}

int32_t CEditCaret::LoadSavedPosition(std::span<const uint8_t> record) {
    savedPosition_.reset();
    plat::BigEndianReader reader(record);
    if (reader.U16() != 0) return 0;
    reader.U16();
    auto saved = std::make_unique<CTextPos>();
    saved->Page = reader.I32();
    saved->CharIndex = reader.I32();
    saved->Item = reader.I32();
    saved->Line = reader.I32();
    const uint32_t textId = reader.U32();
    // A record cut short, or a text id beyond 16 bits (no text has one), is no position. The
    // end record carries nothing the caret uses; a record that stops before it is still whole.
    if (!reader.Ok() || textId > UINT16_MAX) return 0;
    saved->TextId = static_cast<uint16_t>(textId);
    savedPosition_ = std::move(saved);
    return 1;
}

void CEditCaret::AppendPositionRecord(std::vector<uint8_t>& out) const {
    std::array<uint8_t, kSavedHeaderBytes + kSavedPositionBytes + kSavedTrailerBytes> bytes{};
    plat::BigEndianWriter writer(bytes);
    writer.Write(uint16_t{0});
    writer.Write(static_cast<uint16_t>(kSavedPositionBytes));
    for (const int32_t word : {position_.Page, position_.CharIndex, position_.Item, position_.Line,
                               static_cast<int32_t>(position_.TextId)}) {
        writer.Write(static_cast<uint32_t>(word));
    }
    writer.Write(kSavedEndTag);
    writer.Write(uint16_t{0});
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void CEditCaret::GetPositionWords(uint16_t& paragraph, uint16_t& lineOffset) {
    paragraph = static_cast<uint16_t>(std::clamp(position_.Line, 0, kMaxPositionWordParagraph));
    lineOffset = 0;
    CParaCursor& cursor = GetCursor();
    if (cursor.SeekPara(position_.Line) != position_.Line) return;
    ComputeCharGrid();
    const int32_t pitch = charGrid_.LinePitch;
    if (pitch < 1) return;
    const int32_t offset = cursor.GetParaLayoutValue(position_.Line, 0) / pitch;
    lineOffset = static_cast<uint16_t>(std::clamp(offset, 0, static_cast<int32_t>(UINT16_MAX)));
}

void CEditCaret::SetPendingPosition(uint16_t paragraph, uint16_t lineOffset) {
    auto pending = std::make_unique<CTextPos>();
    pending->TextId = CTextPos::kBodyText;
    pending->CharIndex = CTextPos::kUnknownIndex;
    pending->Item = lineOffset;
    pending->Line = paragraph;
    savedPosition_ = std::move(pending);
}

void CEditCaret::SetSavedItemScale(int32_t textAreaSize, int32_t measure) {
    savedScaleNumerator_ = textAreaSize;
    savedScaleDenominator_ = measure;
    state2_ |= caret_state2::kScaleSaved;
}

int32_t CEditCaret::RestoreSavedPosition() {
    if (savedPosition_ == nullptr) return 1;
    const std::unique_ptr<CTextPos> saved = std::move(savedPosition_);
    int64_t item = saved->Item;
    if ((state2_ & caret_state2::kScaleSaved) != 0) {
        item = savedScaleNumerator_ < 1 || savedScaleDenominator_ < 1
                   ? 0
                   : item * savedScaleNumerator_ / savedScaleDenominator_;
        state2_ &= ~caret_state2::kScaleSaved;
    }
    CEditLayoutState& state = root_.GetLayoutState();
    if (!IsSelectableText(state, saved->TextId)) {
        SetError(caret_error::kModeObjectFailed);
        return 0;
    }
    const CTextPos before = position_;
    const CALayoutKey beforeKey = layoutKey_;
    if (saved->TextId != position_.TextId) RememberPlace(saved->TextId);
    const CAAreaLayout* area = CTextAccess(state).GetAreaLayout(saved->TextId);
    const int32_t lastLine = std::max(area->GetLastLineIndex(), 0);
    position_.Line = std::clamp(saved->Line, 0, lastLine);
    // The item is kept within the line's items when the line can be sought.
    CParaCursor cursor(state);
    const bool sought = cursor.SelectText(saved->TextId) != 0 && cursor.SeekPara(position_.Line) == position_.Line;
    const int64_t lastItem = sought ? std::max(cursor.GetLastLineIndex(), 0) : 0;
    position_.Item = static_cast<int32_t>(std::clamp<int64_t>(item, 0, lastItem));
    position_.Element = 0;
    position_.ColumnHalf = 0;
    position_.LineHalf = 0;
    position_.CharIndex = CTextPos::kUnknownIndex;
    position_.Page = position_.ComputePage(state);
    SeekPositionKey();
    // The caret moves to the saved item of the saved line, which keeps the item among the line's
    // items and derives the character index. A place the caret cannot stand on (a text without
    // laid-out lines) leaves the caret where it was, with error 100.
    if (MoveTo(position_.Item, position_.Line, -1, -1, 0, 1) == 0) {
        position_ = before;
        layoutKey_ = beforeKey;
        return 0;
    }
    return 1;
}

void CEditCaret::ClearPosition() {
    position_.Clear();
}

void CEditCaret::ReleaseDocument() {
    if (modeObject_ != nullptr) {
        modeObject_->Finish();
        modeObject_.reset();
    }
    currentRange_.reset();
    jumpBack_.reset();
    savedPlace_.reset();
    savedPosition_.reset();
    placeMemory_.clear();
    cursor_.reset();
    state2_ &= ~(caret_state2::kPlacementDeferred | caret_state2::kPanesDeferred);  // nothing to place it in
}

void CEditCaret::RemakeCursor() {
    cursor_ = std::make_unique<CParaCursor>(root_.GetLayoutState());
}

void CEditCaret::Reset() {
    jumpBack_.reset();
    savedPosition_.reset();
    if (modeObject_ != nullptr) {
        modeObject_->Finish();
        modeObject_.reset();
    }
    shape_ = 2;
    defaultRangeType_ = 0;
    FillDefaultAttrs(&presentStyle_, 1);
    FillDefaultAttrs(&inputStyle_, 1);
    if (inputSource_ != nullptr) inputSource_->Reset();
    rangeMode_ = 0;
    point_ = {};
    position_.Clear();
    state2_ &= ~(caret_state2::kPlacementDeferred | caret_state2::kPanesDeferred);
    ClearCaretStatusFlags();
    SeekPositionKey();
}

}  // namespace vlk

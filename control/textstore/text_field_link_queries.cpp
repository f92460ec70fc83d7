// Reads and searches on fields that the link tables and the layout use: a field's link data,
// the frame an anchor names, the format of a parameter, fields by kind forwards and backwards,
// the next end mark, and the
// host's consent before a footnote reference or a kind-25 field is deleted.
#include <algorithm>
#include <array>

#include "control/core/shell/vireon_control.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The field data starts after 0x1C, the type, the two length units, the kind, the word and the
// two flag units.
constexpr int32_t kFieldDataOffset = 8;
constexpr uint16_t kTabFieldKind = 9;
constexpr uint16_t kNoteFieldKind = 25;
constexpr int32_t kTabFieldDataUnits = 5;
constexpr int32_t kParamFormatRecords = 4;
// The host's answer that permits a deletion, and the button set it is asked with.
constexpr int32_t kAnswerPermit = 5;
constexpr int32_t kQuestionButtons = 1;

int32_t LinkDataUnits(uint16_t kind) {
    if (kind == kTabFieldKind) return kTabFieldDataUnits;
    if ((kind >= 10 && kind <= 15) || kind == kNoteFieldKind) return 1;
    return 0;
}

bool IsKind65To66(uint16_t kind) { return kind == 65 || kind == 66; }

// Where a forward search for fields goes on after the field item at pos: behind the item, so that
// the units of its data are never read as items of their own (its parameters still follow).
int32_t PastFieldItem(CTextStore& store, int32_t pos) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    return pos + std::max(item_scan::ReadElement(cursor, pos).length, 1);
}

}  // namespace

int32_t CTextFieldAccess::GetFieldLinkData(int32_t pos, uint16_t kind, char16_t* buffer) {
    const int32_t n = LinkDataUnits(kind);
    if (n == 0 || buffer == nullptr || GetFieldKind(pos) != kind) return 0;
    // Units past the field's own data belong to its trailer: a shorter field gives nothing.
    if (GetFieldDataLength(pos) < n) return 0;
    return store_->GetChars(pos + kFieldDataOffset, n, buffer) == n ? 1 : 0;
}

int32_t CTextFieldAccess::ReadParamFormat(int32_t pos, ParamFormat& format) {
    if (!IsParamItemAt(pos)) return 0;
    CTextAttrRecord records[kParamFormatRecords];
    if (store_->GetCharAttrs(pos, kParamFormatRecords, records) != kParamFormatRecords) return 0;
    for (int32_t i = 0; i < kParamFormatRecords; ++i) format.fonts[i] = records[i].Font;
    format.styleFormatId = records[0].StyleFormatId;
    format.charSize = records[0].CharSize;
    format.charHRatio = records[0].CharHRatio;
    format.charVRatio = records[0].CharVRatio;
    return 1;
}

int32_t CTextFieldAccess::GetAnchoredFrame(int32_t pos) {
    constexpr int32_t kFrameIndexUnits = 2;
    std::array<char16_t, kFrameIndexUnits> data{};
    if (GetFieldDataLength(pos) == kFrameIndexUnits) {
        if (GetFieldData(pos, data.data(), kFrameIndexUnits) != kFrameIndexUnits) return -1;
        return static_cast<int32_t>(plat::JoinHalves(data[0], data[1]));
    }
    const int32_t param = GetFieldDataLength(pos) == 0 ? SkipFieldHeader(pos) : -1;
    if (param < 0 || !IsParamItemAt(param) || GetParamLength(param) < kParamFrameLength + kFrameIndexUnits ||
        GetChars(param + kParamItemLength, data.data(), kFrameIndexUnits) != kFrameIndexUnits) {
        return -1;
    }
    return static_cast<int32_t>(plat::JoinHalves(data[0], data[1]));
}

int32_t CTextFieldAccess::FindFieldOfKind(int32_t& pos, int32_t end, uint16_t kind) {
    if (store_ == nullptr) return 0;
    for (int32_t p = pos; NextFieldAt(p, end) != 0; p = PastFieldItem(*store_, p)) {
        if (GetFieldKind(p) == kind) {
            pos = p;
            return 1;
        }
    }
    return 0;
}

int32_t CTextFieldAccess::FindFieldOfKindBackward(int32_t& pos, uint16_t kind) {
    if (store_ == nullptr || pos > store_->GetCount() - 1) return 0;
    // Each find lies at or before p, so stepping one below it moves the walk back every round.
    for (int32_t p = pos; p >= 0 && FindItemStartBackward(p) != 0; --p) {
        if (GetFieldKind(p) == kind) {
            pos = p;
            return 1;
        }
    }
    return 0;
}

int32_t CTextFieldAccess::FindFieldOfKinds65To66(int32_t pos, int32_t end) {
    if (store_ == nullptr) return -1;
    for (int32_t p = pos; NextFieldAt(p, end) != 0; p = PastFieldItem(*store_, p)) {
        if (IsKind65To66(GetFieldKind(p))) return p;
    }
    return -1;
}

int32_t CTextFieldAccess::FindFieldOfKinds65To66Backward(int32_t pos, int32_t low) {
    for (int32_t p = pos; p >= 0 && FindItemStartBackwardTo(p, low) != 0; --p) {
        if (IsKind65To66(GetFieldKind(p))) return p;
    }
    return -1;
}

int32_t CTextFieldAccess::NextEndMark(int32_t pos) {
    if (store_ == nullptr || pos < 0) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    for (int32_t p = pos; p < cursor.TextLength() - 1;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, p);
        if (element.kind == item_scan::ElementKind::kEndMark) return p;
        if (element.kind == item_scan::ElementKind::kDamaged) return -1;
        p += element.length;
    }
    return -1;
}

int32_t CTextFieldAccess::AskDeleteFootnote(CVireonControl& control) {
    return control.FireInquireInstruction(kDeleteFootnoteQuestion, kQuestionButtons) == kAnswerPermit ? 1 : 0;
}

int32_t CTextFieldAccess::AskDeleteKind25Field(CVireonControl& control) {
    return control.FireInquireInstruction(kDeleteKind25Question, kQuestionButtons) == kAnswerPermit ? 1 : 0;
}

}  // namespace vlk

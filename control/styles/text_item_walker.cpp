#include "control/styles/text_item_walker.h"

#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Fields of this kind never show their key-0 parameter, whatever its flags say.
constexpr uint16_t kKindHidingKeyZero = 71;

}  // namespace

CTextItemWalker::CTextItemWalker(CVireonControl* control) : control_(control) {}

CTextItemWalker::~CTextItemWalker() = default;

int32_t CTextItemWalker::Attach(CTextStore* store) {
    if (store == nullptr) return 0;
    if (store != store_) {
        store_ = store;
        fieldAccess_.reset();
    }
    position_ = 0;
    Examine();
    return 1;
}

int32_t CTextItemWalker::Seek(int32_t position) {
    if (store_ == nullptr || position < 0 || position > store_->GetCount() - 1) return 0;
    position_ = position;
    Examine();
    return 1;
}

int32_t CTextItemWalker::NextItem() {
    if (store_ == nullptr) return 0;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    const int32_t last = cursor.TextLength() - 1;
    // A parameter is measured by walking its text up to its end mark. Once one cannot be
    // measured, the parameter items behind it lie on that same failed walk and are passed
    // over unmeasured, so that a run of unclosed parameters costs one walk, not one each.
    bool parameterFailed = false;
    for (int32_t pos = position_; pos < last; ++pos) {
        if (cursor.UnitAt(pos) != item_unit::kItemStart) continue;
        const bool parameter = cursor.UnitAt(pos + 1) == item_type::kParam;
        if (parameter && parameterFailed) continue;
        if (MeasureItemAt(pos).length < 0) {
            parameterFailed = parameterFailed || parameter;
            continue;
        }
        position_ = pos;
        Examine();
        return 1;
    }
    return 0;
}

int32_t CTextItemWalker::DeleteItem() {
    if (!atItem_) return 0;
    const bool removed = itemType_ == item_type::kField ? UnwrapField() : DeleteUnits(position_, itemLength_);
    Examine();
    return removed ? 1 : 0;
}

CTextItemWalker::ItemSpan CTextItemWalker::MeasureItemAt(int32_t pos) {
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    const item_scan::Element element = item_scan::ReadElement(cursor, pos);
    int32_t length = -1;
    switch (element.kind) {
    case item_scan::ElementKind::kField: {
        const int32_t end = FieldAccess().SkipFieldAndParams(pos);
        if (end > pos) length = end - pos;
        break;
    }
    case item_scan::ElementKind::kParamItem:
        // Alone, a parameter item would leave its text and end mark without a header: the
        // walker takes the whole parameter.
        length = FieldAccess().GetParamLength(pos);
        break;
    case item_scan::ElementKind::kOtherItem:
        length = element.length;
        break;
    default:
        break;
    }
    if (length <= 0) return {};
    return {cursor.UnitAt(pos + 1), length};
}

void CTextItemWalker::Examine() {
    const ItemSpan item = store_ != nullptr ? MeasureItemAt(position_) : ItemSpan{};
    atItem_ = item.length > 0;
    itemType_ = item.type;
    itemLength_ = item.length;
}

CTextFieldAccess& CTextItemWalker::FieldAccess() {
    if (fieldAccess_ == nullptr) {
        auto* document = control_ != nullptr ? dynamic_cast<ITextDocument*>(control_->GetDocumentModel()) : nullptr;
        fieldAccess_ = std::make_unique<CTextFieldAccess>(store_, document);
    }
    return *fieldAccess_;
}

bool CTextItemWalker::DeleteUnits(int32_t pos, int32_t n) { return store_->DeleteChars(pos, n) == n; }

bool CTextItemWalker::UnwrapField() {
    CTextFieldAccess& access = FieldAccess();
    int32_t pos = position_;  // moves behind each shown text
    int32_t codeEnd = pos + itemLength_;  // moves down as units go
    const uint16_t kind = access.GetFieldKind(pos);
    const int32_t headerEnd = access.SkipFieldHeader(pos);
    if (headerEnd <= pos || !DeleteUnits(pos, headerEnd - pos)) return false;
    codeEnd -= headerEnd - pos;
    // Only the parameters measured as the field's own are taken: the walk stops at the end of
    // its code, and every step removes at least a parameter's frame.
    while (pos < codeEnd && access.IsParamItemAt(pos)) {
        uint16_t value = 0;
        const int32_t paramEnd = access.SkipParamItem(pos);
        if (access.GetParamValue(pos, value, -1) == 0 || paramEnd < pos + kParamFrameLength || paramEnd > codeEnd) {
            return false;
        }
        if (kind == kKindHidingKeyZero && access.GetParamKey(pos) == 0) value &= ~CTextFieldAccess::kVisibleParam;
        if ((value & CTextFieldAccess::kVisibleParam) != 0) {
            // The header goes first, so the end mark now ends 7 units nearer.
            const int32_t textEnd = paramEnd - kParamFrameLength;
            if (!DeleteUnits(pos, kParamItemLength) || !DeleteUnits(textEnd, kEndMarkLength)) return false;
            pos = textEnd;
            codeEnd -= kParamFrameLength;
        } else {
            if (!DeleteUnits(pos, paramEnd - pos)) return false;
            codeEnd -= paramEnd - pos;
        }
    }
    return true;
}

}  // namespace vlk

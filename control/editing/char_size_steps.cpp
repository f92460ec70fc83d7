// The size and spacing steps (see char_size_steps.h) and the range command that walks them.

#include "control/editing/char_size_steps.h"

#include <algorithm>
#include <optional>

#include "control/areas/text_area_context.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// One size unit is 3.53 hundredths of a point; a step is 20 of them.
constexpr int64_t kSizeUnitNumerator = 353;
constexpr int32_t kLeastSizeUnits = 30;
constexpr int32_t kMostSizeUnits = 5000;
constexpr int32_t kRelativeSpaceStep = 51;
constexpr int32_t kMostRelativeSpace = 2048;
constexpr int32_t kMostAbsoluteSpace = 20000;

}  // namespace

int32_t StepCharSize(int32_t size, int32_t direction) {
    const int64_t tenths = static_cast<int64_t>(size) * 1000 / kSizeUnitNumerator;
    int64_t units = tenths / 10 + (tenths % 10 >= 5 ? 1 : 0);
    units += 10 * static_cast<int64_t>(direction);
    units = std::min<int64_t>(units, kMostSizeUnits);
    units = std::max<int64_t>(units, kLeastSizeUnits);
    return static_cast<int32_t>(units * kSizeUnitNumerator / 100);
}

CCharAttrValue StepCharSpace(int32_t kind, const SpacingPair& current, int32_t width) {
    const bool up = kind == char_step::kSpaceUp;
    if (current.Absolute == 0) {
        const int64_t value = static_cast<int64_t>(current.Value) + (up ? kRelativeSpaceStep : -kRelativeSpaceStep);
        return {0, static_cast<int32_t>(std::clamp<int64_t>(value, -kMostRelativeSpace, kMostRelativeSpace))};
    }
    const int64_t w = std::max(width, 0);
    const int64_t value = static_cast<int64_t>(current.Value) + (up ? w * 5 / 100 : -(w * 5 / 105));
    return {1, static_cast<int32_t>(std::clamp<int64_t>(value, -kMostAbsoluteSpace, kMostAbsoluteSpace))};
}

namespace {

// The laid-out width of the character at index: its item's width shared among the item's
// elements; the paragraph's character width when the line has no such item.
int32_t LaidOutCharWidth(CParaCursor& cursor, const CTextAreaContext& context, int32_t index) {
    if (cursor.SeekCharIndex(index) >= 0) {
        const int32_t item = cursor.FindLine(index, false, true);
        if (item >= 0) {
            const int32_t width = cursor.GetRowWord0(item);
            if (width > 0) return width / std::max(cursor.GetLineItemCount(item), 1);
        }
    }
    return context.GetCharWidth();
}

// The text-area context at one character after another, made again only when the walk leaves
// the line it was made on.
class CharContextWalk {
public:
    explicit CharContextWalk(CParaCursor& cursor) : cursor_(cursor) {}

    CTextAreaContext* At(int32_t index) {
        if (context_ == nullptr || index < lineStart_ || index >= lineEnd_) {
            context_ = char_attr_record::ContextAt(cursor_, index);
            if (context_ == nullptr) return nullptr;
            lineStart_ = cursor_.GetParaStart();
            lineEnd_ = lineStart_ + cursor_.GetParaLength();
            return context_.get();
        }
        static_cast<void>(context_->SelectPosition(index));
        return context_.get();
    }

private:
    CParaCursor& cursor_;
    AreaContextPtr context_;
    int32_t lineStart_ = 0;
    int32_t lineEnd_ = 0;
};

// Field kinds whose text is made from the field: its size and spacing live in the first record
// of the field's parameter item.
constexpr uint16_t kFirstGeneratedTextField = 10;
constexpr uint16_t kLastGeneratedTextField = 15;

// Steps the record that carries the size and spacing of the generated text of each field of
// kinds 10-15 starting in the span (fields nested in parameters are passed over with them).
void StepGeneratedFieldTexts(CParaCursor& cursor, const char_attr_span::Span& span, int32_t kind) {
    CTextAccessor* text = cursor.GetTextAccessor();
    CTextFieldAccess* fields = text != nullptr ? text->GetFieldAccess() : nullptr;
    if (fields == nullptr) return;
    for (int32_t pos = span.first; pos < span.end && fields->NextFieldAt(pos, span.end - 1) != 0;) {
        const int32_t after = fields->SkipFieldAndParams(pos);
        if (after <= pos) return;  // a field that cannot be measured ends the pass
        const uint16_t fieldKind = fields->GetFieldKind(pos);
        const int32_t param = fields->AfterFieldHeader(pos);
        CTextAttrRecord record;
        if (fieldKind >= kFirstGeneratedTextField && fieldKind <= kLastGeneratedTextField && param > pos &&
            fields->IsParamItemAt(param) && text->GetCharAttr(param, record)) {
            AreaContextPtr context = char_attr_record::ContextAt(cursor, pos);
            if (context != nullptr) {
                if (kind == char_step::kSizeUp || kind == char_step::kSizeDown) {
                    const int32_t size = record.CharSize != 0 ? record.CharSize : context->GetRunCharSize();
                    const int32_t stepped = StepCharSize(size, kind == char_step::kSizeUp ? 2 : -2);
                    char_attr_record::SetOwn(record, ECharAttrCommand::kCharSize, {0, stepped});
                } else {
                    const std::optional<CCharAttrValue> own =
                        char_attr_record::OwnValue(record, ECharAttrCommand::kCharSpace);
                    const SpacingPair current =
                        own ? SpacingPair{own->unit, own->value} : context->GetCharSpaceAt();
                    char_attr_record::SetOwn(record, ECharAttrCommand::kCharSpace,
                                             StepCharSpace(kind, current, context->GetCharWidth()));
                }
                if (cursor.SeekCharIndex(param) >= 0) static_cast<void>(cursor.SetCharAttrs(param, 1, &record, false));
            }
        }
        pos = after;
    }
}

}  // namespace

int32_t CStyleParaCursor::StepKindOf(int32_t code) {
    switch (code) {
        case range_command::kCharSizeUp: return char_step::kSizeUp;
        case range_command::kCharSizeDown: return char_step::kSizeDown;
        case range_command::kCharSpaceUp: return char_step::kSpaceUp;
        case range_command::kCharSpaceDown: return char_step::kSpaceDown;
        default: return -1;
    }
}

int CStyleParaCursor::StepRangeCharAttr(const CRangeUnit& range, int32_t code) {
    using namespace char_attr_span;
    const int32_t kind = StepKindOf(code);
    Span span;
    if (kind < 0 || !SelectRangeSpan(*this, range, span)) return 0;
    const bool sizes = kind == char_step::kSizeUp || kind == char_step::kSizeDown;
    // The piece's last character keeps its spacing.
    const int32_t lastChar = sizes ? -1 : LastCharBefore(*this, span, span.end);
    StepGeneratedFieldTexts(*this, span, kind);
    // A character's own value is the one it shows; the context resolves the others.
    CharContextWalk contexts(*this);
    const int changed = ChangeSpan(*this, span, [&](CTextAttrRecord& record, char16_t unit, int32_t index) {
        if (unit == u'\t' || (!sizes && index == lastChar)) return;
        if (sizes) {
            int32_t size = record.CharSize;
            if (!char_attr_record::OwnValue(record, ECharAttrCommand::kCharSize)) {
                CTextAreaContext* context = contexts.At(index);
                if (context == nullptr) return;
                size = context->GetRunCharSize();
            }
            const int32_t stepped = StepCharSize(size, kind == char_step::kSizeUp ? 2 : -2);
            char_attr_record::SetOwn(record, ECharAttrCommand::kCharSize, {0, stepped});
            return;
        }
        const std::optional<CCharAttrValue> own = char_attr_record::OwnValue(record, ECharAttrCommand::kCharSpace);
        if (own && own->unit == 0) {
            char_attr_record::SetOwn(record, ECharAttrCommand::kCharSpace, StepCharSpace(kind, {0, own->value}, 0));
            return;
        }
        CTextAreaContext* context = contexts.At(index);
        if (context == nullptr) return;
        const SpacingPair current = own ? SpacingPair{own->unit, own->value} : context->GetCharSpaceAt();
        const CCharAttrValue space = StepCharSpace(kind, current, LaidOutCharWidth(*this, *context, index));
        char_attr_record::SetOwn(record, ECharAttrCommand::kCharSpace, space);
    });
    // Without a character changed the fields' lines are laid out here.
    if (changed == 0) static_cast<void>(RefreshSpan(*this, span));
    return 1;
}

}  // namespace vlk

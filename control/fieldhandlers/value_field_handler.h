#pragma once
// The base of the handlers of the fields that show a value from the clock or the document
// (date, time and document-information fields): a field put in at a position, the typed field
// a position stands for rewritten as one of the handler's kind, and a field's result replaced
// in place.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/fieldhandlers/typed_field_handler.h"

namespace vlk {

class CTextAttrRecord;
class CTextFieldAccess;
class IFieldValueSource;
struct CTypedFieldSettings;

class CValueFieldHandler : public CTypedFieldHandler {
public:
    // Refusal of a position inside a field's result other than its first unit.
    static constexpr int32_t kInsideField = 0x010111C6;

    // At the position (copied); values from the source (borrowed, may be null: zero values
    // and no document information).
    CValueFieldHandler(CEditPublic& edit, const CTextPos& position, uint16_t kind, IFieldValueSource* source);

    // May the handler's field go at its position: 0, else the refusal code. Inside a field
    // only its result's first unit may take one.
    [[nodiscard]] int32_t CheckApplyAt();
    // The refusal of the last Insert; 0 when it was not refused.
    int32_t GetRefusal() const { return refusal_; }

    // Replaces the result text of the field at start through the accessor: the new units take
    // the attribute record of the old first unit (the blank record for an empty result). True
    // when the result holds the text (also when it held it already).
    [[nodiscard]] static bool ReplaceResult(CTextFieldAccess& fields, int32_t start, std::u16string_view text);

protected:
    // A field of the handler's kind as it goes into the text.
    struct FieldParts {
        std::vector<char16_t> data;
        uint32_t attributes = 0;
        uint16_t align = 0;  // the alignment bits of the result (bit 0 added on writing)
        std::u16string result;
        bool named = false;  // whether a display-name parameter (key 2) goes with it
        std::u16string name;
        std::u16string code;  // the field code text (key 1)
    };

    // Puts the field in at the position with the caret's input attributes; 1, else 0 with
    // nothing changed (the refusal of CheckApplyAt in GetRefusal).
    [[nodiscard]] int32_t InsertParts(const FieldParts& parts);
    // The range forms, over the units [position, end) of the position's text.
    // The units become a field with the parts: plain characters only (a break or an in-text
    // item among them refuses the span), the field's width the pitches they took on the
    // character grid, its attributes the over-a-range form (bit 4 cleared); the caret goes to
    // the field, and a range that covered the units covers the field. 1, else 0 with nothing changed (a refusal in GetRefusal).
    [[nodiscard]] int32_t ReplaceSpanByParts(const FieldParts& parts, int32_t end);
    // Every typed field that starts in [position, end) and is not protected from changes over
    // a range (attribute bit 24) rewritten as one of the handler's kind with the parts that
    // `make` gives for it (false: the field is left as it is). 1 when any changed.
    using PartsMaker = std::function<bool(CTextFieldAccess& fields, int32_t start, FieldParts& parts)>;
    [[nodiscard]] int32_t RewriteFieldsInSpan(int32_t end, const PartsMaker& make);
    // The typed field (kinds 49-54) the position stands for, the cursor attached; -1 when
    // there is none. The field the caller names by its position is changed whether or not it
    // is protected from changes over a range (attribute bit 24, which every field made at a
    // position carries).
    int32_t TypedFieldAtTarget();
    // The field of the handler's kind the position stands for; -1 when there is none.
    int32_t FieldOfKindAtTarget();
    // The field the position stands for, the cursor attached; -1 when there is none.
    int32_t FieldAtTarget();
    // Rewrites the typed field at start (of the cursor's text) as one of the handler's kind
    // with the parts; its width stays. 1, else 0.
    [[nodiscard]] int32_t RewriteField(int32_t start, const FieldParts& parts);
    // Where the caret stood against the field at start before a change of the field: the
    // caret keeps its place behind the field, or in front of it; one inside goes behind it.
    struct CaretMark {
        bool sameText = false;
        int32_t caretAt = -1;
        int32_t fieldEnd = -1;  // the end of the whole field before the change
    };
    CaretMark MarkCaret(CTextFieldAccess& fields, int32_t start);
    void RestoreCaret(CTextFieldAccess& fields, int32_t start, const CaretMark& mark);
    // The stored state of the field of the handler's kind the position stands for.
    struct StoredField {
        int32_t start = -1;
        uint32_t attributes = 0;
        uint16_t align = 0;  // the result's parameter value
        std::vector<char16_t> data;
    };
    // That field's start, attribute value and data units, its placement and code read into the
    // shared members of `settings`; false when there is none or it cannot be read.
    [[nodiscard]] bool ReadStoredField(CTypedFieldSettings& settings, StoredField& field);
    // The kind of the field at start and its data units; false when they cannot be read.
    [[nodiscard]] static bool ReadData(CTextFieldAccess& fields, int32_t start, std::vector<char16_t>& data);
    // The placement (Assignment and Position, from the result's parameter value) and the code
    // text (key 1) of the field at start; answers the result's parameter value (the visible bit
    // when the field has none).
    static uint16_t ReadPlacement(CTextFieldAccess& fields, int32_t start, int16_t& assignment, int16_t& position,
                                  std::u16string& keyWord);
    // The result's parameter value with the placement bits of Assignment and Position, its
    // other bits kept.
    static uint16_t PlacedAlign(uint16_t align, int32_t assignment, int32_t position);
    // Writes new settings into the field at start (of the cursor's text), which keeps its kind
    // and width: its attribute value, its data, its code text and its result's parameter value,
    // and its result text when one is given (else the result stays as it is). The paragraph is
    // laid out again from the field and redrawn; the caret keeps its place against the field.
    // 1, else 0.
    [[nodiscard]] int32_t WriteSettings(int32_t start, uint32_t attributes, std::span<const char16_t> data,
                                        std::u16string_view code, uint16_t align, const std::u16string* result);

    IFieldValueSource* source_;
    int32_t refusal_ = 0;

private:
    // The field put in at `at` with the attributes and width word: the units it took, 0 when
    // it could not go (the text as it was).
    int32_t PutField(int32_t at, const FieldParts& parts, uint32_t attributes, uint16_t width,
                     const std::vector<CTextAttrRecord>& records);

    CTextPos target_;
};

}  // namespace vlk

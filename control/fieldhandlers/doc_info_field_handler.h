#pragma once
// The handler of document-information fields (kind 54): a field that shows one item of the
// document's information (doc_info_values.h) by its display name.

#include <cstdint>
#include <string_view>

#include "control/fieldhandlers/value_field_data.h"
#include "control/fieldhandlers/value_field_handler.h"

namespace vlk {

class CTextFieldAccess;

class CDocInfoFieldHandler final : public CValueFieldHandler {
public:
    CDocInfoFieldHandler(CEditPublic& edit, const CTextPos& position, IFieldValueSource* source)
        : CValueFieldHandler(edit, position, value_field::kDocInfoKind, source) {}

    // A field of the item at the position, showing its current value. 1, else 0 with nothing
    // changed: a refusal in GetRefusal, or a display name that is not an item.
    [[nodiscard]] int32_t Insert(const CDocInfoFieldSettings& settings);
    // The typed field the position stands for becomes a document-information field of the
    // settings' item; a name that is no item shows " ". 1 when a field changed.
    [[nodiscard]] int32_t Change(const CDocInfoFieldSettings& settings);
    // The settings of the document-information field the position stands for: 1, else 0.
    [[nodiscard]] int32_t GetInfo(CDocInfoFieldSettings& out);
    // Mask bits of SetInfo.
    static constexpr uint32_t kInfoAssignment = typed_info::kAssignment;
    static constexpr uint32_t kInfoPosition = typed_info::kPosition;
    static constexpr uint32_t kInfoKeyWord = typed_info::kKeyWord;
    static constexpr uint32_t kInfoIDName = 0x20;
    // Writes the members the mask selects into the document-information field the position
    // stands for; it then shows the current value of its item (" " for a name that is no item).
    // 1 when anything changed, else 0.
    [[nodiscard]] int32_t SetInfo(const CDocInfoFieldSettings& settings, uint32_t mask);
    // The range forms over [position, end): the units become a field of the item (a name that
    // is no item sets nothing), or every unprotected typed field there becomes one as Change
    // makes it. 1 when anything changed.
    [[nodiscard]] int32_t SetOverSpan(const CDocInfoFieldSettings& settings, int32_t end);
    [[nodiscard]] int32_t ChangeInSpan(const CDocInfoFieldSettings& settings, int32_t end);

    // The text typed into the document-information field the position stands for becomes the
    // value of its item, when the item may be written back (subject, keywords, current editor)
    // and the document takes the text; the field then shows it. 1, else 0 with nothing changed.
    [[nodiscard]] int32_t SetValueFromText(std::u16string_view text);

    // Shows the current value of the item of the field at start (keeping the result's
    // attributes). False when its display name is no item (the result stays).
    [[nodiscard]] static bool RefreshValue(CTextFieldAccess& fields, int32_t start, IFieldValueSource* source);

private:
    // The parts of a field of the item; false when the name is no item (the parts then show
    // kNoValueText as a computed result).
    bool PartsOf(const CDocInfoFieldSettings& settings, FieldParts& parts) const;
};

}  // namespace vlk

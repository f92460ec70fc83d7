#pragma once
// What the field access asks of the tables that own the links of fields (numbering, page
// references, footnotes, the page index, notes, named ranges, page numbers). The document model
// implements it above the text store and hands it out through ITextDocument; a document without
// it holds no links, so every link release succeeds and no result is recomputed.

#include <cstdint>

namespace vlk {

class CTextFieldAccess;
struct CTextAttrRecord;

// What a result update reads and writes: the page index the field stands on (in; negative when
// not known, and the field's table then keeps the page it holds), whether the result was
// rewritten and the change of the text length (out).
struct FieldResultReport {
    uint16_t updated = 0;
    int32_t change = 0;
    int32_t page = 0;
};

// Where a table writes a new result text: at most `capacity` units and one record per unit; it
// comes in holding the old text (`oldLength` units) and its records.
struct FieldResultBuffer {
    char16_t* text = nullptr;
    CTextAttrRecord* records = nullptr;
    int32_t capacity = 0;
    int32_t oldLength = 0;
};

class IFieldLinkTables {
public:
    // The field at pos (of the kind, its data given) is about to go: false when its table keeps
    // it, and the field must then stay.
    [[nodiscard]] virtual bool ReleaseLink(CTextFieldAccess& fields, int32_t pos, uint16_t kind, const char16_t* data,
                                           int32_t dataLength) = 0;
    // Writes the new result text of the field at pos (link id from its data, first parameter at
    // paramPos) into the buffer: its length, 0 when nothing is to change, or a negative code of
    // the table.
    [[nodiscard]] virtual int32_t ComputeResult(CTextFieldAccess& fields, int32_t pos, uint16_t kind, uint32_t linkId,
                                                int32_t paramPos, int32_t page, FieldResultBuffer& buffer) = 0;

    // The numbering (kind 10) or footnote (kind 14) field at pos has moved: its link leaves its
    // chain and joins it again at the field's place, in the area of the accessor with the area
    // word. False ends the walk of RelinkFieldsInRange. A document without the table of the
    // kind passes the field.
    [[nodiscard]] virtual bool RelinkField(CTextFieldAccess& /*fields*/, int32_t /*pos*/, uint16_t /*kind*/,
                                           int32_t /*areaWord*/) {
        return true;
    }

protected:
    ~IFieldLinkTables() = default;
};

}  // namespace vlk

#pragma once
// Converts a text store loaded from a version-5 file into the form the document keeps in
// memory, in place: attribute blocks take key 80 for ranked styles and key 143 with line
// records for key 144, the characters of underline and strike-through fields take the field's
// colours and line kinds in their records, the last character of a run whose setting at mask
// bits 22-23 or 20-21 is on takes the value 3, hyperlinks take their short form (link type 10
// through the link-code library; a hyperlink that cannot be converted becomes plain text).

#include <cstdint>

#include "control/records/v5_text_pass.h"

namespace vlk {

class CV5TextLoadPass final : public CV5TextPass {
public:
    // The document answers the style names; without one a text with a style key fails.
    explicit CV5TextLoadPass(IV5TextDocument* document) : CV5TextPass(document) {}

    // Converts the whole store: 1, or -32 for a null store or any failure (the store is then
    // left partly converted).
    [[nodiscard]] int32_t Run(CTextStore* store);

private:
    bool ConvertCharRecord(CTextAttrRecord& record) override;
    [[nodiscard]] bool ConvertAttrBlock(int32_t length) override;
    [[nodiscard]] bool ConvertField(int32_t length) override;
    // The version-5 hyperlink at the position replaced by its short form; false when it cannot
    // be converted (the store is unchanged then).
    [[nodiscard]] bool ConvertHyperlinkToV6(int32_t length);
    // The field record of a kind-65 or kind-66 item read whole, over the record of the field
    // that encloses it.
    void BuildFieldRecord(const V5ItemImage& item, uint16_t kind);

    CTextAttrRecord fieldRecord_ = CTextAttrRecord::Blank();
};

}  // namespace vlk

#pragma once
// Converts a copy of a text into its version-5 form before it is saved as version 5, so that the
// document itself stays untouched: Run copies the source store into a temporary store (with the
// text's marks and ruled-line objects) and converts the copy; End takes the copy's ruled-line
// objects out of the document's list and empties the copy after a successful save.

#include <cstdint>

#include "control/records/v5_text_pass.h"

namespace vlk {

class CV5TextSavePass final : public CV5TextPass {
public:
    // Mode 0 for the body, footnote and layout-box texts; mode 2 for headers and footers (their
    // marks are not carried to the copy).
    static constexpr int32_t kModeTexts = 0;
    static constexpr int32_t kModeHeaders = 2;

    CV5TextSavePass(IV5TextDocument* document, int32_t mode) : CV5TextPass(document), mode_(mode) {}

    // Copies source (identifier sourceId) into the empty temporary store (temporaryId) and
    // converts the copy: 1, or -32 on failure (the caller still deletes the temporary store).
    [[nodiscard]] int32_t Run(CTextStore* source, CTextStore* temporary, uint16_t sourceId, uint16_t temporaryId);
    // After a successful save: the ruled-line objects of the temporary text leave the document's
    // list, and the temporary store is emptied. Returns 1.
    int32_t End(CTextStore* temporary, uint16_t temporaryId);

private:
    // Every mark of the source becomes a copy mark of the temporary text (generated names lose
    // their copy suffix); the document's marks stay where they are.
    [[nodiscard]] bool CopyMarks(uint16_t sourceId, uint16_t temporaryId);
    [[nodiscard]] bool CopyText(CTextStore& source, CTextStore& temporary);

    bool ConvertCharRecord(CTextAttrRecord& record) override;
    [[nodiscard]] bool ConvertAttrBlock(int32_t length) override;
    [[nodiscard]] bool ConvertField(int32_t length) override;
    // The short hyperlink at the position replaced by its 64-unit version-5 form; false when it
    // cannot be converted (the store is unchanged then).
    [[nodiscard]] bool ConvertHyperlinkToV5(int32_t length);
    // The kind-65 or kind-66 field at the position replaced by its 86-unit version-5 form, whose
    // values come from the first character of its text.
    [[nodiscard]] bool BuildV5OverlayField(int32_t length, uint16_t kind);

    int32_t mode_;
    uint16_t textId_ = 0;
};

}  // namespace vlk

#pragma once
// The version-5 passes as the loaders and savers of the texts use them. A loaded text is
// converted in place; a text to be saved as version 5 is copied into a temporary store, which
// is converted and saved in place of the text and deleted afterwards whatever happened. Neither
// enters the undo journal: loading and saving are not edits.

#include <cstdint>

namespace vlk {

class CDocTextStores;
class CTextStore;
class IV5TextDocument;

// Converts a text loaded from a version-5 file: 1, or -32 (the load then fails).
[[nodiscard]] int32_t ConvertLoadedV5Text(CTextStore& store, IV5TextDocument* document);

class CV5TextCopy {
public:
    // mode: CV5TextSavePass::kModeTexts or kModeHeaders.
    CV5TextCopy(CDocTextStores& stores, IV5TextDocument* document, int32_t mode)
        : stores_(stores), document_(document), mode_(mode) {}
    // Deletes the temporary store.
    ~CV5TextCopy();
    CV5TextCopy(const CV5TextCopy&) = delete;
    CV5TextCopy& operator=(const CV5TextCopy&) = delete;

    // Makes the converted copy of source (identifier sourceId): the copy, or null on failure.
    [[nodiscard]] CTextStore* Make(CTextStore& source, uint16_t sourceId);
    // After the copy was saved: its ruled-line objects leave the document and it is emptied.
    void EndAfterSave();

private:
    CDocTextStores& stores_;
    IV5TextDocument* document_;
    int32_t mode_;
    CTextStore* copy_ = nullptr;
    uint16_t copyId_ = 0;
};

}  // namespace vlk

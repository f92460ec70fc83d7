#pragma once
// The control's edit root object. So far it keeps the caret, a position in the body text that
// starts at the body's start, and an empty selection at the caret, and inserts transferred data
// at the caret.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

class CDocTextStores;

class CEditPublic {
public:
    // The kinds of data that InsertTransferData takes.
    static constexpr int32_t kTransferText = 3;
    static constexpr int32_t kTransferLinkText1 = 4;
    static constexpr int32_t kTransferLinkText2 = 5;

    // The data of an insertion and the reader's internal result (1 success, else an engine code).
    struct TransferRecord {
        plat::IStream* data = nullptr;
        int32_t result = 0;
    };

    explicit CEditPublic(CDocTextStores* textStores) : textStores_(textStores) {}

    CDocTextStores* GetTextStores() const { return textStores_; }
    // The caret's position in the body text.
    int32_t GetCaretPosition() const { return caret_; }
    // Places the caret; a position past the body's text is placed at its end.
    void SetCaretPosition(int32_t position);
    // The selected range of the body: [start, end), empty at the caret.
    int32_t GetSelectionStart() const { return caret_; }
    int32_t GetSelectionEnd() const { return caret_; }

    // Inserts the data at the caret as text (kind 3, UTF-16 by its byte-order mark, else code
    // page 932) or as link text (kinds 4 and 5); the caret follows the inserted text. Nonzero on
    // success; else 0 with the reader's result in the record: -2 bad data, -7 no memory, -32 no
    // body text or another kind.
    [[nodiscard]] int32_t InsertTransferData(int32_t kind, TransferRecord& record);

private:
    CDocTextStores* textStores_;
    int32_t caret_ = 0;
};

}  // namespace vlk

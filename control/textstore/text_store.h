#pragma once
// The text of one area of the document (the body, the footnote text, a header or footer, a
// layout box's text, or a temporary text), addressed by a 16-bit identifier: 0 the body, 1 the
// footnote text, 2-0x7FFF the other texts of the document, bit 15 set for temporary texts.

#include <cstdint>

#include "control/shell/vireon_control.h"

namespace vlk {

class CTextStore {
public:
    // Bits of the store flags.
    static constexpr uint16_t kHugeStorage = 0x0001;
    static constexpr uint16_t kModified = 0x0010;
    static constexpr uint16_t kDocumentBound = 0x0100;  // changes are journaled

    CTextStore(CVireonControl* document, uint16_t id, bool documentBound)
        : document_(document), id_(id), storeFlags_(documentBound ? kDocumentBound : 0) {}
    CTextStore(const CTextStore&) = delete;
    CTextStore& operator=(const CTextStore&) = delete;

    CVireonControl* GetDocument() const { return document_; }
    uint16_t GetId() const { return id_; }
    uint16_t GetStoreFlags() const { return storeFlags_; }

private:
    CVireonControl* document_;
    uint16_t id_;
    uint16_t storeFlags_;
};

}  // namespace vlk

#pragma once
// The text store table of one document: maps store identifiers to the document's text stores
// and owns them. Identifier 0 is the body, 1 the footnote text (reserved from the start and
// made on first request); the other texts take the smallest free identifiers. Temporary
// stores carry bit 15 and are kept in a map of their own.

#include <cstdint>

#include "control/shell/vireon_control.h"
#include "control/textstore/id_map.h"
#include "control/textstore/text_store.h"

namespace vlk {

class CDocTextStores {
public:
    static constexpr uint16_t kBodyStoreId = 0;
    static constexpr uint16_t kFootnoteStoreId = 1;
    static constexpr uint16_t kTempStoreBit = 0x8000;
    static constexpr int32_t kTempStoreKind = 7;

    explicit CDocTextStores(CVireonControl* document) : document_(document) {}
    ~CDocTextStores() { DeleteAllStores(); }
    CDocTextStores(const CDocTextStores&) = delete;
    CDocTextStores& operator=(const CDocTextStores&) = delete;

    // Makes the body store and reserves the footnote identifier; raises the class library's
    // memory exception when that fails.
    void CreateBodyStore();
    // Kind 7 makes a temporary store; every other kind a document store under the smallest
    // free identifier. False when no identifier is free or memory runs out.
    bool CreateStore(int32_t kind, uint16_t& id, CTextStore*& store);
    // Finds a store; the footnote text is made when it is asked for the first time.
    bool GetStore(uint16_t id, CTextStore*& store);
    // The same without making the footnote text.
    bool FindStore(uint16_t id, CTextStore*& store) const;
    void DeleteAllStores();

private:
    static constexpr uint32_t kMaxDocumentStores = 0x8000;
    static constexpr uint32_t kMaxTempStores = 0x7FFF;

    CVireonControl* document_;
    CIdMap<CTextStore> stores_;
    CIdMap<CTextStore> tempStores_;  // keyed by the identifier without bit 15
};

}  // namespace vlk

#pragma once
// A temporary text of a document (store kind 7), made for one transfer and deleted with it.

#include <cstdint>

#include "control/textstore/doc_text_stores.h"

namespace vlk {

class CTemporaryText {
public:
    explicit CTemporaryText(CDocTextStores& stores) : stores_(stores) {
        if (!stores_.CreateStore(CDocTextStores::kTempStoreKind, id_, store_)) store_ = nullptr;
    }
    ~CTemporaryText() {
        if (store_ != nullptr) static_cast<void>(stores_.DeleteStore(id_));  // made above, so present
    }
    CTemporaryText(const CTemporaryText&) = delete;
    CTemporaryText& operator=(const CTemporaryText&) = delete;

    // Null when the store could not be made.
    CTextStore* Store() const { return store_; }
    uint16_t Id() const { return id_; }

private:
    CDocTextStores& stores_;
    uint16_t id_ = CDocTextStores::kNoStoreId;
    CTextStore* store_ = nullptr;
};

}  // namespace vlk

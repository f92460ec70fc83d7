#include "control/frames/layout_box_doc_frame.h"

#include "control/frames/box_frame_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

CLayoutBoxDocFrame::CLayoutBoxDocFrame(int32_t textStoreId) : textStoreId_(textStoreId) {
    ResetFrameTextFormat(boxRecord_);
}

CLayoutBoxDocFrame::~CLayoutBoxDocFrame() {
    if (CDocFrameTable* table = CountingTable()) table->CountBoxFrame(kLayoutBox, -1);
}

void CLayoutBoxDocFrame::CountIn(CDocFrameTable& table, int32_t delta) { table.CountBoxFrame(kLayoutBox, delta); }

int32_t CLayoutBoxDocFrame::GetTextStoreId() const { return textStoreId_; }

void CLayoutBoxDocFrame::SetTextStoreId(int32_t id) {
    if (id == textStoreId_) return;
    textStoreId_ = id;
}

int32_t CLayoutBoxDocFrame::CreateTextStore() {
    CDocTextStores* stores = TextStoresOf(CountingTable());
    uint16_t id = 0;
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->CreateStore(kTextStoreKind, id, store)) return 0;
    textStoreId_ = id;
    return 1;
}

int32_t CLayoutBoxDocFrame::DeleteTextStore() {
    if (textStoreId_ == -1) return 1;
    CDocTextStores* stores = TextStoresOf(CountingTable());
    if (stores == nullptr || !stores->DeleteStore(static_cast<uint16_t>(textStoreId_))) return 0;
    textStoreId_ = -1;
    return 1;
}

}  // namespace vlk

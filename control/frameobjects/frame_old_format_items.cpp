// The frame controller's items for objects of the older document format (see
// frame_controller.h): a new item of the client document, filled from the object's storage.

#include <memory>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

// The status LoadFromOldFormat gives an object that the document leaves out.
constexpr int16_t kLeftOut = -149;

}  // namespace

int32_t CFrameController::CreateItemFromOldFormat(plat::IStorage* storage, std::span<const uint8_t> objectRecord,
                                                  std::span<const uint8_t> placementRecord, CVadFrameInfo*& out) {
    out = nullptr;
    CVireClientDoc* document = frames_.GetClientDocument();
    if (document == nullptr) return engine_result::kOldObjectFailed;
    std::unique_ptr<CVadFrameInfo> made(new (std::nothrow) CVadFrameInfo(-1));
    CVadFrameInfo* item = made.get();
    if (item == nullptr || !document->AddItem(std::move(made))) return engine_result::kOldObjectFailed;
    int16_t status = 1;
    if (item->LoadFromOldFormat(storage, objectRecord, placementRecord, &status) == 1) {
        out = item;
        return 1;
    }
    document->DeleteItem(item);
    return status == kLeftOut ? 1 : engine_result::kOldObjectFailed;
}

}  // namespace vlk

#pragma once
// An embedded-object frame anchored at the start of a control's body, showing a new object of
// the stand-in picture server (registered by the caller) at a given extent, for tests of what the
// view draws of embedded objects.

#include <array>
#include <memory>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/objects/stand_in_servers.h"

namespace test_support {

// The stand-in picture's panel colour (its first colour; a white middle quarter inside).
inline constexpr uint32_t kPicturePanelRgb = 0x3C78D2;

// The frame's index, or -1 on a refusal; the item is created through the client-item API and its
// storage committed.
inline int32_t AddEmbeddedPicture(vlk::CVireonControl& control, plat::gfx::Size extent) {
    constexpr uint16_t kFrameAnchorKind = 48;
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    vlk::CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
    vlk::CTextStore* body = model != nullptr ? model->FindTextStore(vlk::AreaDescriptor{vlk::AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    vlk::CVireClientDoc* items = frames != nullptr ? frames->GetClientDocument() : nullptr;
    if (body == nullptr || items == nullptr) return -1;
    auto owned = std::make_unique<vlk::CEmbedDocFrame>();
    vlk::CEmbedDocFrame* frame = owned.get();
    const int32_t index = frames->RegisterFrame(std::move(owned));
    if (index < 0) return -1;
    frames->SetType(index, 1);
    frames->SetSize(index, extent.width, extent.height);
    auto created = std::make_unique<vlk::CVadFrameInfo>(index);
    vlk::CVadFrameInfo* item = created.get();
    if (!items->AddItem(std::move(created)) ||
        item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false) != plat::S_OK) {
        return -1;
    }
    item->CommitItemStorage();
    item->SetExtents(extent, {});
    frame->SetOleItem(item);
    vlk::CTextFieldAccess fields(body, model);
    const std::array<char16_t, 2> number{static_cast<char16_t>(index), 0};
    return fields.InsertField(0, kFrameAnchorKind, vlk::CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                              number.data(), nullptr, nullptr) > 0
               ? index
               : -1;
}

}  // namespace test_support

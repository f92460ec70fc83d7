// CHtmlExportSiteProvider's section of pictures and controls (html_export_site_provider.h): the
// embedded objects' frames, their items loaded, and the items' presentations drawn.

#include <memory>
#include <vector>

#include "control/document/document_model.h"
#include "control/document/html_export_site_provider.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/link_records.h"
#include "platform/com/class_registry.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/picture.h"

namespace vlk {
namespace {

// The kind a drawn presentation is recorded as.
constexpr int32_t kExportPresentationKind = 1;

// The frame's item with its object loaded; null when it has none or it cannot be loaded.
CVadFrameInfo* ExportLoadedItem(CDocumentModel& model, int32_t frame) {
    // Both lookups can give null, so they are tested before the frame's kind is asked. A frame of
    // another kind is turned away before the controller is asked for its item.
    CFrameController* controller = model.GetFrameController();
    CDocFrameTable* frames = model.GetFrameTable();
    if (controller == nullptr || frames == nullptr || frames->GetFrameKind(frame) != CDocFrame::kEmbeddedObject) {
        return nullptr;
    }
    CVadFrameInfo* item = controller->GetFrameOleItem(frame);
    // The object is loaded on demand here. The public methods below call GetObject and Draw only
    // on an item that came through this function, so they can count on a successful load.
    if (item == nullptr || !item->LoadOleObject()) return nullptr;
    return item;
}

// The registry's name for the item's class comes first. The item's own GetProgId is the fallback
// both when the class id cannot be read and when the registry gives an empty name.
std::u16string ExportItemProgId(const CVadFrameInfo& item) {
    plat::CLSID clsid{};
    if (item.GetItemClassId(clsid)) {
        std::u16string progId = plat::TheClassRegistry().ProgIdFromClsid(clsid);
        if (!progId.empty()) return progId;
    }
    return item.GetProgId();
}

}  // namespace

// Gives slot numbers in ascending order. Items are looked up but not loaded, so a frame listed
// here can still make ReadObjectFrame return false when its object does not load.
std::vector<int32_t> CHtmlExportSiteProvider::ObjectFrames() {
    std::vector<int32_t> result;
    CFrameController* controller = model_.GetFrameController();
    CDocFrameTable* frames = model_.GetFrameTable();
    if (controller == nullptr || frames == nullptr) return result;
    for (int32_t frame = 0; frame < frames->GetSlotCount(); ++frame) {
        if (frames->GetFrameKind(frame) == CDocFrame::kEmbeddedObject && controller->GetFrameOleItem(frame) != nullptr) {
            result.push_back(frame);
        }
    }
    return result;
}

// The load comes first: when it fails, out is left untouched.
bool CHtmlExportSiteProvider::ReadObjectFrame(int32_t frame, HtmlObjectFrame& out) {
    CVadFrameInfo* item = ExportLoadedItem(model_, frame);
    if (item == nullptr) return false;
    // Dereferenced without a test because ExportLoadedItem gives an item only after it has found
    // the frame table.
    const CDocFrameTable& frames = *model_.GetFrameTable();
    out.progId = ExportItemProgId(*item);
    out.type = frames.GetFrameType(frame);
    out.textAlign = frames.GetTextAlign(frame);
    out.hAlign = frames.GetHAlign(frame);
    out.oleState = frames.GetFrameOleState(frame);
    // Zeroed first so that no size from an earlier frame stays in out.
    out.size = {};
    frames.GetFrameSize(frame, out.size.width, out.size.height);
    // A frame without the record gets empty strings, which overwrite what out held before. Texts
    // found are copied into out's own strings, so out does not depend on the record later.
    const CHyperlinkRecord* link = frames.GetHyperlinkRecord(frame);
    out.linkUrl = link != nullptr ? std::u16string(link->Address.View()) : std::u16string();
    out.linkTarget = link != nullptr ? std::u16string(link->SubAddress.View()) : std::u16string();
    const CSourceRecord* source = frames.GetSourceRecord(frame);
    out.sourceUrl = source != nullptr ? std::u16string(source->SourceUrl.View()) : std::u16string();
    return true;
}

// Null has two causes the caller cannot tell apart: the item did not load, or its object offers no
// IDispatch.
plat::ComPtr<plat::IDispatch> CHtmlExportSiteProvider::ObjectDispatch(int32_t frame) {
    CVadFrameInfo* item = ExportLoadedItem(model_, frame);
    if (item == nullptr) return {};
    return plat::QueryInterfaceOrNull<plat::IDispatch>(item->GetObject(), plat::IID_IDispatch);
}

plat::ComPtr<plat::IUnknown> CHtmlExportSiteProvider::ObjectControl(int32_t frame) {
    CVadFrameInfo* item = ExportLoadedItem(model_, frame);
    if (item == nullptr) return {};
    return plat::ComPtr<plat::IUnknown>(item->GetObject());
}

std::shared_ptr<const plat::gfx::Picture> CHtmlExportSiteProvider::ObjectPresentation(int32_t frame,
                                                                                    plat::gfx::Size pixels) {
    CVadFrameInfo* item = ExportLoadedItem(model_, frame);
    if (item == nullptr || pixels.width < 1 || pixels.height < 1) return {};
    const plat::gfx::Rect bounds{0, 0, pixels.width, pixels.height};
    auto device = plat::gfx::PictureDevice::Create(bounds, kExportPresentationKind);
    // The device records what the item draws within the bounds; 200 by 100 pixels give {0, 0, 200,
    // 100}. EndPicture is reached only after a successful Draw, so a picture that failed midway is
    // dropped with the device.
    if (device == nullptr || !item->Draw(*device, bounds)) return {};
    return device->EndPicture();
}

}  // namespace vlk

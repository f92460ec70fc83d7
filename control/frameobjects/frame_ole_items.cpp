// The frame controller's embedded items (see frame_controller.h): an item made from a ProgID or
// from a file (embedded or linked) in the frame table's client document, the frame made for it
// at the caret, and both taken back.

#include <functional>
#include <memory>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/creation_icon.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_descriptor.h"
#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"
#include "platform/objects/ole_persistence.h"

namespace vlk {

namespace {

// These go to the control as its last error: the first when a ProgID leads to no class, the other
// two from CreateItem.
constexpr uint32_t kNoClass = 0x01011454;
constexpr uint32_t kNotCreated = 0x01011464;
constexpr uint32_t kOutOfMemory = 0x0101000A;

}  // namespace

// Resolves the class before anything is added to the document, so an unknown ProgID leaves no item
// behind. The returned item belongs to the client document; null means the last error has been
// set.
CVadFrameInfo* CFrameController::CreateItemFromProgID(const std::u16string& progId, bool displayAsIcon, const CIconLabel& icon) {
    plat::CLSID clsid{};
    if (plat::Failed(plat::TheClassRegistry().ClsidFromProgId(progId, clsid))) {
        control_.SetLastError(static_cast<int32_t>(kNoClass));
        return nullptr;
    }
    CCreationIcon iconic(displayAsIcon, icon);
    // The lambda may capture locals by reference because CreateItem runs it before returning.
    CVadFrameInfo* item = CreateItem(
        [&clsid, &iconic](CVadFrameInfo& made) { return iconic.Created(made.CreateNewItem(clsid, nullptr, false, iconic.Picture())); });
    if (item == nullptr) return nullptr;
    item->SetProgId(progId);
    iconic.FinishItem(*item);
    return item;
}

// Follows the same path as CreateItemFromProgID, but the class is known only once the object
// exists, so the ProgID is read back from it afterwards.
CVadFrameInfo* CFrameController::CreateItemFromFile(const std::u16string& path, bool link, bool displayAsIcon,
                                                    const CIconLabel& icon) {
    CCreationIcon iconic(displayAsIcon, icon);
    CVadFrameInfo* item = CreateItem([&path, link, &iconic](CVadFrameInfo& made) {
        return iconic.Created(link ? made.CreateLinkToFile(path.c_str(), nullptr, iconic.Picture())
                                   : made.CreateFromFile(path.c_str(), nullptr, iconic.Picture()));
    });
    if (item == nullptr) return nullptr;
    plat::CLSID clsid{};
    // An item without an object, or whose object reports no class, is still returned, with no
    // ProgID set here.
    if (item->HasObject() && plat::Succeeded(item->GetObject()->GetUserClassID(&clsid))) {
        item->SetProgId(plat::TheClassRegistry().ProgIdFromClsid(clsid));
    }
    iconic.FinishItem(*item);
    // The creation may have run the server to take the file's picture; the item keeps it.
    if (item->HasObject() && plat::OleIsRunning(item->GetObject())) {
        static_cast<void>(item->Close(plat::OLECLOSE_SAVEIFDIRTY));
    }
    return item;
}

// Shared path of both creations: the item joins the client document first, is then filled by the
// callback, and is removed again if that or the commit fails. With reportErrors false, failures
// show only as null and the last error stays untouched.
CVadFrameInfo* CFrameController::CreateItem(const std::function<plat::HRESULT(CVadFrameInfo&)>& create, bool reportErrors) {
    CVireClientDoc* document = frames_.GetClientDocument();
    if (document == nullptr) {
        if (reportErrors) control_.SetLastError(static_cast<int32_t>(kNotCreated));
        return nullptr;
    }
    std::unique_ptr<CVadFrameInfo> made(new (std::nothrow) CVadFrameInfo(-1));
    // The raw pointer is taken before the move, since made is empty once the document has taken
    // the item over.
    CVadFrameInfo* item = made.get();
    if (item == nullptr || !document->AddItem(std::move(made))) {
        if (reportErrors) control_.SetLastError(static_cast<int32_t>(kOutOfMemory));
        return nullptr;
    }
    plat::HRESULT hr = create(*item);
    if (plat::Succeeded(hr)) {
        try {
            // Committing reports failure by exception; turning it into hr sends it through the
            // same cleanup as a failed creation.
            item->CommitItemStorage();
        } catch (const plat::COleException& failure) {
            hr = failure.GetCode();
        }
    }
    if (plat::Failed(hr)) {
        document->DeleteItem(item);
        // The host sees two codes only: out of memory keeps its own, and every other failure
        // becomes kNotCreated.
        if (reportErrors) control_.SetLastError(static_cast<int32_t>(hr == plat::E_OUTOFMEMORY ? kOutOfMemory : kNotCreated));
        return nullptr;
    }
    TakeNaturalExtent(*item);
    return item;
}

void CFrameController::TakeNaturalExtent(CVadFrameInfo& item) {
    plat::gfx::Size extent = item.GetItemExtent();
    // One unusable side replaces both: an extent of 300 by 0 becomes the default square, not 300
    // by the default.
    if (extent.width <= 0 || extent.height <= 0) {
        extent = {CVadFrameInfo::kDefaultNaturalExtent, CVadFrameInfo::kDefaultNaturalExtent};
    }
    item.SetNaturalExtent(extent);
    item.SetExtents(extent, {});
}

// Overwrites the kind and size in the spec with the item's, so TakeNaturalExtent must have run on
// the item before. The frame's index is read from the spec after the creation, and the two
// last-frame fields change only on success.
int CFrameController::CreateFrameForItem(CFrameDescriptor& spec, CVadFrameInfo& item, bool fileDrop) {
    spec.Kind = CDocFrame::kEmbeddedObject;
    const plat::gfx::Size extent = item.GetNaturalExtent();
    spec.SetSize(extent.width, extent.height);
    if (CreateFrameFromSpec(spec, &item, fileDrop) == 0) return 0;
    lastCreated_ = spec.FrameIndex;
    lastOleFrame_ = spec.FrameIndex;
    return 1;
}

// Takes the frame back by undoing the last step where the journal can; the frame is deleted
// directly only if nothing was undone and it still exists. The item goes last, and callers must
// not use it afterwards.
void CFrameController::DeleteFrameOfItem(CVadFrameInfo& item, int32_t frame) {
    CUndoJournal* journal = control_.GetUndoJournal();
    const bool undone = journal != nullptr && journal->Undo() != 0;
    if (!undone && frames_.GetFrame(frame) != nullptr) static_cast<void>(DeleteFrame(frame));
    if (lastOleFrame_ == frame) lastOleFrame_ = -1;
    if (CVireClientDoc* document = frames_.GetClientDocument()) document->DeleteItem(&item);
}

CVadFrameInfo* CFrameController::GetFrameOleItem(int32_t frame) const {
    // The cast yields null for a missing frame as well as for one of another kind, so both return
    // null.
    const auto* embedded = dynamic_cast<const CEmbedDocFrame*>(frames_.GetFrame(frame));
    return embedded != nullptr ? embedded->GetOleItem(false) : nullptr;
}

}  // namespace vlk

#include "control/core/shell/vireon_control.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "control/core/runtime/runtime_library_table.h"
#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/control_document_site.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/control_printing_interface.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/engine_assembly.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/point_mode_object.h"
#include "control/core/shell/text_services_context.h"
#include "control/core/shell/undo_journal.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr uint32_t kModifiedBit = 0x80000000;
// The persistent properties' version, 1.0.
constexpr uint32_t kControlPropertyVersion = 0x10000;
constexpr uint32_t kSaveSelectedRange = 0x8;
constexpr int64_t kConversionReserve = 4096;

}  // namespace

CVireonControl::CVireonControl() {
    if (IEngineAssembly* assembly = GetEngineAssembly()) {
        keltoObject_ = assembly->MakeKeltoAutomation(*this);
        SetDocumentExchange(assembly->MakeDocumentExchange(*this));
    }
    LinkLiveControl();
}

CVireonControl::~CVireonControl() {
    // The container document's items close unsaved before anything they show goes.
    OnCloseControl(plat::OLECLOSE_NOSAVE);
    UnlinkLiveControl();
    DestroyEngine();
    EndSession();
    // The run-time libraries stay loaded while any control lives.
    if (FirstLiveControl() == nullptr) FreeRuntimeLibraries();
    textServices_.reset();
}

void CVireonControl::SetPrinting(std::unique_ptr<IControlPrinting> printing) {
    printing_ = std::move(printing);
}

void CVireonControl::SetPanes(std::unique_ptr<IControlPanes> panes) {
    panes_ = std::move(panes);
}

int32_t CVireonControl::CreateEngine(IUndoControlSite& site, DocumentModelFactory makeModel) {
    DestroyEngine();
    // A new document keeps nothing of the style streams of the one before.
    styleStreams_.ForgetDocument();
    try {
        // The journal comes first: the tables of the model register their codes with it.
        journal_ = std::make_unique<CUndoJournal>(this, site);
        model_ = makeModel();
        return model_->Open(this);
    } catch (const std::bad_alloc&) {
        DestroyEngine();
        throw plat::CMemoryException();
    } catch (const plat::CMemoryException&) {
        DestroyEngine();
        throw;
    }
}

void CVireonControl::DestroyEngine() {
    // The window side lives as long as the engine and points into it: it goes first (with the
    // window and its tiles), then the edit root object, which works over the model. The
    // document printer goes before them all: its background jobs end with it. A point mode
    // still running ends before anything it works on goes.
    pointModeObject_.reset();
    printing_.reset();
    frameUIHelper_.reset();
    panes_.reset();
    editRoot_.reset();
    // The automation objects work over the model: they let go of it before it goes. The macro
    // engine lets go of the document object first.
    if (model_ != nullptr) model_->ReleaseMacroSite();
    documentObject_.Reset();
    panesObject_.Reset();
    model_.reset();
    journal_.reset();
    undoSite_.reset();
    engineBuilt_ = false;
}

void CVireonControl::InstallUndoSite(std::unique_ptr<IUndoControlSite> site) {
    if (journal_ == nullptr || site == nullptr || !journal_->SetControlSite(*site)) return;
    undoSite_ = std::move(site);
}

int32_t CVireonControl::SaveToStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult) {
    const int32_t result =
        model_ != nullptr ? model_->SaveToStorage(storage, formatCode, flags) : engine_result::kOtherFailure;
    if (rawResult) return result;
    return static_cast<int32_t>(MessageOfEngineResult(ClampSaveResult(result)));
}

int32_t CVireonControl::LoadFromStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult) {
    const int32_t result =
        model_ != nullptr ? model_->LoadFromStorage(storage, formatCode, flags) : engine_result::kOtherFailure;
    return rawResult ? result : static_cast<int32_t>(MessageOfEngineResult(result));
}

void CVireonControl::SetModified() {
    documentStateFlags_ |= kModifiedStateBits;
    SetModifiedFlag(true);
}

void CVireonControl::ClearModified() {
    documentStateFlags_ &= ~kModifiedBit;
    SetModifiedFlag(false);
}

void CVireonControl::DoPropExchange(plat::CPropExchange& exchange) {
    uint32_t version = kControlPropertyVersion;
    exchange.ExchangeU32(version);
    CVlControl::DoPropExchange(exchange);
}

void CVireonControl::OnResetState() {
    CVlControl::OnResetState();
    documentStateFlags_ = 0;
}

uint32_t CVireonControl::GetMiscStatusBits() { return kControlMiscStatus; }

plat::HRESULT CVireonControl::GetClassID(plat::CLSID* out) {
    if (out == nullptr) return plat::E_POINTER;
    *out = kControlClassId;
    return plat::S_OK;
}

plat::HRESULT CVireonControl::InitNewStorage(plat::IStorage* storage) {
    const plat::HRESULT result = CVlControl::InitNewStorage(storage);
    SetFileBound(false);
    return result;
}

void CVireonControl::ClearDocument(bool keepView) {
    if (EmptyDocument(keepView) && !keepView) SendOnRename();
}

void CVireonControl::ResetDocument() { static_cast<void>(EmptyDocument(IsPersistenceEnabled())); }

bool CVireonControl::EmptyDocument(bool keepFile) {
    if (model_ == nullptr || journal_ == nullptr) return false;
    SetFunctionMode(1);
    // The edit root object lives as long as the control (the host keeps its Edit and Cursor
    // objects across loads): it lets go of the old tables before they close and is bound to the
    // new ones. One that cannot be bound or reset is dropped; the next use makes a new one.
    if (editRoot_ != nullptr) editRoot_->ReleaseDocument();
    try {
        model_->Clear();
    } catch (const plat::CMemoryException&) {
        // A released object is never left over a model that could not be made whole.
        editRoot_.reset();
        throw;
    }
    if (editRoot_ != nullptr && !model_->RebindEditRoot(*editRoot_)) editRoot_.reset();
    // Nothing of the style streams of the document before is kept for the empty one.
    styleStreams_.ForgetDocument();
    model_->RestartPagination();
    if (editRoot_ != nullptr && !editRoot_->ResetForNewDocument()) editRoot_.reset();
    // The panes must let go of the old document's objects before anything paints.
    if (panes_ != nullptr) panes_->OnDocumentReset();
    if (documentSite_ != nullptr) documentSite_->ResetForEmptyDocument(keepFile);
    journal_->Clear();
    return true;
}

void CVireonControl::SendOnRename() {
    if (eventSink_ == nullptr) return;
    std::u16string path;
    try {
        if (documentSite_ != nullptr) path = documentSite_->DocumentPath();
    } catch (const std::bad_alloc&) {
        return;  // the notice is dropped: the operation that sends it has already ended
    }
    eventSink_->Renamed(path);
}

bool CVireonControl::HasRoomFor(int32_t requestedCode, uint32_t saveFlags, uint32_t capacity) const {
    const int64_t size = (saveFlags & kSaveSelectedRange) != 0 || model_ == nullptr ? 0 : model_->DocumentSize();
    int64_t estimate = size - 1;
    switch (requestedCode) {
        case 3: case 4: case 8: case 9: estimate += kConversionReserve; break;
        case 5: case 10: estimate *= 2; break;
        default: break;
    }
    return static_cast<int64_t>(capacity) >= estimate;
}

void CVireonControl::Beep() {
    if (eventSink_ != nullptr) eventSink_->Beep();
}

}  // namespace vlk

/*
 * Moves documents and pictures between a control and storages, memory blocks or files. Whole loads
 * mark the control through BindToHost and then run the document's CDocFile inside LoadWhole, which
 * guards undo, layout and panes. Foreign kinds are imported and exported in two steps with a
 * memory storage between them: ConvertThroughNative loads and saves in a temporary
 * CAuxiliaryControl, while the control itself handles only the native form. Snapshots are drawn in
 * such a helper too, so the open document is not replaced. The conversion methods return
 * engine_result codes, the loads and saves 1 or 0.
 */
#include "control/automation/exchange/document_exchange.h"

#include <new>
#include <optional>
#include <string_view>

#include "control/automation/document/vireon_document.h"
#include "control/automation/exchange/auxiliary_control.h"
#include "control/automation/exchange/first_page_picture.h"
#include "control/core/olebase/vl_control.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/fileio/document_io_flags.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/pane_state_keeper.h"
#include "platform/base/exceptions.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage.h"

namespace vlk {

namespace {

namespace io = document_io;
namespace result = engine_result;

// A stream inside a structured storage can only be opened with exclusive sharing, even for
// reading.
constexpr uint32_t kReadShareExclusive = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;

// Whether a load keeps the panes' states for its duration and resets them afterwards.
enum class PaneHandling { kKeep, kLeave };

class CDocumentExchange final : public IDocumentExchange {
public:
    explicit CDocumentExchange(CVireonControl& control) : control_(control) {}

    plat::GlobalBlock RenderFirstPage() override { return DrawFirstPagePicture(control_); }

    int32_t LoadNativeStorage(plat::IStorage* storage) override {
        // The control is marked before the load, so the marks stay even when the load fails.
        BindToHost(false);
        return LoadWhole(PaneHandling::kKeep, [&](CDocFile& file) { return file.LoadStorageAuto(storage); }) ? 1 : 0;
    }

    int32_t SaveNativeStorage(plat::IStorage* storage) override {
        CDocFile* file = FileObject();
        return file != nullptr && file->SaveStorageAsV8(storage) ? 1 : 0;
    }

    int32_t LoadForeignStorage(plat::IStorage* storage) override {
        BindToHost(false);
        // Unlike the other whole loads, this one neither holds the panes nor resets them.
        return LoadWhole(PaneHandling::kLeave, [&](CDocFile& file) { return file.LoadNativeStream(storage); }) ? 1 : 0;
    }

    int32_t LoadNativeData(const plat::GlobalBlock&) override {
        BindToHost(false);
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
        return 0;
    }

    plat::GlobalBlock GetNativeData() override {
        CDocFile* file = FileObject();
        if (file == nullptr) return {};
        return plat::GlobalBlock::CopyOf(file->SaveNativeToMemory());
    }

    int32_t LoadFile(const char16_t* path, uint32_t mode) override {
        // Tested before BindToHost, so a null path leaves the control's marks as they were.
        if (path == nullptr) return 0;
        BindToHost(true);
        control_.ClearStatusFlag(kStatusFlagFileLoad);
        const bool loaded = LoadWhole(PaneHandling::kKeep, [&](CDocFile& file) { return file.LoadPathAuto(path, mode); });
        control_.ClearModified();
        // The rename notice goes out only when the load worked.
        if (loaded) control_.SendOnRename();
        return loaded ? 1 : 0;
    }

    int32_t SaveFile(const char16_t* path, bool remember) override {
        CDocFile* file = FileObject();
        return path != nullptr && file != nullptr && file->SavePathByExtension(std::u16string_view(path), remember) ? 1 : 0;
    }

    // A failed Stat is passed on as its HRESULT, a negative number, so callers must compare with 1
    // and not merely test for nonzero.
    int32_t IsNativeStorage(plat::IStorage* storage) override {
        if (storage == nullptr) return 0;
        // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
        plat::StatStg stat;
        if (const plat::HRESULT status = storage->Stat(&stat, plat::STATFLAG_NONAME); plat::Failed(status)) {
            return static_cast<int32_t>(status);
        }
        // The class id alone is not enough: the native data stream must also open.
        if (stat.clsid != kNativeDocumentClassId) return 0;
        plat::ComPtr<plat::IStream> stream;
        return plat::Succeeded(storage->OpenStream(kNativeDataStreamName, kReadShareExclusive, stream.Out())) ? 1 : 0;
    }

    int32_t ConvertThroughNative(plat::IStorage* source, plat::IStorage* target, int32_t kind,
                                 ConversionDirection direction) override {
        const bool import = direction == ConversionDirection::kImport;
        try {
            // The helper lives only inside this block, and each way out of it destroys the engine.
            // On import it reads the given kind and writes the native form; on export it does the
            // reverse.
            CAuxiliaryControl auxiliary(import ? auxiliary_mode::kImport : auxiliary_mode::kExport, control_);
            if (!auxiliary.Built()) return result::kNoMemory;
            CVireonControl& helper = auxiliary.Control();
            int32_t converted = helper.LoadFromStorage(source, import ? kind : io::kCurrentNamed, io::kWholeDocument, true);
            if (converted != result::kOk) return converted;
            // A layout failure of whatever kind is reported as kNoMemory; the code Relayout gave
            // is dropped.
            if (auxiliary.Relayout() != 1) return result::kNoMemory;
            return helper.SaveToStorage(target, import ? io::kCurrentNamed : kind, io::kWholeDocument, true);
        } catch (const plat::CMemoryException&) {
            return result::kNoMemory;
        }
    }

    int32_t ImportForeignStorage(plat::IStorage* storage, int32_t kind, uint32_t, int32_t) override {
        plat::ComPtr<plat::IStorage> native;
        if (plat::Failed(plat::CreateMemoryStorage(native.Out()))) return result::kNoMemory;
        // The conversion finishes in memory first, so a source that cannot be read leaves the
        // control's document untouched; only the last step inserts into it.
        const int32_t converted = ConvertThroughNative(storage, native.Get(), kind, ConversionDirection::kImport);
        if (converted != result::kOk) return converted;
        return control_.LoadFromStorage(native.Get(), io::kCurrentNamed, io::kLoadInsertion, true);
    }

    int32_t ExportForeignStorage(plat::IStorage* storage, int32_t kind, uint32_t, int32_t) override {
        plat::ComPtr<plat::IStorage> native;
        if (plat::Failed(plat::CreateMemoryStorage(native.Out()))) return result::kNoMemory;
        // Only the range is saved from the control; the helper then loads that result as a whole
        // document of its own.
        const int32_t saved = control_.SaveToStorage(native.Get(), io::kCurrentNamed, io::kSaveRange, true);
        if (saved != result::kOk) return saved;
        return ConvertThroughNative(native.Get(), storage, kind, ConversionDirection::kExport);
    }

    // The storage is loaded into an auxiliary control, laid out from its first page and drawn
    // there; the mode's display bits have no counterpart in the view settings and are not read.
    int32_t RenderStorageSnapshot(plat::IStorage* storage, plat::GlobalBlock& out, int32_t) override {
        // Emptied first, so that each failing return below leaves the caller with an empty block.
        out.Reset();
        if (storage == nullptr) return 0;
        try {
            CAuxiliaryControl auxiliary(auxiliary_mode::kSnapshot, control_);
            if (!auxiliary.Built()) return 0;
            CVireonControl& helper = auxiliary.Control();
            if (helper.LoadFromStorage(storage, io::kCurrentNamed, io::kWholeDocument, true) != result::kOk) return 0;
            if (auxiliary.Relayout() != 1) return 0;
            out = DrawFirstPagePicture(helper);
        } catch (const plat::CMemoryException&) {
            return 0;
        }
        // An empty picture counts as a failure.
        return out ? 1 : 0;
    }

private:
    // Status flag 66 is cleared by a load from a file.
    static constexpr int32_t kStatusFlagFileLoad = 66;

    // Null when the control has no document site or the site is of another class, so each caller
    // checks the result.
    CDocFile* FileObject() const {
        auto* document = dynamic_cast<CVireonDocument*>(control_.GetDocumentSite());
        return document != nullptr ? document->FileObject() : nullptr;
    }

    // A document given by the host: bound to a file of its own only when loaded from one.
    void BindToHost(bool fileBound) {
        control_.SetFileBound(fileBound);
        control_.SetHostAttached(true);
    }

    // The frame of a whole load through the file object: the undo journal cleared and suspended
    // while the file object loads, the layout reset after a success, and with kKeep the panes
    // held meanwhile and reset afterwards. A memory shortage fails the load.
    template <class Load>
    bool LoadWhole(PaneHandling panes, Load load) {
        CDocFile* file = FileObject();
        if (file == nullptr) return false;
        // Cleared before loading, because its entries belong to the contents about to be replaced;
        // the history is therefore gone even if the load fails.
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
        try {
            // Declared outside the inner block, so the panes stay held until the undo suspension
            // has ended.
            std::optional<CPaneStateKeeper> keeper;
            if (panes == PaneHandling::kKeep) keeper.emplace(control_);
            bool loaded = false;
            {
                // The suspension covers the layout reset as well as the load, so neither is
                // recorded.
                const CUndoSuspension suspension(control_.GetUndoJournal());
                loaded = load(*file);
                // The manager is null after a failed load or without a layout. The result of the
                // reset is ignored: the load counts as done even if pagination fails.
                if (CALayoutManager* manager = loaded ? GetLayoutManager(control_) : nullptr) {
                    static_cast<void>(manager->ResetLayout(0));
                }
            }
            // The panes are reset after a failed load too, but not when an exception leaves the
            // block.
            if (keeper) keeper->ResetPanes();
            return loaded;
        } catch (const plat::CMemoryException&) {
            // Memory shortage arrives as two types, the platform's exception and the standard
            // library's; other exceptions pass through to the caller.
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // Not owned: the control must outlive the exchange object.
    CVireonControl& control_;
};

}  // namespace

// The result is never null: a shortage is turned into CMemoryException, the platform's own type
// for it.
std::unique_ptr<IDocumentExchange> MakeDocumentExchange(CVireonControl& control) {
    try {
        return std::make_unique<CDocumentExchange>(control);
    } catch (const std::bad_alloc&) {
        throw plat::CMemoryException();
    }
}

}  // namespace vlk

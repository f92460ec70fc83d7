// The document's macros in its file (see document_macro_stream.h).

#include "control/document/document_macro_stream.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/fileio/doc_element_creation.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/native_file_catalogue.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace result = engine_result;

namespace {

constexpr char16_t kDocumentMacro[] = u"DocumentMacro";
constexpr char16_t kMacros[] = u"Macros";
constexpr char16_t kV6Data[] = u"V6Data";
constexpr char16_t kData[] = u"Data";
constexpr char16_t kBaseStorage[] = u"BaseStorage0";
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kWriteMode = plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
// The host's answer that the document's macros of an older form cannot run.
constexpr uint32_t kOldMacrosAsk = 0x01010856;
// The host's notice that a record-stream save leaves the macros behind.
constexpr uint32_t kMacrosLeftNotice = 0x01010879;

// Null stands for every failure, so callers cannot tell an absent storage from one that would not
// open. LoadDocumentMacro treats both as absent, and SaveDocumentMacro answers both by creating
// the storage.
plat::ComPtr<plat::IStorage> OpenSubStorage(plat::IStorage* parent, const char16_t* name, uint32_t mode) {
    plat::ComPtr<plat::IStorage> opened;
    if (plat::Failed(parent->OpenStorage(name, mode, opened.Out()))) opened.Reset();
    return opened;
}

plat::ComPtr<plat::IStream> OpenSubStream(plat::IStorage* parent, const char16_t* name, uint32_t mode) {
    plat::ComPtr<plat::IStream> opened;
    if (plat::Failed(parent->OpenStream(name, mode, opened.Out()))) opened.Reset();
    return opened;
}

// A new element of the document's own, stamped; the mapped result.
int32_t CreateOwnStorage(const CDocElementInfo& info, plat::IStorage* parent, const char* name,
                         plat::ComPtr<plat::IStorage>& out) {
    // The descriptor is looked up by a narrow name, while opening and destroying use the wide
    // constants above. Both spellings have to name the same element, or a save would write a
    // storage that the load does not find.
    const StreamDescriptor* descriptor = FindStreamDescriptor(name);
    if (descriptor == nullptr) return result::kCannotCreate;
    return MapStreamResult(CreateDocStorage(&info, parent, *descriptor, kCreateMode, out.Out()));
}

// The parts of "DocumentMacro" that a save writes.
int32_t WriteDocumentMacro(CDocumentModel& model, const CDocElementInfo& info, plat::IStorage* macro) {
    static_cast<void>(macro->DestroyElement(kBaseStorage));  // absent in most documents
    if (CVireMacrosSite* site = model.FindMacroSite(); site != nullptr && site->HasEngine()) {
        // The engine's storage is written whole: nothing of an earlier engine stays behind.
        static_cast<void>(macro->DestroyElement(kMacros));
        plat::ComPtr<plat::IStorage> macros;
        if (const int32_t made = CreateOwnStorage(info, macro, "Macros", macros); made != result::kOk) return made;
        const plat::HRESULT saved = site->SaveMacros(macros.Get());
        if (plat::Failed(saved)) return MapStreamResult(saved);
        // Commits go from the inside out: this storage here, the data stream before its V6Data
        // storage below, and the DocumentMacro storage last, when all its parts are complete.
        if (plat::Failed(macros->Commit(0))) return result::kWriteFailed;
    }
    // The block is written independently of the engine: a document may have either or both, and
    // with both the two storages stand side by side.
    if (const CMacroDataBlock* block = model.GetFurtherParts().macroData.get()) {
        static_cast<void>(macro->DestroyElement(kV6Data));
        plat::ComPtr<plat::IStorage> data;
        plat::ComPtr<plat::IStream> stream;
        plat::HRESULT hr = macro->CreateStorage(kV6Data, kCreateMode, data.Out());
        // The stream is made only if its storage was, so the one test below covers both steps and
        // data is not used while null.
        if (plat::Succeeded(hr)) hr = data->CreateStream(kData, kCreateMode, stream.Out());
        if (plat::Failed(hr)) return MapStreamResult(hr);
        // The block's own result does not change the save's.
        static_cast<void>(block->Write(stream.Get()));
        if (plat::Failed(stream->Commit(0)) || plat::Failed(data->Commit(0))) return result::kWriteFailed;
    }
    return plat::Succeeded(macro->Commit(0)) ? result::kOk : result::kWriteFailed;
}

}  // namespace

// Reads the old-form block into a local first and gives it to the model only at the end. As the
// model's previous block is dropped at the start, any failing return leaves the model without one.
int32_t LoadDocumentMacro(CDocumentModel& model, CVireonControl& control, plat::IStorage* storage) {
    model.GetFurtherParts().macroData.reset();
    const plat::ComPtr<plat::IStorage> macro = OpenSubStorage(storage, kDocumentMacro, kReadMode);
    if (macro.Get() == nullptr) return result::kOk;
    const plat::ComPtr<plat::IStorage> v6 = OpenSubStorage(macro.Get(), kV6Data, kReadMode);
    plat::ComPtr<plat::IStream> data;
    if (v6.Get() != nullptr) {
        data = OpenSubStream(v6.Get(), kData, kReadMode);
        // A missing V6Data storage is normal, but one that is there without its Data stream ends
        // the load before any engine is made.
        if (data.Get() == nullptr) return result::kNoMemory;
    }
    std::unique_ptr<CMacroDataBlock> block;
    if (data.Get() != nullptr) {
        block = std::make_unique<CMacroDataBlock>();
        if (const int32_t read = block->Read(data.Get()); read != result::kOk) return read;
    }
    const plat::ComPtr<plat::IStorage> macros = OpenSubStorage(macro.Get(), kMacros, kReadMode);
    // Engine data sits in "Macros", or, in a document without it and without a block, in
    // "DocumentMacro" itself.
    plat::IStorage* engineData = macros.Get() != nullptr ? macros.Get() : block == nullptr ? macro.Get() : nullptr;
    // With Macros present the engine loads from it. With only a block engineData is null and no
    // site is made. With neither, DocumentMacro itself is passed on. A model that already has a
    // site keeps it, and the stored engine is not read.
    if (engineData != nullptr && model.FindMacroSite() == nullptr) {
        plat::HRESULT error = plat::S_OK;
        auto site = std::make_unique<CVireMacrosSite>(control.GetDocumentObject(), engineData, error);
        // A site without an engine is not handed to the model; it goes with this return, and so
        // does the block read above.
        if (!site->HasEngine()) return result::kNoMemory;
        model.GetFurtherParts().macroSite = std::move(site);
    }
    // This has to be worked out before the move below, which leaves block null. The host is asked
    // last, when the model already holds the block, and its answer does not change the result.
    const bool askHost = block != nullptr && macros.Get() == nullptr;
    model.GetFurtherParts().macroData = std::move(block);
    if (askHost) static_cast<void>(control.FireInquireInstruction(kOldMacrosAsk, 1));
    return result::kOk;
}

int32_t SaveDocumentMacro(CDocumentModel& model, const CDocElementInfo& info, plat::IStorage* storage) {
    const CVireMacrosSite* site = model.FindMacroSite();
    if ((site == nullptr || !site->HasEngine()) && model.GetFurtherParts().macroData == nullptr) return result::kOk;
    // An existing storage is opened rather than created, because kCreateMode would replace it
    // together with elements that this save does not write itself.
    plat::ComPtr<plat::IStorage> macro = OpenSubStorage(storage, kDocumentMacro, kWriteMode);
    if (macro.Get() == nullptr) {
        if (const int32_t made = CreateOwnStorage(info, storage, "DocumentMacro", macro); made != result::kOk) {
            return made;
        }
    }
    const int32_t written = WriteDocumentMacro(model, info, macro.Get());
    // Whichever part failed, both are removed, so that a new engine is not left beside an older
    // block or the reverse. The removals' own results are ignored, and the caller gets the code of
    // the first failure.
    if (written != result::kOk) {
        for (const char16_t* part : {kV6Data, kMacros}) static_cast<void>(macro->DestroyElement(part));
    }
    return written;
}

// Decides whether a save into record streams may go on. With a count of 2 and a block, the host is
// notified and the save continues; with 2 and no block it is refused with kMacrosNotKept. A count
// of 0 passes in both cases, and -1 from a failing engine gives kOtherFailure.
int32_t CheckMacrosForRecordStreams(CDocumentModel& model, CVireonControl& control) {
    CVireMacrosSite* site = model.FindMacroSite();
    if (site == nullptr) return result::kOk;
    const int32_t count = site->GetMacroCount();
    if (count < 0) return result::kOtherFailure;
    if (model.GetFurtherParts().macroData != nullptr) {
        if (count > 0) static_cast<void>(control.FireInquireInstruction(kMacrosLeftNotice, 1));
        return result::kOk;
    }
    if (count > 0) return result::kMacrosNotKept;
    // The count is 0 here, but ReleaseIfUnchanged still checks for unsaved changes, so an empty
    // engine that was edited stays with the document.
    site->ReleaseIfUnchanged();
    return result::kOk;
}

}  // namespace vlk

// Reads arbitrary bytes as a document file (a memory document of the conversion library) and
// loads it through the document's file object (the converter detects the format and loads the
// native document into the model), the way IDocument::Load does. Whatever loaded must save as a
// version-8 document and load back from it as the same document (texts, marks, fonts and every
// saved element), and must leave a document that can be emptied again; a refused file must leave
// the untitled document.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "control/automation/document/vireon_document.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "fuzz/support/document_image.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/convlib/conversion_library.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

class FuzzDocument {
public:
    FuzzDocument() {
        if (CreateEngine(control_, site_) != 1) std::abort();
        document_ = std::make_unique<CVireonDocument>(control_);
        if (document_->InitResult() != file_result::kOk) std::abort();
    }
    ~FuzzDocument() {
        document_.reset();
        control_.DestroyEngine();
    }
    FuzzDocument(const FuzzDocument&) = delete;
    FuzzDocument& operator=(const FuzzDocument&) = delete;

    CVireonControl& Control() { return control_; }
    CVireonDocument& Document() { return *document_; }
    CDocFile& File() { return *document_->FileObject(); }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    std::unique_ptr<CVireonDocument> document_;
};

// The document's image, with the elements of its save as a version-8 document, which must
// succeed.
fuzz_support::DocumentImage SaveAndImage(FuzzDocument& document, plat::ComPtr<plat::IStorage>& saved) {
    fuzz_support::DocumentImage image = fuzz_support::ImageOf(document.Control());
    if (plat::Failed(plat::CreateMemoryStorage(saved.Out()))) std::abort();
    if (!document.File().SaveStorageAsV8(saved.Get())) __builtin_trap();
    fuzz_support::AddSavedElements(saved.Get(), image);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t input = plat::kNoHandle;
    if (plat::Failed(library.CreateMemoryDocument(std::span<const uint8_t>(data, size), input))) return 0;
    {
        FuzzDocument document;
        CDocFile& file = document.File();
        CLoadSaveOptions options;
        options.fileHandle = input;
        const uint16_t loaded = file.Load(u"", SecretText(), format_code::kByConverterName, 0, &options);
        if (loaded != file_result::kOk && (file.State() & doc_file_state::kNewUntitled) == 0) __builtin_trap();
        if (loaded == file_result::kOk) {
            plat::ComPtr<plat::IStorage> saved;
            const fuzz_support::DocumentImage image = SaveAndImage(document, saved);
            FuzzDocument reloaded;
            if (!reloaded.File().LoadStorageAuto(saved.Get())) __builtin_trap();
            plat::ComPtr<plat::IStorage> savedAgain;
            fuzz_support::ExpectSameDocument(image, SaveAndImage(reloaded, savedAgain));
        }
        // Whatever the model holds now can be asked about and emptied again.
        static_cast<void>(document.Document().IsEmpty());
        document.Control().ClearDocument(false);
        if (!document.Document().IsEmpty()) __builtin_trap();
    }
    library.CloseFile(input);
    return 0;
}

// Reads arbitrary bytes as a document file (a memory document of the conversion library) and
// loads it through the document's file object (the converter detects the format and loads the
// native document into the model), the way IDocument::Load does. Whatever loaded must leave a
// document that can be emptied again; a refused file must leave the untitled document.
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
#include "fuzz/support/fixed_document_environment.h"
#include "platform/convlib/conversion_library.h"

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

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    std::unique_ptr<CVireonDocument> document_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t input = plat::kNoHandle;
    if (plat::Failed(library.CreateMemoryDocument(std::span<const uint8_t>(data, size), input))) return 0;
    {
        FuzzDocument document;
        CDocFile& file = *document.Document().FileObject();
        CLoadSaveOptions options;
        options.fileHandle = input;
        const uint16_t loaded = file.Load(u"", SecretText(), format_code::kByConverterName, 0, &options);
        if (loaded != file_result::kOk && (file.State() & doc_file_state::kNewUntitled) == 0) __builtin_trap();
        // Whatever the model holds now can be asked about and emptied again.
        static_cast<void>(document.Document().IsEmpty());
        document.Control().ClearDocument(false);
        if (!document.Document().IsEmpty()) __builtin_trap();
    }
    library.CloseFile(input);
    return 0;
}

// Reads arbitrary bytes as a compound file and loads it as a whole document into a fresh engine;
// whatever loads must save again, foreign elements included, into a new storage, and that save
// must load back as the same document: the same texts, marks, fonts and saved elements (styles,
// frames and the rest).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/fileio/document_io_flags.h"
#include "fuzz/support/document_image.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr int32_t kFormat = document_io::kCurrentNamed;
constexpr uint32_t kWhole = document_io::kWholeDocument;

class FuzzControl {
public:
    FuzzControl() {
        if (CreateEngine(control_, site_) != 1) std::abort();
    }
    ~FuzzControl() { control_.DestroyEngine(); }
    FuzzControl(const FuzzControl&) = delete;
    FuzzControl& operator=(const FuzzControl&) = delete;

    CVireonControl& Control() { return control_; }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

plat::ComPtr<plat::IStorage> NewMemoryStorage() {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) std::abort();
    return storage;
}

// The document's image, with the elements of a save into a new storage that must succeed.
fuzz_support::DocumentImage SaveAndImage(FuzzControl& document, plat::ComPtr<plat::IStorage>& saved) {
    fuzz_support::DocumentImage image = fuzz_support::ImageOf(document.Control());
    saved = NewMemoryStorage();
    if (document.Control().SaveToStorage(saved.Get(), kFormat, kWhole, true) != 1) __builtin_trap();
    fuzz_support::AddSavedElements(saved.Get(), image);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    plat::ComPtr<plat::IStorage> source;
    if (plat::Failed(plat::OpenMemoryStorage(std::span<const uint8_t>(data, size), plat::STGM_READ, source.Out()))) return 0;
    FuzzControl document;
    // the load may refuse the bytes; what it accepted must save
    if (document.Control().LoadFromStorage(source.Get(), kFormat, kWhole, true) != 1) return 0;
    plat::ComPtr<plat::IStorage> saved;
    const fuzz_support::DocumentImage loaded = SaveAndImage(document, saved);
    FuzzControl reloaded;
    if (reloaded.Control().LoadFromStorage(saved.Get(), kFormat, kWhole, true) != 1) __builtin_trap();
    plat::ComPtr<plat::IStorage> savedAgain;
    fuzz_support::ExpectSameDocument(loaded, SaveAndImage(reloaded, savedAgain));
    return 0;
}

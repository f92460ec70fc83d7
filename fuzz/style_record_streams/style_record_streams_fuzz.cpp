// Reads arbitrary bytes as a document's "DocumentViewStyles" or "DocumentEditStyles" stream.
// The first byte chooses: bit 0 the edit stream, bits 1-2 the reading kind of the view stream
// (whole load, style file, formats only), bit 3 the previous format code, bit 4 the load flags
// of a formats-only load; the rest is the stream. Whatever the bytes, the read gives a known
// result; what a whole load takes saves and loads again, and once the owners' codecs have settled
// their values a save and a load change no byte.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/fileio/style_record_streams.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/doc_view_state.h"
#include "control/window/tiles/pane_manager.h"
#include "fuzz/style_streams/style_fuzz_document.h"
#include "platform/registry/registry.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr char16_t kViewName[] = u"DocumentViewStyles";
constexpr char16_t kEditName[] = u"DocumentEditStyles";

// A new document with its window-side objects (no window), over an empty registry of its own:
// the default view's settings are what a save writes.
class Document {
public:
    explicit Document(plat::Registry& registry) : previousRegistry_(plat::InstallRegistry(&registry)) {
        style_fuzz::UseFixedFonts();
        if (CreateEngine(control_, site_) != 1) std::abort();
        CControlPanes* panes = EnsureControlPanes(control_);
        if (panes == nullptr) std::abort();
        CVireViewPacket packet;
        packet.SetViewSettings(CViewSettings{});
        panes->GetPaneManager().SetDefaultPacket(packet);
    }
    ~Document() {
        control_.SetPanes(nullptr);
        control_.DestroyEngine();
        plat::InstallRegistry(previousRegistry_);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    CVireonControl& Control() { return control_; }
    // Shows the view state a load read, as the end of a document load does.
    void ShowLoadedView() { GetDocViewState(&control_)->Apply(1); }

private:
    plat::Registry* previousRegistry_;
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

plat::ComPtr<plat::IStorage> StorageWith(const char16_t* name, std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStorage> storage;
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out())) ||
        plat::Failed(storage->CreateStream(name, plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                                           stream.Out())) ||
        plat::Failed(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written))) {
        std::abort();
    }
    return storage;
}

std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    plat::StatStg stat;
    if (plat::Failed(storage->OpenStream(name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out())) ||
        plat::Failed(stream->Stat(&stat, 1))) {
        std::abort();
    }
    std::vector<uint8_t> bytes(stat.size);
    uint32_t read = 0;
    if (plat::Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) || read != bytes.size()) {
        std::abort();
    }
    return bytes;
}

bool KnownResult(int32_t result) {
    switch (result) {
        case 1:
        case -2:
        case -7:
        case -21:
        case -32:
            return true;
        default:
            return false;
    }
}

// Saves the stream of the document and gives its bytes.
std::vector<uint8_t> Saved(Document& doc, bool edit, int32_t formatCode) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) std::abort();
    const CDocElementInfo info;
    const int32_t saved = edit ? SaveEditStyles(doc.Control(), storage.Get(), formatCode, 0, &info)
                               : SaveViewStyles(doc.Control(), storage.Get(), formatCode, 0, &info);
    if (saved != 1) std::abort();
    return StreamBytes(storage.Get(), edit ? kEditName : kViewName);
}

// Loads a saved stream into a new document (which must succeed) and saves it again.
std::vector<uint8_t> SavedAndLoaded(plat::Registry& registry, const std::vector<uint8_t>& saved, bool edit,
                                    int32_t formatCode, int32_t flags) {
    Document doc(registry);
    const plat::ComPtr<plat::IStorage> storage = StorageWith(edit ? kEditName : kViewName, saved);
    const int32_t loaded = edit ? LoadEditStyles(doc.Control(), storage.Get(), formatCode, flags)
                                : LoadViewStyles(doc.Control(), storage.Get(), formatCode, flags);
    if (loaded != 1) std::abort();
    if (!edit) doc.ShowLoadedView();
    return Saved(doc, edit, formatCode);
}

int32_t Load(Document& doc, plat::IStorage* storage, bool edit, int32_t viewKind, int32_t formatCode, int32_t flags) {
    if (edit) return LoadEditStyles(doc.Control(), storage, formatCode, flags);
    switch (viewKind) {
        case kViewStylesOfStyleFile:
            return LoadViewStylesFromStyleFile(doc.Control(), storage, formatCode, flags);
        case kViewStylesForFormats:
            return LoadViewStylesForFormats(doc.Control(), storage, formatCode, flags);
        default:
            return LoadViewStyles(doc.Control(), storage, formatCode, flags);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool edit = (data[0] & 0x1) != 0;
    constexpr int32_t kViewKinds[] = {kViewStylesStream, kViewStylesOfStyleFile, kViewStylesForFormats,
                                      kViewStylesStream};
    const int32_t viewKind = kViewKinds[(data[0] >> 1) & 0x3];
    const int32_t formatCode = (data[0] & 0x8) != 0 ? 5 : 6;
    const int32_t flags = (data[0] & 0x10) != 0 ? 3 : 0;
    const char16_t* name = edit ? kEditName : kViewName;
    const plat::ComPtr<plat::IStorage> storage = StorageWith(name, std::span(data + 1, size - 1));

    plat::Registry registry;
    Document doc(registry);
    const int32_t loaded = Load(doc, storage.Get(), edit, viewKind, formatCode, flags);
    if (!KnownResult(loaded)) std::abort();
    if (loaded != 1 || (!edit && viewKind != kViewStylesStream)) return 0;
    if (!edit) doc.ShowLoadedView();

    // The owners' codecs may settle a value on its first way through; after that, a save and a
    // load change nothing.
    const std::vector<uint8_t> once = SavedAndLoaded(registry, Saved(doc, edit, formatCode), edit, formatCode, flags);
    if (SavedAndLoaded(registry, once, edit, formatCode, flags) != once) std::abort();
    return 0;
}

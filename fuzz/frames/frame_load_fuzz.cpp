// Loads arbitrary bytes as the frame elements of a document storage into a document's frame
// table. The input: byte 0 bit 0 set for the current format, then parts {u8 element, u16
// big-endian length, bytes}: elements 0-6 the chunked streams ("Frame" ... "HyperLinkFrame"),
// 7 and 8 the two segment streams, 9 "FigureData"/"layout_info", 10 and 11 the "Drawing"
// stream of "FigureData"/"main_data" and "foot_data", 12 that of "FigureData"/"layout_data 0",
// 13 "EmbedItems"/"EmbeddingInfo", 14 "EmbedItems"/"Embedding 1"/"ObjectData".
// A failed load leaves no frame; a load that succeeds leaves every frame in the slot of its
// index, not newly loaded. The table is emptied between inputs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/layout_box_doc_frame.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::u16string Wide(const char* name) { return std::u16string(name, name + std::char_traits<char>::length(name)); }

// Writes bytes as the stream at path (storages first, created when missing) below root.
void PutStream(plat::IStorage* root, std::span<const char* const> path, std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStorage> storage(root);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        plat::ComPtr<plat::IStorage> child;
        const std::u16string name = Wide(path[i]);
        if (plat::Failed(storage->OpenStorage(name.c_str(), kCreateMode & ~plat::STGM_CREATE, child.Out())) &&
            plat::Failed(storage->CreateStorage(name.c_str(), kCreateMode, child.Out()))) {
            return;
        }
        storage = child;
    }
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->CreateStream(Wide(path.back()).c_str(), kCreateMode, stream.Out()))) return;
    uint32_t written = 0;
    static_cast<void>(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written));
}

void PutElement(plat::IStorage* root, uint8_t element, std::span<const uint8_t> bytes) {
    if (element < kFrameStreamCount) {
        const char* path[] = {kFrameStreamInfo[element].name};
        PutStream(root, path, bytes);
        return;
    }
    switch (element) {
        case 7: {
            const char* path[] = {kLayoutBoxTextName};
            return PutStream(root, path, bytes);
        }
        case 8: {
            const char* path[] = {kLayoutBoxPositionTablesName};
            return PutStream(root, path, bytes);
        }
        case 9: {
            const char* path[] = {kFigureDataName, "layout_info"};
            return PutStream(root, path, bytes);
        }
        case 10:
        case 11:
        case 12: {
            const char* names[] = {"main_data", "foot_data", "layout_data 0"};
            const char* path[] = {kFigureDataName, names[element - 10], "Drawing"};
            return PutStream(root, path, bytes);
        }
        case 13: {
            const char* path[] = {"EmbedItems", "EmbeddingInfo"};
            return PutStream(root, path, bytes);
        }
        case 14: {
            const char* path[] = {"EmbedItems", "Embedding 1", "ObjectData"};
            return PutStream(root, path, bytes);
        }
        default:
            return;
    }
}

// An engine whose document holds the frame table, made once.
class Document {
public:
    Document() { Check(CreateEngine(control_, site_) == 1); }
    ~Document() { control_.DestroyEngine(); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    CDocFrameTable* Table() const { return GetDocumentModel(control_)->GetFrameTable(); }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept to the end of the process: the engine must not outlive the libraries at exit.
    static Document* document = new Document;
    CDocFrameTable* table = document->Table();
    Check(table != nullptr);
    if (size == 0) return 0;
    plat::ComPtr<plat::IStorage> storage;
    Check(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    const bool current = (data[0] & 1) != 0;
    size_t at = 1;
    while (at + 3 <= size) {
        const uint8_t element = data[at];
        const size_t length = std::min<size_t>((size_t{data[at + 1]} << 8) | data[at + 2], size - at - 3);
        PutElement(storage.Get(), element, std::span<const uint8_t>(data + at + 3, length));
        at += 3 + length;
    }

    const int32_t loaded = table->LoadFrames(storage.Get(), current);
    Check(table->IsLoading() == 0);
    if (loaded == 0) {
        Check(table->GetLiveFrameCount() == 0);
    } else {
        for (int32_t i = 0; i < table->GetSlotCount(); ++i) {
            const CDocFrame* frame = table->GetFrame(i);
            Check(frame == nullptr || (frame->GetIndex() == i && !frame->IsNewlyLoaded()));
        }
    }
    // The text stores of the chains go with their heads.
    for (int32_t i = 0; i < table->GetSlotCount(); ++i) {
        auto* box = dynamic_cast<CLayoutBoxDocFrame*>(table->GetFrame(i));
        if (box != nullptr && box->GetPrevLink() < 0) static_cast<void>(box->DeleteTextStore());
    }
    Check(table->Reset() == 1);
    return 0;
}

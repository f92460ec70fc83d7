// Reads arbitrary bytes as the block of a text's ruled-line objects (after its kind word), into
// the object list of a document whose body holds 100 characters. Byte 0 picks the mode: bit 0
// clear reads into the list, set reads pending records of a paste, which then follow an edit
// (bytes 1-2: at, byte 3: count, bit 1: a deletion) and are placed. Whatever is filed has its
// positions in order and a valid kind; placed records lie inside the text; a text's filed
// objects written as a block read back to the same objects.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_segment_block.h"
#include "control/keisen/keisen_transfer.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr int32_t kTextLength = 100;
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;

void Check(bool condition) {
    if (!condition) std::abort();
}

class Document {
public:
    Document() {
        Check(CreateEngine(control_, site_) == 1);
        CTextStore* body = nullptr;
        Check(GetDocumentModel(control_)->GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body));
        const std::u16string text(kTextLength, u'字');
        Check(body->InsertChars(0, kTextLength, text.data()) == kTextLength);
        Check(plat::CreateMemoryStorage(storage_.Out()) == plat::S_OK);
    }
    CKeisenManager& Manager() { return *GetDocumentModel(control_)->GetKeisenManager(); }
    CUndoJournal* Journal() { return control_.GetUndoJournal(); }
    // A fresh stream of the name holding the bytes, at its start.
    plat::ComPtr<plat::IStream> StreamOf(const char16_t* name, std::span<const uint8_t> bytes) {
        plat::ComPtr<plat::IStream> stream;
        Check(plat::Succeeded(storage_->CreateStream(name, kCreateMode, stream.Out())));
        uint32_t written = 0;
        if (!bytes.empty()) Check(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
        Check(plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
        return stream;
    }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    plat::ComPtr<plat::IStorage> storage_;
};

std::vector<CKeisenObject> ObjectsOf(CKeisenManager& manager) {
    std::vector<CKeisenObject> objects;
    for (int32_t i = 0; i < manager.GetObjectCount(); ++i) {
        CKeisenObject object;
        Check(manager.GetObject(i, object) == 1);
        Check(object.GetStartPos() <= object.GetEndPos());
        Check(object.GetKind() == CKeisenObject::kDiagonal || object.GetKind() == CKeisenObject::kBrace);
        objects.push_back(object);
    }
    return objects;
}

// The filed objects written as the body's block and read back in place of themselves.
void CheckRoundTrip(Document& document, CKeisenTransfer& transfer) {
    CKeisenManager& manager = document.Manager();
    const std::vector<CKeisenObject> filed = ObjectsOf(manager);
    if (filed.empty()) return;
    plat::ComPtr<plat::IStream> out = document.StreamOf(u"Written", {});
    CBufStreamWriter writer(out.Get());
    Check(transfer.WriteText(writer, CDocTextStores::kBodyStoreId) == 1);
    writer.Detach();
    Check(manager.RemoveTextObjects(CDocTextStores::kBodyStoreId) == 1);
    uint64_t size = 0;
    Check(plat::Succeeded(out->Seek(0, plat::STREAM_SEEK_END, &size)));
    Check(plat::Succeeded(out->Seek(keisen_block::kHeaderBytes - 4, plat::STREAM_SEEK_SET, nullptr)));  // past the kind word
    CBufStreamReader reader(out.Get());
    Check(transfer.ReadText(reader, size - 2, CDocTextStores::kBodyStoreId) == 1);
    Check(ObjectsOf(manager) == filed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Document* document = new Document;
    if (size < 4) return 0;
    const CUndoSuspension quiet(document->Journal());
    CKeisenManager& manager = document->Manager();
    CKeisenTransfer* transfer = manager.GetTransfer();
    Check(transfer != nullptr);
    Check(manager.RemoveTextObjects(CDocTextStores::kBodyStoreId) == 1);
    const bool paste = (data[0] & 1) != 0;
    static_cast<void>(transfer->SetMode(paste ? CKeisenTransfer::kRangeChars | CKeisenTransfer::kModePaste : CKeisenTransfer::kModeIdle));

    const std::span<const uint8_t> block(data + 4, size - 4);
    plat::ComPtr<plat::IStream> stream = document->StreamOf(u"Input", block);
    CBufStreamReader reader(stream.Get());
    static_cast<void>(transfer->ReadText(reader, block.size(), CDocTextStores::kBodyStoreId));  // damage is expected
    const int32_t records = paste ? transfer->CountPending(CDocTextStores::kBodyStoreId) : manager.GetObjectCount();
    Check(static_cast<uint64_t>(records) * keisen_block::kDiagonalBytes <= block.size());

    if (paste) {
        const int32_t at = (data[1] << 8 | data[2]) % (kTextLength + 1);
        const int32_t operation = (data[0] & 2) != 0 ? CKeisenTransfer::kDelete : CKeisenTransfer::kInsert;
        static_cast<void>(transfer->AdjustPending(CDocTextStores::kBodyStoreId, operation, at, data[3]));  // always 1
        static_cast<void>(transfer->SetMode(CKeisenTransfer::kModeFinish));  // always 1
        for (const CKeisenObject& object : ObjectsOf(manager)) Check(object.GetStartPos() >= 0 && object.GetEndPos() <= kTextLength);
    }
    CheckRoundTrip(*document, *transfer);
    return 0;
}

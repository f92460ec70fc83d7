/*
 * Opens a merge-data file by its detected kind and gives access to its text. Both public open
 * calls first close what was open and then run OpenDocument, which detects the kind and takes
 * either the file's bytes or the storage with its streams. DocumentText reads through the piece
 * reader when one was built, otherwise straight from the text stream. The opening steps may fail
 * with handles still held, because OpenDocument closes the source for every result but success and
 * an absent text stream.
 */
#include "control/mergedata/merge_source.h"

#include <algorithm>
#include <limits>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/mergedata/v6_merge_table.h"
#include "control/records/record_stream_name.h"
#include "control/records/record_streams.h"
#include "platform/convlib/conversion_library.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

namespace kind = merge_source_kind;
namespace rsk = record_stream_kind;

// Skipped at the start of the text stream for every kind but 4, whose text begins at offset 0.
constexpr uint32_t kRecordStreamLengthSize = 4;
constexpr std::u16string_view kDocumentTextStream = u"DocumentText";
constexpr std::u16string_view kLoadConverter = u"KeltoV8.0Load";

class FileBytes final : public IMergeByteElement {
public:
    bool Open(const std::string& path) { return reader_.Open(path, std::numeric_limits<size_t>::max(), false) == 0; }
    bool Read(uint64_t offset, std::span<uint8_t> bytes, size_t& got) override {
        return reader_.ReadAt(offset, bytes, &got) == 0;
    }

private:
    plat::FileReader reader_;
};

class MemoryBytes final : public IMergeByteElement {
public:
    explicit MemoryBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool Read(uint64_t offset, std::span<uint8_t> bytes, size_t& got) override {
        got = 0;
        // An offset at or past the end is a successful read of nothing, which also keeps the
        // subtraction below from wrapping. With 10 bytes held, a read of 5 from offset 8 gets 2.
        if (offset >= bytes_.size()) return true;
        got = std::min<size_t>(bytes.size(), bytes_.size() - static_cast<size_t>(offset));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), got, bytes.begin());
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

// Starts at 4, not at kFirstVersion: version 3 is read as plain bytes and belongs to IsByteKind.
bool IsDocumentKind(uint16_t code) { return code >= 4 && code <= kind::kLastVersion; }

bool IsByteKind(uint16_t code) {
    return code == kind::kFirstVersion || code == kind::kText || code == kind::kAddressBook ||
           code == kind::kCalcTable;
}

plat::ComPtr<plat::IStream> OpenKind(plat::IStorage* storage, uint16_t streamKind) {
    return OpenRecordStream(storage, RecordStreamId::OfKind(streamKind));
}

}  // namespace

std::unique_ptr<IMergeByteElement> OpenMergeByteElement(int32_t document) {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    try {
        std::vector<uint8_t> memory;
        // A memory document is tried first; the path is asked for only when the library has no
        // bytes to give.
        if (plat::Succeeded(library.GetMemoryDocumentBytes(document, memory))) {
            return std::make_unique<MemoryBytes>(std::move(memory));
        }
        std::u16string path;
        if (plat::Failed(library.GetFullPath(document, path)) || path.empty()) return nullptr;
        auto file = std::make_unique<FileBytes>();
        if (!file->Open(plat::Utf16ToUtf8(path))) return nullptr;
        return file;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<IMergeByteElement> MergeBytesOf(std::vector<uint8_t> bytes) {
    return std::make_unique<MemoryBytes>(std::move(bytes));
}

int32_t CMergeSource::DetectKind(int32_t document) { return DetectSourceKind(document, kind_, classes_); }

int32_t CMergeSource::OpenPathByKind(std::u16string_view path) {
    // Runs before the new handle is stored, while document_ and ownDocument_ still describe the
    // earlier file; later it would close the new one.
    Close();
    const int32_t document = classes_.OpenFile(path);
    if (document == plat::kNoHandle) return engine_result::kOtherFailure;
    // Set before OpenDocument, so that a failure in there closes the handle opened here.
    ownDocument_ = true;
    return OpenDocument(document);
}

int32_t CMergeSource::OpenByKind(int32_t document) {
    // Leaves ownDocument_ false, which keeps a later Close from closing the caller's handle.
    Close();
    return OpenDocument(document);
}

int32_t CMergeSource::OpenDocument(int32_t document) {
    document_ = document;
    if (DetectKind(document) != 1) {
        Close();
        return engine_result::kOtherFailure;
    }
    // A kind that matches neither branch below, such as 32, becomes the answer itself.
    int32_t result = kind_.code;
    if (IsByteKind(kind_.code)) {
        bytes_ = OpenMergeByteElement(document);
        result = bytes_ != nullptr ? engine_result::kOk : 0;
    } else if (IsDocumentKind(kind_.code)) {
        result = OpenStorageStreams();
    }
    // An absent text stream keeps the storage open for the caller. Close does not reset kind_, so
    // Kind() still tells what was detected after a failure.
    if (result != engine_result::kOk && result != engine_result::kMergeTextAbsent) Close();
    return result;
}

int32_t CMergeSource::OpenStorageStreams() {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    plat::ClassInformation info;
    if (plat::Failed(library.OpenStorage(document_, plat::ConverterDescription{std::u16string(kLoadConverter), {}},
                                         storageHandle_, info))) {
        // Reset so that Forget does not close a storage that never opened.
        storageHandle_ = plat::kNoHandle;
        return engine_result::kOtherFailure;
    }
    // The storage handle stays set on this failure; the Close in OpenDocument releases it.
    if (plat::Failed(library.GetStorageInterface(storageHandle_, storage_)) || storage_.Get() == nullptr) {
        return engine_result::kOtherFailure;
    }
    if (kind_.code >= 7) {
        plat::IStream* stream = nullptr;
        // The view covers a whole literal, so data() is null-terminated as OpenStream needs. A
        // failed open is no error here: text_ stays null and the last line answers
        // kMergeTextAbsent.
        if (plat::Succeeded(storage_->OpenStream(kDocumentTextStream.data(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                                 &stream))) {
            text_ = plat::ComPtr<plat::IStream>::Attach(stream);
        }
    } else {
        if (kind_.code != 4) {
            const plat::ComPtr<plat::IStream> edits = OpenKind(storage_.Get(), rsk::kEditList);
            // The presence of an edit list marks the edited form; without one the text stream is
            // read straight through.
            if (edits.Get() != nullptr) {
                appended_ = OpenKind(storage_.Get(), rsk::kAddedTextBytes);
                const plat::ComPtr<plat::IStream> mainPieces = OpenKind(storage_.Get(), rsk::kMainSegments);
                const plat::ComPtr<plat::IStream> appendedPieces = OpenKind(storage_.Get(), rsk::kAddedSegments);
                // Both piece tables are required once there is an edit list. A missing appended_
                // stream is not checked here; it fails the read of the first piece that lies in
                // it.
                if (mainPieces.Get() == nullptr || appendedPieces.Get() == nullptr ||
                    BuildPieceIndex(mainPieces.Get(), edits.Get(), appendedPieces.Get(), pieces_) != engine_result::kOk) {
                    return kMergePieceIndexFailed;
                }
                piecesBuilt_ = true;
            }
        }
        text_ = OpenKind(storage_.Get(), rsk::kStoredTextBytes);
        // The reader holds a view of pieces_ and bare stream pointers, so it is made after they
        // are final.
        if (piecesBuilt_) pieceReader_ = std::make_unique<CPieceTextReader>(pieces_, text_.Get(), appended_.Get());
    }
    return text_.Get() != nullptr ? engine_result::kOk : engine_result::kMergeTextAbsent;
}

plat::IStream* CMergeSource::TableStream() {
    // The flag remembers a failed look too, so a document without a table is searched once until
    // Forget clears it.
    if (!tableLooked_ && storage_.Get() != nullptr && kind_.code == 6) {
        tableLooked_ = true;
        table_ = OpenKind(storage_.Get(), kMergeTableStreamKind);
    }
    return table_.Get();
}

bool CMergeSource::DocumentTextBytes::Read(uint64_t offset, std::span<uint8_t> bytes, size_t& got) {
    got = 0;
    // The piece reader adds the length field to each piece's offset itself, so the text offset is
    // passed unchanged.
    if (source_.pieceReader_ != nullptr) return source_.pieceReader_->Read(offset, bytes, got) == engine_result::kOk;
    plat::IStream* text = source_.text_.Get();
    if (text == nullptr) return false;
    // Offset 10 is stream position 14 in version 5, but 10 in version 4.
    const uint64_t start = source_.kind_.code == 4 ? 0 : kRecordStreamLengthSize;
    uint32_t read = 0;
    if (plat::Failed(text->Seek(static_cast<int64_t>(start + offset), plat::STREAM_SEEK_SET, nullptr)) ||
        plat::Failed(text->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read))) {
        return false;
    }
    got = read;
    return true;
}

void CMergeSource::Forget() {
    // The reader goes first because it points into pieces_ and the streams. The streams are
    // released before the storage, and the storage interface before its library handle is closed.
    pieceReader_.reset();
    pieces_.clear();
    piecesBuilt_ = false;
    text_ = nullptr;
    appended_ = nullptr;
    table_ = nullptr;
    tableLooked_ = false;
    storage_ = nullptr;
    bytes_.reset();
    if (storageHandle_ != plat::kNoHandle) plat::TheConversionLibrary().CloseStorage(storageHandle_);
    storageHandle_ = plat::kNoHandle;
}

void CMergeSource::Close() {
    Forget();
    // The document is closed after the storage that was opened from it. All members are reset, so
    // a second Close, such as the destructor's, does nothing.
    if (ownDocument_ && document_ != plat::kNoHandle) classes_.CloseFile(document_);
    ownDocument_ = false;
    document_ = plat::kNoHandle;
}

}  // namespace vlk

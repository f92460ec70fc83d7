#pragma once
// One merge-data file opened for reading, by its source kind (merge_data_kind.h): a document of
// versions 4 to 8 through its storage and text streams, and text files, address books and
// calculation tables as their bytes. Made, used and dropped inside one operation; the caller's
// document handle is never closed here.
//
//   kind    source                       text
//   4       document version 4           record stream 0x02 from offset 0
//   5, 6    document version 5 or 6      record stream 0x02 from offset 4, or its pieces in the
//                                        edited form (streams 0x0E, 0x11, 0x12, 0x14); version 6
//                                        may carry a merge table (stream 0x1F, v6_merge_table.h)
//   7, 8    document version 7 or 8      the segment stream "DocumentText"
//   3, 16,  version 3, text, address     the file's bytes
//   17, 18  book, calculation table

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/mergedata/merge_data_kind.h"
#include "control/mergedata/merge_file_classes.h"
#include "control/mergedata/merge_source_pieces.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

// Runs body and answers its result, or `answer` when memory runs out inside it (what body made
// is released as it unwinds).
template <class Body>
int32_t AnswerOnMemoryFailure(int32_t answer, const Body& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return answer;
    }
}

// The piece index of a version-5 or version-6 document cannot be built.
inline constexpr int32_t kMergePieceIndexFailed = -23;

// The bytes of a file read as a whole: a file on disk or a memory document of the conversion
// library.
class IMergeByteElement {
public:
    virtual ~IMergeByteElement() = default;
    // Reads from offset until bytes is full or the end: true and the count in got.
    [[nodiscard]] virtual bool Read(uint64_t offset, std::span<uint8_t> bytes, size_t& got) = 0;
};

// Opens the bytes of a conversion-library document; null when they cannot be read.
std::unique_ptr<IMergeByteElement> OpenMergeByteElement(int32_t document);
// Bytes held in memory.
std::unique_ptr<IMergeByteElement> MergeBytesOf(std::vector<uint8_t> bytes);

class CMergeSource {
public:
    explicit CMergeSource(IMergeFileClasses& classes = ConversionLibraryFileClasses()) : classes_(classes) {}
    ~CMergeSource() { Close(); }
    CMergeSource(const CMergeSource&) = delete;
    CMergeSource& operator=(const CMergeSource&) = delete;

    // Opens the caller's document by its kind: 1; -9 when the text stream is absent (the source
    // stays open); 0 when the file's bytes cannot be opened; -23 when the piece index cannot be
    // built; -32 when the kind cannot be detected or the storage cannot be opened; for kinds that
    // are not read (32, 48, ...) the kind itself, nothing opened. Any answer but 1 and -9 leaves
    // the source closed.
    [[nodiscard]] int32_t OpenByKind(int32_t document);
    // The same for a file by path, opened here (read access) and closed by Close; -32 when it
    // cannot be opened.
    [[nodiscard]] int32_t OpenPathByKind(std::u16string_view path);
    // Detects the kind only: 1 or 0 as DetectSourceKind.
    [[nodiscard]] int32_t DetectKind(int32_t document);
    // Releases the streams, the storage and the bytes; closes a document opened here.
    void Close();

    uint16_t Kind() const { return kind_.code; }
    IMergeFileClasses& Classes() { return classes_; }
    plat::IStorage* Storage() const { return storage_.Get(); }
    bool HasTextStream() const { return text_.Get() != nullptr; }
    bool HasPieceIndex() const { return piecesBuilt_; }
    // The merge table stream (kind 0x1F) of a version-6 document, opened on first use; null
    // when there is none.
    plat::IStream* TableStream();
    plat::IStream* TextStream() const { return text_.Get(); }
    IMergeByteElement* Bytes() const { return bytes_.get(); }

    // The 8-bit text of a version 4-6 document, offset 0 its first character (through the
    // piece index when there is one); a read fails without a text stream.
    IMergeByteElement& DocumentText() { return documentText_; }

private:
    class DocumentTextBytes final : public IMergeByteElement {
    public:
        explicit DocumentTextBytes(CMergeSource& source) : source_(source) {}
        bool Read(uint64_t offset, std::span<uint8_t> bytes, size_t& got) override;

    private:
        CMergeSource& source_;
    };

    // Opens the document (its handle kept in document_) by its kind; the source was closed.
    int32_t OpenDocument(int32_t document);
    int32_t OpenStorageStreams();
    void Forget();

    IMergeFileClasses& classes_;
    MergeSourceKindRecord kind_;
    int32_t document_ = -1;
    bool ownDocument_ = false;
    int32_t storageHandle_ = -1;
    plat::ComPtr<plat::IStorage> storage_;
    plat::ComPtr<plat::IStream> text_;
    plat::ComPtr<plat::IStream> appended_;
    plat::ComPtr<plat::IStream> table_;
    bool tableLooked_ = false;
    std::unique_ptr<IMergeByteElement> bytes_;
    std::vector<MergeTextPiece> pieces_;
    bool piecesBuilt_ = false;
    std::unique_ptr<CPieceTextReader> pieceReader_;
    DocumentTextBytes documentText_{*this};
};

}  // namespace vlk

#pragma once
// The body text (store 0) and the temporary texts made for saving copies: a text store that
// also keeps a table of pieces, consecutive runs of about 16,384 elements, so that a save
// rewrites only the pieces that changed (each in its own segment of the "DocumentText" segment
// stream) and a load reads the first pieces at once and the others when something reaches for
// them.
//
// While pieces remain unloaded, Count already holds the full length of the text but the record
// arrays hold only the elements up to LastLoaded followed by the end-of-text unit; every access
// beyond LastLoaded first loads the pieces it needs. Without a table the store behaves as a
// plain text store.

#include <cstdint>
#include <vector>

#include "control/textstore/stream_tag.h"
#include "control/textstore/text_store.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

struct TextPiece {
    static constexpr uint32_t kDirty = 1u << 0;      // changed since the table was read or built
    static constexpr uint32_t kHashKnown = 1u << 1;  // SegmentHash is set

    int32_t Start = 0;  // position of the first element
    int32_t Length = 0;
    uint32_t Flags = 0;
    int32_t SegmentId = -1;  // -1 when the piece has no segment
    // Hash of the bytes of the piece's segment, taken when the piece was loaded or last
    // written: a save to another stream that keeps clean pieces checks that the stream holds
    // them as they were.
    uint64_t SegmentHash = 0;
};

class CLazyTextStore : public CTextStore {
public:
    static constexpr int32_t kPieceSize = 16384;
    static constexpr uint32_t kMaxPieces = 0x7FFFFFF;
    static constexpr uint32_t kPieceTableTag = plat::FourCharTag("QLST");

    CLazyTextStore(CVireonControl* document, uint16_t id, bool documentBound)
        : CTextStore(document, id, documentBound) {}
    // Releases the source and loads nothing further.
    ~CLazyTextStore() override;

    void Clear() override;
    // Refused while pieces remain to be loaded.
    [[nodiscard]] bool SetStorageMode(bool huge) override;
    [[nodiscard]] bool ClampRead(int32_t pos, int32_t& n) override;
    bool IsValidIndex(int32_t index) override;
    [[nodiscard]] bool EnsureCapacity(int32_t pos, int32_t n) override;
    [[nodiscard]] bool ClampDelete(int32_t pos, int32_t& n) override;
    [[nodiscard]] bool ClampOverwrite(int32_t pos, int32_t& n) override;
    [[nodiscard]] bool PrepareReplace(int32_t pos, int32_t& nOld, int32_t nNew) override;
    void OnInserted(int32_t pos, int32_t n) override;
    void OnInsertReplayed(int32_t pos, int32_t n, bool modified) override;
    void OnDeleted(int32_t pos, int32_t n) override;
    void OnDeleteReplayed(int32_t pos, int32_t n, bool modified) override;
    void OnOverwritten(int32_t pos, int32_t n) override;
    void OnOverwriteReplayed(int32_t pos, int32_t n, bool modified) override;
    void OnReplaced(int32_t pos, int32_t nOld, int32_t nNew) override;
    [[nodiscard]] int32_t FetchCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records,
                               bool force) override;
    [[nodiscard]] int32_t FetchChars(int32_t pos, int32_t n, char16_t* units, bool force) override;
    [[nodiscard]] int32_t FetchAttrs(int32_t pos, int32_t n, CTextAttrRecord* records, bool force) override;
    // Accepts both forms of segment 0: the "Text" form and the "QLST" piece table, whose
    // pieces are all loaded (the table is not kept).
    [[nodiscard]] bool LoadSegment(CSegmentStream& stream, uint32_t segmentId) override;

    // Saves the store into a segment stream over the stream. With incremental set, a layout
    // that is still acceptable is kept and only the changed pieces are rewritten, provided the
    // stream holds the clean pieces as they were last written or read; otherwise the text is
    // partitioned afresh and written whole.
    [[nodiscard]] bool SaveBody(plat::IStream* stream, bool incremental);
    // Loads segment 0 of the segment stream over the stream. In the "QLST" form with lazy set,
    // the stream is kept and only the pieces up to the file's load limit are read.
    [[nodiscard]] bool LoadBody(plat::IStream* stream, bool lazy);
    // Loads every piece up to the one holding position (all for a negative position).
    [[nodiscard]] bool LoadUpTo(int32_t position);
    [[nodiscard]] int32_t FindPiece(int32_t position);

    uint32_t GetPieceCount() const { return static_cast<uint32_t>(pieces_.size()); }
    const TextPiece& GetPiece(uint32_t index) const { return pieces_[index]; }
    bool HasPendingPieces() const { return static_cast<bool>(source_); }
    int32_t GetLastLoaded() const { return lastLoaded_; }

private:
    // Loads pieces from loadedPieces_ to target (the last for a negative target) out of an
    // attached segment stream, reading their segments and no other; a damaged piece raises the
    // archive exception and leaves the pieces before it loaded.
    void LoadPieces(CSegmentStream& segments, int32_t target);
    // Loads what reaching `lastTouched` needs; false when that load fails.
    [[nodiscard]] bool EnsureLoaded(int32_t lastTouched);
    void ComputeStarts(int32_t last);
    void PieceInserted(int32_t pos, int32_t n);
    void PieceDeleted(int32_t pos, int32_t n);
    void PieceOverwritten(int32_t pos, int32_t n);
    bool IsAcceptableLayout() const;
    // The clean pieces lie in the segment stream over `target` as they were last written or
    // read. The source holds them by construction; any other stream is read to tell.
    bool HoldsCleanPieces(CSegmentStream& segments, const plat::IStream* target) const;
    [[nodiscard]] bool Repartition();
    void FreeTable();
    // Reads a "QLST" segment and loads its pieces: all of them, or with a source to keep, those
    // up to the load limit. False for a damaged table or piece.
    [[nodiscard]] bool LoadPieceTableForm(CSegmentStream& segments, uint32_t segmentId, plat::IStream* source);
    // Reads the piece table of a "QLST" segment; false for a damaged table.
    [[nodiscard]] bool ReadPieceTable(CSegmentStream& segments, uint32_t& loadLimit);
    [[nodiscard]] bool WritePiece(CSegmentStream& segments, TextPiece& piece);
    // Empty pieces leave the table once their segments are gone.
    void DropEmptyPieces();
    void WritePieceTable(CSegmentStream& segments);
    // The segment-0 form of an attached segment stream: true with the tag read.
    [[nodiscard]] static bool PeekSegmentTag(CSegmentStream& segments, uint32_t& tag);

    std::vector<TextPiece> pieces_;
    int32_t validStarts_ = 0;
    int32_t loadedPieces_ = 0;
    int32_t lastLoaded_ = -1;
    plat::ComPtr<plat::IStream> source_;
};

}  // namespace vlk

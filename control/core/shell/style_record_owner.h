#pragma once
// The face that the owners of the records of a document's view and edit style streams
// ("DocumentViewStyles", "DocumentEditStyles") show to the file code, which lies below them:
// the style sheet (the default page layout and the footnote-area format), the view state (the
// view settings) and later the caret and the link settings. Each owner is registered with the
// document's control (CStyleStreamState) under the tags it serves. The file code frames the
// records and moves the bytes; an owner only makes and takes record bodies.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

// What an owner is told about the stream being written or read.
struct StyleRecordContext {
    int32_t formatCode = 0;   // the document's format code (5 or 6 for the named-stream formats)
    int32_t flags = -1;       // the save or load flags; -1 when none
    int32_t readingKind = 0;  // 1-4 while reading (3 a style file, 4 a formats-only load), 0 while writing

    // The load mode: the low four bits of the load flags.
    int32_t LoadMode() const { return flags & 0xF; }
};

class IStyleRecordOwner {
public:
    virtual ~IStyleRecordOwner() = default;

    // True when the record of tag is to be written (its state holds data, or differs from
    // the defaults).
    [[nodiscard]] virtual bool HasRecordData(uint16_t tag) const = 0;
    // Appends the record's body to out: 1, or an engine code. A body left empty leaves the
    // record out of the stream. A memory shortage gives -7.
    [[nodiscard]] virtual int32_t WriteRecordBody(uint16_t tag, const StyleRecordContext& context,
                                                  std::vector<uint8_t>& out) = 0;
    // Puts the state behind the record back to its defaults, before the record is read.
    virtual void ResetRecord(uint16_t tag, const StyleRecordContext& context) = 0;
    // Reads a body (untrusted bytes, wholly in memory): 1, or an engine code (-2 bad data);
    // on failure the state may be left reset.
    [[nodiscard]] virtual int32_t ReadRecordBody(uint16_t tag, const StyleRecordContext& context,
                                                 std::span<const uint8_t> body) = 0;
};

}  // namespace vlk

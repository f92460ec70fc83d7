#pragma once
// Names of the numbered record streams of a document storage: "VLSG_" and four groups of
// upper-case hexadecimal digits, a (4), the kind (4), c (4) and the low four bits of d (1).

#include <cstdint>
#include <string>

namespace vlk {

// The four numbers that name one record stream.
struct RecordStreamId {
    uint16_t a = 1;
    uint16_t kind = 0;
    uint16_t c = 1;
    uint16_t d = 1;

    // The stream of a kind as this system names it: c and d are 1, a is 1 except for the
    // embedded-object descriptions (kind 0x0D), whose a is 0.
    static RecordStreamId OfKind(uint16_t kind);
};

namespace record_stream_kind {
inline constexpr uint16_t kSettings = 0x00;           // document settings records (record list)
inline constexpr uint16_t kGroupingFiles = 0x01;      // grouping-file names (one body)
inline constexpr uint16_t kStoredTextBytes = 0x02;    // the body's stored text
inline constexpr uint16_t kStoredTextWords = 0x03;    // its attribute words, one per run
inline constexpr uint16_t kFontPaths = 0x06;          // two external-character font paths
inline constexpr uint16_t kPicture = 0x0C;            // a frame's picture in its own compound file
inline constexpr uint16_t kEmbeddedObjects = 0x0D;    // the one kind named with a = 0
inline constexpr uint16_t kMainSegments = 0x0E;       // segment table of the stored text (edited form)
inline constexpr uint16_t kStoredTextRuns = 0x0F;     // the run lengths of kind 0x03
inline constexpr uint16_t kDocumentRecords = 0x10;    // document records (record list)
inline constexpr uint16_t kEditList = 0x11;           // edits joining main and added segments
inline constexpr uint16_t kAddedTextBytes = 0x12;     // text added by later edits
inline constexpr uint16_t kAddedTextWords = 0x13;     // its attribute words, one per byte
inline constexpr uint16_t kAddedSegments = 0x14;      // segment table of the added text
inline constexpr uint16_t kFrameTable = 0x15;         // 28-byte frame entries
inline constexpr uint16_t kObjectTable = 0x16;        // embedded-object table
inline constexpr uint16_t kBodyRuledObjects = 0x17;   // ruled-line objects of the body
inline constexpr uint16_t kFootnoteRuledObjects = 0x18;  // and of the footnote text
}  // namespace record_stream_kind

// The 18-character name as 8-bit text ("VLSG_0000000D00011" for kind 0x0D).
std::string BuildRecordStreamName(const RecordStreamId& id);

}  // namespace vlk

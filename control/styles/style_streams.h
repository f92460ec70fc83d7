#pragma once
// The named streams in which style sheets are saved, and what they share: opening and making
// them in a storage, and the header/footer texts of page layouts, which a header stream holds
// as text-store segments (the texts of the layout whose record is in segment s in the segments
// 9 s .. 9 s + 8, each followed by the segment of its position entries).

#include <cstdint>
#include <span>

#include "control/styles/header_footer_record.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocTextStores;
class CSegmentStream;

namespace style_stream_names {

inline constexpr char kHeader[] = "Header";
inline constexpr char kPageLayoutStyle[] = "PageLayoutStyle";
inline constexpr char kPageLayoutStyleHeader[] = "PageLayoutStyleHeader";
inline constexpr char kTextLayoutStyle[] = "TextLayoutStyle";
inline constexpr char kDocumentViewStyles[] = "DocumentViewStyles";

}  // namespace style_stream_names

enum class StyleStreamOpen { kAbsent, kFailed, kOpened };

// Opens a stream of the storage for reading.
StyleStreamOpen OpenStyleStream(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out);
// Makes (or replaces) a stream of the storage for writing; false when it cannot be made.
bool CreateStyleStream(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out);
// Attaches a segment stream to an opened stream for reading or writing.
bool AttachForReading(CSegmentStream& segments, plat::IStream* stream);
bool AttachForWriting(CSegmentStream& segments, plat::IStream* stream);

// Ends the save of a style stream written with a header stream: the header stream is
// committed when it received text, else destroyed again; then the style stream is committed.
// The result, or -3 when a detach or the destruction fails.
int32_t FinishStreamPair(plat::IStorage* storage, CSegmentStream& segments, CSegmentStream& headerSegments,
                         plat::ComPtr<plat::IStream>& headerStream, const char* headerName, bool anyText,
                         int32_t result);

// Reads the nine texts from the segments firstSegment .. + 8 into the stores the records name,
// making a store (kind 2) for a record that names none; an absent segment leaves its store
// empty. 1, or 0 when a store cannot be made or a segment is bad.
int32_t ReadHeaderTexts(CDocTextStores& stores, CSegmentStream& stream, std::span<CHeaderFooterRecord> records,
                        uint32_t firstSegment);
// Writes the texts of the records whose stores hold text into the segments firstSegment + k,
// with their position entries; outWritten tells whether any was written. False when a write
// fails.
bool WriteHeaderTexts(CDocTextStores& stores, CSegmentStream& stream, std::span<const CHeaderFooterRecord> records,
                      uint32_t firstSegment, bool& outWritten);

}  // namespace vlk

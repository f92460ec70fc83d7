#pragma once
// The named streams in which style sheets are saved, and what they share: opening and making
// them in a storage, and the header/footer texts of page layouts, which a header stream holds
// as text-store segments (the texts of the layout whose record is in segment s in the segments
// 9 s .. 9 s + 8, each followed by the segment of its position entries).

#include <cstdint>
#include <span>

#include "control/core/shell/engine_result_codes.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/style_record_io.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocTextStores;
class IV5TextDocument;

namespace style_stream_names {

inline constexpr char kHeader[] = "Header";
inline constexpr char kPageLayoutStyle[] = "PageLayoutStyle";
inline constexpr char kPageLayoutStyleHeader[] = "PageLayoutStyleHeader";
inline constexpr char kTextLayoutStyle[] = "TextLayoutStyle";
inline constexpr char kDocumentViewStyles[] = "DocumentViewStyles";

}  // namespace style_stream_names

enum class StyleStreamOpen { kAbsent, kFailed, kOpened };

// Opens a stream of the storage for reading.
[[nodiscard]] StyleStreamOpen OpenStyleStream(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out);
// Opens a stream of the storage and attaches segments to it for reading; kFailed also when its
// header and table are bad.
[[nodiscard]] StyleStreamOpen OpenStyleSegments(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& stream,
                                  CSegmentStream& segments);
// What a load returns for a stream that did not open: 1 (nothing to load) when it is absent,
// -2 when it failed.
constexpr int32_t UnopenedLoadResult(StyleStreamOpen opened) {
    return opened == StyleStreamOpen::kAbsent ? engine_result::kOk : engine_result::kBadData;
}
// Makes (or replaces) a stream of the storage for writing; false when it cannot be made.
[[nodiscard]] bool CreateStyleStream(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out);
// Attaches a segment stream to an opened stream for reading or writing.
[[nodiscard]] bool AttachForReading(CSegmentStream& segments, plat::IStream* stream);
[[nodiscard]] bool AttachForWriting(CSegmentStream& segments, plat::IStream* stream);

// Ends the save of a style stream written with a header stream: the header stream is
// committed when it received text, else destroyed again; then the style stream is committed.
// The result, or -3 when a detach or the destruction fails.
[[nodiscard]] int32_t FinishStreamPair(plat::IStorage* storage, CSegmentStream& segments, CSegmentStream& headerSegments,
                         plat::ComPtr<plat::IStream>& headerStream, const char* headerName, bool anyText,
                         int32_t result);

// Saves a style stream with its header stream: makes and attaches both, writes the version
// segment, lets writeRecords(segments, headerSegments, index, anyText) write the records with
// their header texts and name index entries (false when a write fails), then writes the index
// and finishes the pair. 1, -1 when a stream cannot be made, -3 when writing fails.
template <class WriteRecords>
[[nodiscard]] int32_t SaveStyleStreamPair(plat::IStorage* storage, const char* name, const char* headerName,
                            WriteRecords&& writeRecords) {
    plat::ComPtr<plat::IStream> stream;
    plat::ComPtr<plat::IStream> headerStream;
    if (!CreateStyleStream(storage, name, stream) || !CreateStyleStream(storage, headerName, headerStream)) {
        return engine_result::kCannotCreate;
    }
    CSegmentStream segments;
    CSegmentStream headerSegments;
    if (!AttachForWriting(segments, stream.Get()) || !AttachForWriting(headerSegments, headerStream.Get())) {
        return engine_result::kWriteFailed;
    }
    CStyleNameIndex index;
    bool anyText = false;
    const bool written =
        WriteStreamVersion(segments, style_stream_format::kStreamVersion, style_stream_format::kRecordVariant) &&
        writeRecords(segments, headerSegments, index, anyText) && index.Write(segments) == 1;
    return FinishStreamPair(storage, segments, headerSegments, headerStream, headerName, anyText,
                            written ? engine_result::kOk : engine_result::kWriteFailed);
}

// The form in which header and footer texts are stored: the current one, or the previous
// format's, which the version-5 passes convert through the document.
struct HeaderTextForm {
    bool previous = false;
    IV5TextDocument* document = nullptr;
};
inline HeaderTextForm HeaderTextFormOf(uint32_t formatVersion, IV5TextDocument* document) {
    return {formatVersion == style_stream_format::kPreviousFormat, document};
}

// Reads the nine texts from the segments firstSegment .. + 8 into the stores the records name,
// making a store (kind 2) for a record that names none; an absent segment leaves its store
// empty; texts of the previous form are converted. 1, or 0 when a store cannot be made, a
// segment is bad or a text cannot be converted.
[[nodiscard]] int32_t ReadHeaderTexts(CDocTextStores& stores, CSegmentStream& stream, std::span<CHeaderFooterRecord> records,
                        uint32_t firstSegment, HeaderTextForm form = {});
// Writes the texts of the records whose stores hold text into the segments firstSegment + k,
// with their position entries (in the previous form: converted copies, without marks);
// outWritten tells whether any was written. False when a write or a conversion fails.
[[nodiscard]] bool WriteHeaderTexts(CDocTextStores& stores, CSegmentStream& stream, std::span<const CHeaderFooterRecord> records,
                      uint32_t firstSegment, bool& outWritten, HeaderTextForm form = {});

}  // namespace vlk

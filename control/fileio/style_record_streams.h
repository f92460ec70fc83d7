#pragma once
// The document's view and edit style streams, "DocumentViewStyles" and "DocumentEditStyles":
// a header of two big-endian 16-bit words (1, then the version: 2 for the view stream, 1 for
// the edit stream) and tagged records back to back to the end of the stream, each a 16-bit
// tag, a 32-bit body length (the 6 header bytes not counted) and the body, all big-endian.
//
// View stream: 0x1000 the default page layout (always), 0x1001 the footnote-area format of the
// default page layout (when it differs from the defaults), 0x1002 the view settings (when they
// differ from the defaults). Edit stream: 0x2000 the caret's settings, 0x2001-0x2003 the
// numbering, footnote and page-reference settings, 0x2004 reserved, 0x2005 the low word of the
// document state flags (always), 0x2006 a 16-bit value (always), 0x2007 the automatic-layout
// flags (unless the format code is 5). The records 0x2005-0x2007 are item lists: items of
// {16-bit key, 16-bit data length, data} closed by the end item {0xFFFF, 0}.
//
// The records of tags owned above the file code are written and read by their owners
// (CStyleStreamState of the control); records of other tags, and of tags whose owner is not
// registered, are kept whole per document and written back after the known records.
//
// Every body length read is checked against what is left in the stream before anything is
// read or allocated for it; a body longer than the rest of the stream is bad data (-2).
//
// Results: 1 success, -1 a stream cannot be created (or repositioned while a record is
// written), -2 bad data, -3 a write failed, -7 memory ran out, -20 a stream cannot be opened,
// -21 a stream whose first word is 2 or more, -32 other failures, -34 an invalid stream kind;
// an owner's code passes through.

#include <cstdint>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

namespace style_record_tag {

inline constexpr uint16_t kDefaultPageLayout = 0x1000;
inline constexpr uint16_t kFootnoteAreaFormat = 0x1001;
inline constexpr uint16_t kViewSettings = 0x1002;
inline constexpr uint16_t kCaretSettings = 0x2000;
inline constexpr uint16_t kNumberingSettings = 0x2001;
inline constexpr uint16_t kFootnoteSettings = 0x2002;
inline constexpr uint16_t kPageReferenceSettings = 0x2003;
inline constexpr uint16_t kReserved = 0x2004;
inline constexpr uint16_t kDocumentStateFlags = 0x2005;
inline constexpr uint16_t kEditValue = 0x2006;
inline constexpr uint16_t kAutoLayoutFlags = 0x2007;

}  // namespace style_record_tag

// Stream kinds of a write, and reading kinds of a read.
enum StyleStreamKind : int32_t {
    kViewStylesStream = 1,  // "DocumentViewStyles", a whole load or a save
    kEditStylesStream = 2,  // "DocumentEditStyles", a whole load or a save
    kViewStylesOfStyleFile = 3,
    kViewStylesForFormats = 4,
};

// The value that the edit stream's record 0x2006 carries.
inline constexpr uint16_t kEditStylesValue = 0x0801;
// The format code whose documents carry no automatic-layout flags.
inline constexpr int32_t kFormatWithoutAutoLayout = 5;

// A record header: the tag and the body length.
struct CRecordHeader {
    uint16_t tag = 0;
    uint32_t length = 0;
};

void InitRecordHeader(CRecordHeader& header, uint16_t tag, uint32_t length);
void InitRecordHeader(CRecordHeader& header, uint16_t tag);

// The record cursor of one read or write.
struct CStyleRecordCursor {
    int32_t tag = -1;  // the record at hand; -1 none
    uint32_t bodyLength = 0;
    int32_t formatCode = 0;
    int32_t flags = -1;  // the load or save flags; -1 when none
    CVireonControl* control = nullptr;
    uint16_t firstWord = 0;  // the stream header
    uint16_t version = 0;
};

// Write the 6-byte header, a 4-byte item header and the end item {0xFFFF, 0}: 1 when all of it
// was written, else 0.
[[nodiscard]] int32_t WriteRecordHeader(plat::IStream* stream, const CRecordHeader& header);
[[nodiscard]] int32_t WriteItemHeader(plat::IStream* stream, uint16_t key, uint16_t length);
[[nodiscard]] int32_t WriteEndItem(plat::IStream* stream);

// The save's writers. The stream is created stamped with elementInfo (the document file
// object's element information; without it nothing is created and the result is -1) and
// removed again when the write does not give 1.
[[nodiscard]] int32_t SaveViewStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                     int32_t flags, const CDocElementInfo* elementInfo);
[[nodiscard]] int32_t SaveEditStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                     int32_t flags, const CDocElementInfo* elementInfo);

// The readers. A whole load (LoadViewStyles, LoadEditStyles) first drops the records that the
// document kept from that stream. An absent stream gives 1.
[[nodiscard]] int32_t LoadViewStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                     int32_t flags);
[[nodiscard]] int32_t LoadEditStyles(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                     int32_t flags);
// The view stream read for a formats-only load (only the default page layout is taken) and
// for a style file (the default page layout and its footnote-area format).
[[nodiscard]] int32_t LoadViewStylesForFormats(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                               int32_t flags);
[[nodiscard]] int32_t LoadViewStylesFromStyleFile(CVireonControl& control, plat::IStorage* storage, int32_t formatCode,
                                                  int32_t flags);

}  // namespace vlk

/*
 * Writes and reads two style records, the document page layout and its footnote area, on behalf of
 * the layout style sheet. The constructor registers the object with the control's style streams as
 * owner of both tags, and the streams then reach it through the record-owner interface. Reads
 * decode into a fresh layout and into copies of the kept sections, hand the layout to the sheet,
 * and replace the kept sections once the sheet has accepted it. Both records share tails_, so
 * reading or writing either one involves the same kept data.
 */
#include "control/styles/doc_layout_records.h"

#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/style_record_streams.h"
#include "control/styles/area_format.h"
#include "control/styles/attr_record_codec.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_sheet_store_ids.h"

namespace vlk {
namespace {

using style_record_tag::kDefaultPageLayout;
using style_record_tag::kFootnoteAreaFormat;

// The most that a record's 16-bit encoded length can hold.
constexpr size_t kLayoutRecordEncodeCapacity = 0xFFFF;
// The format code of the previous named-stream format, whose records carry the previous format version.
constexpr int32_t kPreviousNamedStreamFormatCode = 5;

uint32_t LayoutRecordVersionOf(const StyleRecordContext& context) {
    return context.formatCode == kPreviousNamedStreamFormatCode ? style_stream_format::kPreviousFormat
                                                                : style_stream_format::kCurrentFormat;
}

bool FootnoteAreaHoldsDefaults(const CAreaFormat& format) {
    CAreaFormat defaults{};
    DefaultAreaFormat(defaults);
    return EqualAreaFormat(format, defaults);
}

// A copy of what is kept, for a decode that may fail half way: the copy is taken only with a
// record that was read whole.
template <class Kept>
std::unique_ptr<Kept> CopyOfKept(const std::unique_ptr<Kept>& kept) {
    return kept != nullptr ? std::make_unique<Kept>(*kept) : nullptr;
}

// A decode that succeeds but stops early is bad data too: a body of 40 bytes of which 38 were
// consumed is refused.
int32_t LayoutRecordDecodeResult(int32_t codec, uint16_t consumed, size_t size) {
    if (codec == kCodecFailed) return engine_result::kNoMemory;
    return codec == kCodecOk && consumed == size ? engine_result::kOk : engine_result::kBadData;
}

}  // namespace

CDocLayoutRecords::CDocLayoutRecords(CVireonControl& control, CLayoutStyleSheet& sheet)
    : control_(control), sheet_(sheet) {
    control_.StyleStreams().SetOwner(kDefaultPageLayout, this);
    control_.StyleStreams().SetOwner(kFootnoteAreaFormat, this);
}

CDocLayoutRecords::~CDocLayoutRecords() {
    for (const uint16_t tag : {kDefaultPageLayout, kFootnoteAreaFormat}) {
        // Another object may have registered for the tag since, and its registration must survive.
        if (control_.StyleStreams().GetOwner(tag) == this) control_.StyleStreams().SetOwner(tag, nullptr);
    }
}

bool CDocLayoutRecords::HasRecordData(uint16_t tag) const {
    if (tag == kDefaultPageLayout) return true;
    return tag == kFootnoteAreaFormat && !FootnoteAreaHoldsDefaults(sheet_.DocPageLayout().FootnoteArea);
}

int32_t CDocLayoutRecords::WriteRecordBody(uint16_t tag, const StyleRecordContext& context, std::vector<uint8_t>& out) {
    std::vector<uint8_t> buffer(kLayoutRecordEncodeCapacity);
    uint16_t length = 0;
    const CDocPageLayout& layout = sheet_.DocPageLayout();
    const uint32_t version = LayoutRecordVersionOf(context);
    // Starts as failed, so a tag that matches neither branch ends in kWriteFailed.
    int32_t encoded = kCodecFailed;
    if (tag == kDefaultPageLayout) {
        encoded =
            EncodeDocPageLayout(buffer, layout, sections_.get(), tails_.get(), version, length, true, false, true);
    } else if (tag == kFootnoteAreaFormat) {
        // The bare sections; the record closes them with the end marker.
        encoded = EncodeFootnoteAreaFormat(std::span(buffer).first(kLayoutRecordEncodeCapacity - 4),
                                           layout.FootnoteArea, tails_.get(), version, length);
        // An empty encoding gets no marker and stays empty. Otherwise four bytes are added: 100
        // bytes of sections become 104. The encoder was given four bytes less than the buffer, so
        // the largest result is 65531 + 4 = 65535, which still fits the buffer and the 16-bit
        // length.
        if (encoded == kCodecOk && length != 0) {
            for (const uint8_t byte : {0xFF, 0xFF, 0x00, 0x00}) buffer[length++] = byte;
        }
    }
    if (encoded != kCodecOk) return engine_result::kWriteFailed;
    // The output is touched after a successful encoding alone; on failure the caller's bytes stay
    // as they were.
    out.assign(buffer.begin(), buffer.begin() + length);
    return engine_result::kOk;
}

void CDocLayoutRecords::ResetRecord(uint16_t tag, const StyleRecordContext& /*context*/) {
    if (tag != kFootnoteAreaFormat) return;
    // Works on a copy and passes it to the sheet, so the change goes through the sheet's own
    // setter rather than behind its back.
    auto layout = std::make_unique<CDocPageLayout>();
    CopyDocPageLayout(*layout, sheet_.DocPageLayout());
    DefaultAreaFormat(layout->FootnoteArea);
    static_cast<void>(sheet_.SetDocPageLayout(*layout, 1));
}

int32_t CDocLayoutRecords::ReadRecordBody(uint16_t tag, const StyleRecordContext& /*context*/,
                                          std::span<const uint8_t> body) {
    // The decoders report the consumed length in 16 bits, so a longer body could never match it.
    if (body.size() > kLayoutRecordEncodeCapacity) return engine_result::kBadData;
    return tag == kDefaultPageLayout ? ReadPageLayout(body) : ReadFootnoteArea(body);
}

int32_t CDocLayoutRecords::ReadPageLayout(std::span<const uint8_t> body) {
    auto layout = std::make_unique<CDocPageLayout>();
    // The decoder may alter these before it fails, hence the copies.
    std::unique_ptr<CStyleBlobList> sections = CopyOfKept(sections_);
    std::unique_ptr<CKeyedBlobStore> tails = CopyOfKept(tails_);
    uint16_t consumed = 0;
    const int32_t codec =
        DecodeDocPageLayout(body, *layout, &sections, &tails, style_stream_format::kRecordVariant, consumed);
    const int32_t decoded = LayoutRecordDecodeResult(codec, consumed, body.size());
    if (decoded != engine_result::kOk) return decoded;
    // The record carries neither the footnote area nor the document's own stores.
    const CDocPageLayout& current = sheet_.DocPageLayout();
    CopyAreaFormat(layout->FootnoteArea, current.FootnoteArea);
    // Without this the sheet's layout would lose the ids of its text stores. It must happen before
    // SetDocPageLayout, because current refers to the sheet's own layout, which that call
    // replaces.
    LayoutStoreIds(current).PutInto(*layout);
    if (sheet_.SetDocPageLayout(*layout, 1) != 1) return engine_result::kOtherFailure;
    // Moved in last, so a refused layout leaves the kept sections matching the layout still in
    // force.
    sections_ = std::move(sections);
    tails_ = std::move(tails);
    return engine_result::kOk;
}

int32_t CDocLayoutRecords::ReadFootnoteArea(std::span<const uint8_t> body) {
    auto layout = std::make_unique<CDocPageLayout>();
    // The record describes the footnote area alone, so the rest of the layout, store ids included,
    // is taken from the sheet.
    CopyDocPageLayout(*layout, sheet_.DocPageLayout());
    // Starts from the kept tails so that those from the page-layout record are handed to the
    // decoder along with the new ones.
    std::unique_ptr<CKeyedBlobStore> tails = CopyOfKept(tails_);
    uint16_t consumed = 0;
    const int32_t codec = DecodeFootnoteAreaFormat(body, layout->FootnoteArea, &tails, consumed);
    const int32_t decoded = LayoutRecordDecodeResult(codec, consumed, body.size());
    if (decoded != engine_result::kOk) return decoded;
    if (sheet_.SetDocPageLayout(*layout, 1) != 1) return engine_result::kOtherFailure;
    tails_ = std::move(tails);
    return engine_result::kOk;
}

}  // namespace vlk

// The style side of copy and paste: the styles a copied selection uses written into the
// transfer storage (with a page style made from the document page layout when the copy asks
// for one, and the page-number area's text in mode 3), and the paste's reading of them back
// into this sheet with the maps from the copied ids to the ids here.
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_layout_conversion.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_name_index.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

using namespace style_stream_format;

// As pageStyleId this value means that no page style is made from the document page layout.
constexpr uint16_t kNoId = 0xFFFF;
constexpr int32_t kNoDefault = -1;
constexpr std::u16string_view kMadePageStylePrefix = u"ﾍﾟｰｼﾞｽﾀｲﾙ";
constexpr int32_t kRecordsAndEnd = 2;  // a store with more elements than its end-of-text unit

bool IsRankedId(uint16_t id) {
    return id >= CLayoutStyleSheet::kFirstRankedId && id <= CLayoutStyleSheet::kLastRankedId;
}

// Ends a transfer stream: committed when something was written, else taken out of the storage.
[[nodiscard]] int32_t FinishTransferStream(plat::IStorage* storage, const char* name, CSegmentStream& segments,
                                           plat::ComPtr<plat::IStream>& stream, bool written, int32_t result) {
    // The order matters: the segments let go of the stream first, committing only when something
    // was written, then the reference is dropped, and only then is the element destroyed. The
    // reset clears the caller's own pointer, since the stream is passed by reference. A failure
    // here turns a result of 1 into 0, but a result that came in as 0 stays 0.
    if (!segments.Detach(written)) result = 0;
    if (!written) {
        stream.Reset();
        if (plat::Failed(DestroyStorageElement(storage, name))) result = 0;
    }
    return result;
}

}  // namespace

// Tries the prefix with 1, 2, 3 and so on and takes the first name that no page style has, so gaps
// are filled: with two styles numbered 1 and 3, n = 1 is taken and 2 is returned.
std::u16string CLayoutStyleSheet::MadePageStyleName() const {
    const size_t count = GetPageStyleCount();
    for (size_t n = 1; n <= count + 1; ++n) {
        std::u16string name(kMadePageStylePrefix);
        // The digits are ASCII, so each char widens to the UTF-16 unit of the same value.
        for (const char digit : std::to_string(n)) name.push_back(static_cast<char16_t>(digit));
        if (GetPageStyleByName(name, nullptr, nullptr) == 0) return name;
    }
    return {};  // count + 1 names cannot all be taken by count styles
}

int32_t CLayoutStyleSheet::WriteTransferTextStyles(plat::IStorage* storage, uint32_t saveKind) {
    plat::ComPtr<plat::IStream> stream;
    CSegmentStream segments;
    if (!CreateStyleStream(storage, style_stream_names::kTextLayoutStyle, stream)) return 0;
    if (!AttachForWriting(segments, stream.Get())) return 0;
    CStyleNameIndex index;
    // Record segments are numbered without gaps, whatever the positions in the table: with entries
    // 0 and 2 used and 1 unused, entry 2 goes into kFirstRecordSegment + 1. The counter also tells
    // later whether the stream has to stay.
    uint32_t next = kFirstRecordSegment;
    bool ok = WriteStreamVersion(segments, kStreamVersion, kRecordVariant);
    for (size_t position = 0; position < GetTextStyleCount() && ok; ++position) {
        const CTextStyleEntry& entry = textStyles_->At(position);
        if (entry.used == 0) continue;
        // For the previous format a ranked style goes out under the display name of its rank
        // instead of its own name. Record and index entry get the same name, so the two agree.
        const std::u16string_view name =
            saveKind == kPreviousFormat && IsRankedId(entry.id) ? RankDisplayName(RankOfId(entry.id)) : entry.name;
        // The index entry is added only after its record was written, so the index names no
        // segment whose write failed. The fonts below are marked under the same condition.
        ok = WriteTextStyleRecord(segments, next, entry, name, saveKind) != 0 && index.Add(name, next, entry.id);
        if (ok && fontTable_ != nullptr) fontTable_->MarkTextStyleFonts(entry.record);
        ++next;
    }
    // When no used style was met the counter has not moved. The stream, which by then holds just
    // its version segment, is removed again, and a paste finds it absent and treats that as
    // nothing to merge.
    const bool written = next != kFirstRecordSegment;
    if (ok && written) ok = index.Write(segments) == 1;
    return FinishTransferStream(storage, style_stream_names::kTextLayoutStyle, segments, stream, written, ok ? 1 : 0);
}

// Fills two streams side by side: the records in one, their header and footer texts in the other,
// tied together by the segment number of the record. Each stream is kept or removed on its own, so
// styles without texts leave only the record stream. Returns 1, or 0 on any failure.
int32_t CLayoutStyleSheet::WriteTransferPageStyles(plat::IStorage* storage, uint32_t saveKind, uint16_t pageStyleId) {
    plat::ComPtr<plat::IStream> stream;
    plat::ComPtr<plat::IStream> headerStream;
    CSegmentStream segments;
    CSegmentStream headerSegments;
    if (!CreateStyleStream(storage, style_stream_names::kPageLayoutStyle, stream) ||
        !CreateStyleStream(storage, style_stream_names::kPageLayoutStyleHeader, headerStream)) {
        return 0;
    }
    if (!AttachForWriting(segments, stream.Get()) || !AttachForWriting(headerSegments, headerStream.Get())) return 0;
    CStyleNameIndex index;
    uint32_t next = kFirstRecordSegment;
    bool anyText = false;
    const HeaderTextForm form = HeaderTextFormOf(saveKind, v5TextDocument_);
    // Writes one style in a fixed order: record, texts, index entry; a failed step skips those
    // after it. The place of the texts follows from the record's segment, so a record in segment 3
    // has its nine texts in 27 to 35, and the counter may move only after both are written.
    // Without text stores the record goes out alone.
    auto write = [&](const CPageStyleEntry& entry) {
        bool hadText = false;
        const bool done = WritePageStyleRecordSegment(segments, next, entry, saveKind) != 0 &&
                          (textStores_ == nullptr ||
                           WriteHeaderTexts(*textStores_, headerSegments, entry.record.HeaderFooter,
                                            HeaderTextSegment(next, 0), hadText, form)) &&
                          index.Add(entry.name, next, entry.id);
        anyText = anyText || hadText;
        if (done && fontTable_ != nullptr) fontTable_->MarkPageStyleFonts(entry.record);
        ++next;
        return done;
    };
    bool ok = WriteStreamVersion(segments, kStreamVersion, kRecordVariant);
    for (size_t position = 0; position < GetPageStyleCount() && ok; ++position) {
        const CPageStyleEntry& entry = pageStyles_->At(position);
        if (entry.used != 0) ok = write(entry);
    }
    if (ok && pageStyleId != kNoId) {
        // The page style of the copied range: the document page layout's fields, its decoration
        // records naming the document's own stores, whose texts are written with it.
        CPageStyleEntry made;
        // The made style cannot do without text stores: when there are none the copy fails here,
        // before the conversion dereferences them.
        ok = textStores_ != nullptr && vlk::DocLayoutToPageStyle(docPageLayout_, made.record, *textStores_, false) != 0;
        made.name = MadePageStyleName();
        made.id = pageStyleId;
        // It takes the segment after the sheet's own styles, with a name none of them has and the
        // id the caller chose. An empty name, meaning none was free, fails the copy.
        ok = ok && !made.name.empty() && write(made);
    }
    const bool written = next != kFirstRecordSegment;
    if (ok && written) ok = index.Write(segments) == 1;
    int32_t result = ok ? 1 : 0;
    // The header stream is finished before the style stream, because its outcome is part of the
    // result passed on below.
    if (!headerSegments.Detach(anyText)) result = 0;
    if (!anyText) {
        headerStream.Reset();
        if (plat::Failed(DestroyStorageElement(storage, style_stream_names::kPageLayoutStyleHeader))) result = 0;
    }
    return FinishTransferStream(storage, style_stream_names::kPageLayoutStyle, segments, stream, written, result);
}

// Returns 1 also when no record holds text, and then makes no stream; -1 when the stream cannot be
// made, 0 when writing fails.
int32_t CLayoutStyleSheet::WriteTransferHeader(plat::IStorage* storage) {
    bool anyText = false;
    for (const CHeaderFooterRecord& record : docPageLayout_.HeaderFooter) {
        anyText = anyText || (textStores_ != nullptr && DecorationStoreHoldsText(*textStores_, record.StoreId));
    }
    if (!anyText) return 1;
    plat::ComPtr<plat::IStream> stream;
    if (!CreateStyleStream(storage, style_stream_names::kHeader, stream)) return -1;
    CSegmentStream segments;
    if (!AttachForWriting(segments, stream.Get())) return 0;
    // Some record holds text at this point, which also proves that textStores_ is not null. The
    // first record's text goes into segment 0; a missing store, or one with just its end-of-text
    // unit, is passed over as a success.
    CTextStore* store = FindDecorationStore(*textStores_, docPageLayout_.HeaderFooter[0].StoreId);
    const bool written = store == nullptr || store->GetCount() < kRecordsAndEnd || store->SaveSegment(segments, 0);
    // Detach stands first in the condition so that it runs even after a failed SaveSegment.
    return segments.Detach(true) && written ? 1 : 0;
}

// Writes text styles, page styles and header in that order and stops at the first failure. A null
// storage or an unknown mode is refused before anything is made. The result of the header step is
// passed on as it is, so the caller can get -1 as well as 0.
int32_t CLayoutStyleSheet::WriteTransferStyles(plat::IStorage* storage, uint32_t saveKind, int32_t mode,
                                               uint16_t pageStyleId) {
    if (storage == nullptr || (mode != kTransferStyles && mode != kTransferStylesAndHeader)) return 0;
    if (GetTextStyleCount() > 0 && WriteTransferTextStyles(storage, saveKind) != 1) return 0;
    // A page style made for the range goes in even when the sheet has none of its own.
    if ((GetPageStyleCount() > 0 || pageStyleId != kNoId) && WriteTransferPageStyles(storage, saveKind, pageStyleId) != 1) {
        return 0;
    }
    return mode == kTransferStylesAndHeader ? WriteTransferHeader(storage) : 1;
}

// An absent stream is no error: the caller gets a fresh map and kOk, so after a success it need
// not tell the two cases apart. When the stream fails to open, remapOut is left as it was.
int32_t CLayoutStyleSheet::ReadTransferTextStyles(plat::IStorage* storage, std::unique_ptr<CIdRemapTable>& remapOut,
                                                  const CIdRemapTable& fontRemap, uint32_t saveKind, bool byNameOnly) {
    plat::ComPtr<plat::IStream> stream;
    switch (OpenStyleStream(storage, style_stream_names::kTextLayoutStyle, stream)) {
        case StyleStreamOpen::kAbsent:
            remapOut = CIdRemapTable::Create(kNoDefault);
            return remapOut != nullptr ? engine_result::kOk : engine_result::kOtherFailure;
        case StyleStreamOpen::kFailed:
            return engine_result::kOtherFailure;
        case StyleStreamOpen::kOpened:
            break;
    }
    return MergeTextStyles(stream.Get(), remapOut, fontRemap, saveKind, byNameOnly);
}

int32_t CLayoutStyleSheet::ReadTransferPageStyles(plat::IStorage* storage, std::unique_ptr<CIdRemapTable>& remapOut,
                                                  const CIdRemapTable& fontRemap, uint32_t /*saveKind*/) {
    plat::ComPtr<plat::IStream> stream;
    switch (OpenStyleStream(storage, style_stream_names::kPageLayoutStyle, stream)) {
        case StyleStreamOpen::kAbsent:
            remapOut = CIdRemapTable::Create(kNoDefault);
            return remapOut != nullptr ? engine_result::kOk : engine_result::kOtherFailure;
        case StyleStreamOpen::kFailed:
            return engine_result::kOtherFailure;
        case StyleStreamOpen::kOpened:
            break;
    }
    plat::ComPtr<plat::IStream> headerStream;
    // The header texts are optional: without them the styles come with empty texts.
    const bool hasHeader = OpenStyleStream(storage, style_stream_names::kPageLayoutStyleHeader, headerStream) ==
                           StyleStreamOpen::kOpened;
    // A header stream that is there but fails to open counts as absent too. The merge gets plain
    // pointers, which the two local references keep valid during the call.
    return MergePageStyles(stream.Get(), hasHeader ? headerStream.Get() : nullptr, remapOut, fontRemap);
}

}  // namespace vlk

// The print-merge list's records in the document's "ReferenceFiles" element: the data source
// (its file as a persisted reference, the chosen format, the item count) and the calc option.
// Numbers and texts are big-endian.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_references.h"
#include "control/fileio/stream_values.h"
#include "control/links/merge_file_source.h"
#include "control/links/merge_item_list.h"
#include "platform/com/unknown.h"
#include "platform/storage/ole_moniker.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kMergeTag = plat::FourCharTag("Mdms");
constexpr uint32_t kVersionTag = plat::FourCharTag("V.01");
// The most items a stored data source may ask for: the count the automation members show is
// 16-bit.
constexpr uint32_t kMaxStoredItemCount = 0x7FFF;
// The units of a stored text read per call, so that a count beyond the stream costs no more
// than the stream holds.
constexpr uint32_t kTextPiece = 64;

bool WriteTags(plat::IStream* stream) {
    return plat::Succeeded(WriteStreamU32BE(stream, kMergeTag)) && plat::Succeeded(WriteStreamU32BE(stream, kVersionTag));
}

// 1; -2 when the stream ends inside the tags; -21 when they are not "Mdms", "V.01".
int32_t ReadTags(plat::IStream* stream) {
    uint32_t tag = 0;
    uint32_t version = 0;
    if (plat::Failed(ReadStreamU32BE(stream, &tag)) || plat::Failed(ReadStreamU32BE(stream, &version))) {
        return engine_result::kBadData;
    }
    return tag == kMergeTag && version == kVersionTag ? engine_result::kOk : engine_result::kUnsupportedVersion;
}

// `count` units of a stored text; false when the stream ends before them.
bool ReadUnits(plat::IStream* stream, uint32_t count, std::u16string& text) {
    std::array<char16_t, kTextPiece> piece{};
    while (count > 0) {
        const uint32_t asked = std::min(count, kTextPiece);
        uint32_t read = 0;
        if (plat::Failed(ReadStreamWideChars(stream, piece.data(), asked, &read)) || read != asked) return false;
        text.append(piece.data(), read);
        count -= asked;
    }
    return true;
}

bool ReadText(plat::IStream* stream, std::u16string& text) {
    uint32_t count = 0;
    return plat::Succeeded(ReadStreamU32BE(stream, &count)) && ReadUnits(stream, count, text);
}

}  // namespace

int32_t CMergeItemList::SaveSourceRecord(plat::IStream* stream) const {
    if (fileSource_ == nullptr || stream == nullptr) return engine_result::kWriteFailed;
    int32_t reference = kNoReference;
    if (MakeReferenceFromPath(reference, fileSource_->Path()) != 1) return engine_result::kWriteFailed;
    const bool written = WriteTags(stream) && WriteReference(stream, reference) &&
                         plat::Succeeded(WriteStreamU32BE(stream, sourceKind_ == kChosenFormatKind ? 1 : 0)) &&
                         plat::Succeeded(WriteStreamU32BE(stream, static_cast<uint32_t>(itemCount_)));
    CloseReference(reference);
    return written ? engine_result::kOk : engine_result::kWriteFailed;
}

int32_t CMergeItemList::LoadSourceRecord(plat::IStream* stream) {
    if (stream == nullptr) return engine_result::kBadData;
    if (const int32_t tags = ReadTags(stream); tags != engine_result::kOk) return tags;
    int32_t reference = kNoReference;
    if (ReadReference(stream, reference) != 1) return engine_result::kBadData;
    const std::u16string path = GetReferenceText(reference);
    CloseReference(reference);
    uint32_t chosenFormat = 0;
    uint32_t count = 0;
    if (plat::Failed(ReadStreamU32BE(stream, &chosenFormat)) || plat::Failed(ReadStreamU32BE(stream, &count))) {
        return engine_result::kBadData;
    }
    // A count beyond what the items' members can show is damage, not a wish for that many items.
    if (count > kMaxStoredItemCount) return engine_result::kBadData;
    const bool comma = chosenFormat == 1;
    auto source = std::unique_ptr<CMergeFileSource>(new (std::nothrow) CMergeFileSource(
        path, u"", comma, count, MergeTableOptions{calcRange_, calcTitle_ != 0}, MergeConvertedPair{}));
    if (source == nullptr) return engine_result::kNoMemory;
    DropSource();
    SetItemCount(static_cast<int32_t>(count));
    fileSource_ = std::move(source);
    SetDataSource(fileSource_.get());
    sourceKind_ = comma ? kChosenFormatKind : kPlainKind;
    return engine_result::kOk;
}

void CMergeItemList::ProbeLoadedSource() {
    if (fileSource_ == nullptr) return;
    const std::u16string path = fileSource_->Path();
    // A failed probe changes nothing: the loaded source stays.
    static_cast<void>(SetSource(path, u"", sourceKind_ == kChosenFormatKind ? 1 : 0, itemCount_));
}

std::vector<uint8_t> CMergeItemList::CalcOptionRecord() const {
    std::vector<uint8_t> bytes;
    if (!HasCalcOption()) return bytes;
    plat::BigEndianAppender out(bytes);
    out.Append(kMergeTag);
    out.Append(kVersionTag);
    for (const std::u16string* text : {&calcRangeName_, &calcRange_}) {
        out.Append(static_cast<uint32_t>(text->size()));
        for (const char16_t unit : *text) out.Append(static_cast<uint16_t>(unit));
    }
    out.Append(static_cast<uint32_t>(calcTitle_));
    return bytes;
}

int32_t CMergeItemList::SaveCalcOptionRecord(plat::IStream* stream) const {
    const std::vector<uint8_t> bytes = CalcOptionRecord();
    uint32_t written = 0;
    const bool saved = stream != nullptr && plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
                       written == bytes.size();
    return saved ? engine_result::kOk : engine_result::kWriteFailed;
}

int32_t CMergeItemList::LoadCalcOptionRecord(plat::IStream* stream) {
    if (stream == nullptr) return engine_result::kBadData;
    if (const int32_t tags = ReadTags(stream); tags != engine_result::kOk) return tags;
    // The record may end right after its tags: then nothing is set.
    std::array<uint8_t, 4> length{};
    uint32_t read = 0;
    if (plat::Failed(stream->Read(length.data(), static_cast<uint32_t>(length.size()), &read))) {
        return engine_result::kBadData;
    }
    if (read == 0) return engine_result::kOk;
    if (read != length.size()) return engine_result::kBadData;
    std::u16string rangeName;
    std::u16string range;
    uint32_t title = 0;
    if (!ReadUnits(stream, plat::BigEndianReader(length).U32(), rangeName) || !ReadText(stream, range) ||
        plat::Failed(ReadStreamU32BE(stream, &title))) {
        return engine_result::kBadData;
    }
    SetCalcOption(rangeName, range, static_cast<int32_t>(title));
    return engine_result::kOk;
}

int32_t CMergeItemList::LoadCalcOptionRecord(std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStreamOver(bytes, stream.Out()))) return engine_result::kNoMemory;
    return LoadCalcOptionRecord(stream.Get());
}

}  // namespace vlk

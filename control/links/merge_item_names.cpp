// The items of the print-merge list: their count, their names and what they show, and the
// calc-option record of the document's "ReferenceFiles" element.

#include <algorithm>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/merge_file_source.h"
#include "control/links/merge_item_list.h"
#include "control/mergedata/merge_field_splitter.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr char16_t kItemPrefix[] = u"項目";
constexpr char16_t kItemDigitZero = u'０';
constexpr uint32_t kMergeTag = 0x4D646D73;    // "Mdms"
constexpr uint32_t kVersionTag = 0x562E3031;  // "V.01"

std::u16string FullWidthDigits(int32_t number) {
    std::u16string digits;
    for (const char c : std::to_string(number)) digits += static_cast<char16_t>(kItemDigitZero + (c - '0'));
    return digits;
}

void AppendString(plat::BigEndianAppender& out, const std::u16string& text) {
    out.Append(static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text) out.Append(static_cast<uint16_t>(unit));
}

bool ReadString(plat::BigEndianReader& r, std::u16string& out) {
    const uint32_t n = r.U32();
    if (!r.Ok() || n > r.Remaining() / 2) return false;
    for (uint32_t i = 0; i < n; ++i) out += static_cast<char16_t>(r.U16());
    return true;
}

}  // namespace

void CMergeItemList::SetItemCount(int32_t count) {
    itemCount_ = std::max(count, 1);
    itemNames_.clear();
}

std::u16string CMergeItemList::GetItemName(int32_t number) const {
    if (number < 1 || number > itemCount_) return {};
    const auto index = static_cast<size_t>(number - 1);
    if (index < itemNames_.size() && !itemNames_[index].empty()) return itemNames_[index];
    return kItemPrefix + FullWidthDigits(number);
}

std::u16string CMergeItemList::GetItemValue(int32_t number) const {
    if (currentNumber_ == 0) return GetItemName(number);
    if (number < 1 || fileSource_ == nullptr || source_ != fileSource_.get()) return {};
    const std::optional<std::u16string_view> record = fileSource_->Record(currentNumber_ - 1);
    if (!record) return {};
    size_t start = 0;
    for (int32_t field = 1; field < number; ++field) {
        start = record->find(kFieldSeparator, start);
        if (start == std::u16string_view::npos) return {};
        ++start;
    }
    const size_t end = record->find(kFieldSeparator, start);
    return std::u16string(record->substr(start, end == std::u16string_view::npos ? end : end - start));
}

int32_t CMergeItemList::SetSource(std::u16string_view fileName, std::u16string_view password, int32_t format,
                                  int32_t count) {
    std::optional<MergeFileProbe> probe =
        ProbeMergeFile(fileName, password, format, count, MergeTableOptions{calcRange_, calcTitle_ != 0});
    if (!probe) return 0;
    std::vector<std::u16string> names;
    try {
        names.resize(std::min(probe->names.size(), static_cast<size_t>(std::max(probe->itemCount, 1))));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    std::move(probe->names.begin(), probe->names.begin() + static_cast<std::ptrdiff_t>(names.size()), names.begin());
    if (probe->itemCount != itemCount_) SetItemCount(probe->itemCount);
    itemNames_ = std::move(names);
    SetDataSource(probe->source.get());
    fileSource_ = std::move(probe->source);
    sourceKind_ = probe->sourceKind;
    return 1;
}

void CMergeItemList::DropSource() {
    if (source_ == fileSource_.get()) SetDataSource(nullptr);
    fileSource_.reset();
    sourceKind_ = 0;
}

const std::u16string& CMergeItemList::GetSourcePath() const {
    static const std::u16string kNone;
    return fileSource_ != nullptr ? fileSource_->Path() : kNone;
}

void CMergeItemList::SetCalcOption(std::u16string_view rangeName, std::u16string_view range, int32_t title) {
    calcRangeName_.assign(rangeName);
    calcRange_.assign(range);
    calcTitle_ = title;
}

std::vector<uint8_t> CMergeItemList::CalcOptionRecord() const {
    std::vector<uint8_t> bytes;
    if (!HasCalcOption()) return bytes;
    plat::BigEndianAppender out(bytes);
    out.Append(kMergeTag);
    out.Append(kVersionTag);
    AppendString(out, calcRangeName_);
    AppendString(out, calcRange_);
    out.Append(static_cast<uint32_t>(calcTitle_));
    return bytes;
}

int32_t CMergeItemList::LoadCalcOptionRecord(std::span<const uint8_t> bytes) {
    plat::BigEndianReader r(bytes);
    const uint32_t tag = r.U32();
    const uint32_t version = r.U32();
    if (!r.Ok()) return engine_result::kBadData;
    if (tag != kMergeTag || version != kVersionTag) return engine_result::kUnsupportedVersion;
    if (r.Remaining() == 0) return engine_result::kOk;  // the record ends before its first length
    std::u16string rangeName;
    std::u16string range;
    if (!ReadString(r, rangeName) || !ReadString(r, range)) return engine_result::kBadData;
    const auto title = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return engine_result::kBadData;
    SetCalcOption(rangeName, range, title);
    return engine_result::kOk;
}

}  // namespace vlk

// The items of the print-merge list: their count, their names and what they show, and the data
// file they come from.

#include <algorithm>
#include <new>

#include "control/links/merge_file_source.h"
#include "control/links/merge_item_list.h"
#include "control/mergedata/merge_field_splitter.h"

namespace vlk {

namespace {

constexpr char16_t kItemPrefix[] = u"項目";
constexpr char16_t kItemDigitZero = u'０';

// Works digit by digit because the full-width digits are consecutive code units: 12 becomes "１２".
std::u16string FullWidthDigits(int32_t number) {
    std::u16string digits;
    for (const char c : std::to_string(number)) digits += static_cast<char16_t>(kItemDigitZero + (c - '0'));
    return digits;
}

}  // namespace

// Clears the names as well, so a caller that has names must set them after this call.
void CMergeItemList::SetItemCount(int32_t count) {
    itemCount_ = std::max(count, 1);
    itemNames_.clear();
}

std::u16string CMergeItemList::GetItemName(int32_t number) const {
    if (number < 1 || number > itemCount_) return {};
    const auto index = static_cast<size_t>(number - 1);
    // itemNames_ may be shorter than itemCount_, and an empty entry also means the default name.
    if (index < itemNames_.size() && !itemNames_[index].empty()) return itemNames_[index];
    return kItemPrefix + FullWidthDigits(number);
}

std::u16string CMergeItemList::GetItemValue(int32_t number) const {
    if (currentNumber_ == 0) return GetItemName(number);
    // currentNumber_ counts records of source_, so it may index the file's records only while the
    // file is that source.
    if (number < 1 || fileSource_ == nullptr || source_ != fileSource_.get()) return {};
    const std::optional<std::u16string_view> record = fileSource_->Record(currentNumber_ - 1);
    if (!record) return {};
    size_t start = 0;
    // Skips number - 1 separators: for field 3 of "a", "b", "c" it passes two and stops at "c".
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
        // Allocated before any member changes, so running out of memory here leaves the list as it
        // was. Names beyond the item count are cut off.
        names.resize(std::min(probe->names.size(), static_cast<size_t>(std::max(probe->itemCount, 1))));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    std::move(probe->names.begin(), probe->names.begin() + static_cast<std::ptrdiff_t>(names.size()), names.begin());
    if (probe->itemCount != itemCount_) SetItemCount(probe->itemCount);
    // Must follow SetItemCount, which would clear the new names.
    itemNames_ = std::move(names);
    // source_ is switched first, because the next assignment destroys the previous file source it
    // may still point to.
    SetDataSource(probe->source.get());
    fileSource_ = std::move(probe->source);
    sourceKind_ = probe->sourceKind;
    return 1;
}

void CMergeItemList::DropSource() {
    // A source set from elsewhere stays attached; the file's own is detached before reset()
    // destroys it.
    if (source_ == fileSource_.get()) SetDataSource(nullptr);
    fileSource_.reset();
    sourceKind_ = 0;
}

const std::u16string& CMergeItemList::GetSourcePath() const {
    // Static, so that the returned reference stays valid after the call.
    static const std::u16string kNone;
    return fileSource_ != nullptr ? fileSource_->Path() : kNone;
}

// Stores the option without probing the attached file again; SetSource passes the range and title
// to its probe, so they must be set before it.
void CMergeItemList::SetCalcOption(std::u16string_view rangeName, std::u16string_view range, int32_t title) {
    calcRangeName_.assign(rangeName);
    calcRange_.assign(range);
    calcTitle_ = title;
}

}  // namespace vlk

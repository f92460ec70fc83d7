/*
 * Keeps a document's information as one property list and gives typed access to its standard
 * entries. Read builds a fresh list with the standard properties first, fills it from the decoded
 * bytes and replaces the old list only on success; Write encodes the list again. The getters and
 * setters find a standard property by its position, so the enum, the table of names and types, and
 * the front of the list must keep the same order. Numbers, moments and durations share one
 * unsigned 32-bit value field, and the property's type decides how it is read.
 */
#include "platform/convlib/document_information.h"

#include <array>
#include <limits>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/library_results.h"

namespace plat {

namespace {

// The name is what a property is matched by in a stored list, so changing one would orphan the
// values in existing documents. The type guards both loading and the typed getters.
struct StandardProperty {
    std::u16string_view name;
    PropertyType type;
};

// By InformationItem.
constexpr std::array<StandardProperty, kInformationItemCount> kStandardProperties = {{
    {u"FileName", PropertyType::kText},
    {u"FolderName", PropertyType::kText},
    {u"作成者", PropertyType::kText},
    {u"作成日時", PropertyType::kMoment},
    {u"Subject", PropertyType::kText},
    {u"キーワード", PropertyType::kText},
    {u"前回更新者", PropertyType::kText},
    {u"前回更新日時", PropertyType::kMoment},
    {u"更新回数", PropertyType::kSigned},
    {u"総編集時間", PropertyType::kDuration},
    {u"前回印刷日時", PropertyType::kMoment},
    {u"用紙サイズ", PropertyType::kText},
    {u"ページ数", PropertyType::kSigned},
    {u"最終アクセス者", PropertyType::kText},
}};

size_t IndexOf(InformationItem item) {
    return static_cast<size_t>(item);
}

// Empty texts and zero values stand for "not set"; a zero moment is what GetMoment and RecordSave
// test for.
DocumentProperties StandardList() {
    DocumentProperties list;
    for (const StandardProperty& standard : kStandardProperties) {
        list.push_back(DocumentProperty{std::u16string(standard.name), standard.type, {}, 0});
    }
    return list;
}

bool IsStandardName(std::u16string_view name) {
    for (const StandardProperty& standard : kStandardProperties) {
        if (standard.name == name) return true;
    }
    return false;
}

// The limit counts UTF-16 units, not characters. A shorter text passes unchanged.
std::u16string CutText(std::u16string_view text) {
    return std::u16string(text.substr(0, kMaxPropertyTextUnits));
}

std::u16string DecimalText(uint32_t value, size_t minimumDigits) {
    std::u16string digits;
    // Digits are taken from the low end and put in front. The loop runs at least once, so 0 gives
    // "0"; 5 with two digits gets a second round and gives "05".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0 || digits.size() < minimumDigits);
    return digits;
}

}  // namespace

DocumentInformation::DocumentInformation() : properties_(StandardList()) {
    SetPageCount(kPageCountUnknown);
}

std::u16string_view DocumentInformation::PropertyName(InformationItem item) {
    return kStandardProperties[IndexOf(item)].name;
}

PropertyType DocumentInformation::PropertyTypeOf(InformationItem item) {
    return kStandardProperties[IndexOf(item)].type;
}

// Indexing without a search is valid only because the constructor and Read both start from
// StandardList and nothing removes or reorders entries.
DocumentProperty& DocumentInformation::At(InformationItem item) {
    return properties_[IndexOf(item)];
}

const DocumentProperty& DocumentInformation::At(InformationItem item) const {
    return properties_[IndexOf(item)];
}

HRESULT DocumentInformation::Read(std::span<const uint8_t> item) {
    DocumentProperties read;
    if (const HRESULT hr = DecodeDocumentProperties(item, read); Failed(hr)) return hr;
    DocumentProperties list = StandardList();
    for (DocumentProperty& standard : list) {
        // Matching by name lets the stored order differ; a property the document lacks keeps its
        // empty default.
        const DocumentProperty* found = FindProperty(read, standard.name);
        if (found == nullptr) continue;
        if (found->type != standard.type) return STG_E_DOCFILECORRUPT;
        standard = *found;
    }
    for (DocumentProperty& other : read) {
        // The standard properties are already in the list, so only the document's other properties
        // can be dropped for lack of room.
        if (list.size() == kMaxProperties) break;
        if (!IsStandardName(other.name)) list.push_back(std::move(other));
    }
    properties_ = std::move(list);
    return S_OK;
}

std::vector<uint8_t> DocumentInformation::Write() const {
    return EncodeDocumentProperties(properties_);
}

void DocumentInformation::SetPath(std::u16string_view path) {
    const PathParts parts = ConversionLibrary::SplitPath(path);
    std::u16string name = parts.name;
    if (!parts.extension.empty()) name.append(u".").append(parts.extension);
    std::u16string_view folder = parts.folder;
    // Drops the closing separator, but a folder of a single character stays, so a bare root does
    // not become empty.
    if (folder.size() > 1) folder.remove_suffix(1);
    At(InformationItem::kFileName).text = CutText(name);
    At(InformationItem::kFolderName).text = CutText(folder);
}

void DocumentInformation::SetPageCount(int32_t pages) {
    // A negative count survives the unsigned field: -26 is stored as 4294967270 and GetNumber
    // casts it back to -26.
    At(InformationItem::kPageCount).value = static_cast<uint32_t>(pages);
}

HRESULT DocumentInformation::GetText(InformationItem item, std::u16string& text) const {
    if (!IsTextProperty(PropertyTypeOf(item))) return E_INVALIDARG;
    text = At(item).text;
    return S_OK;
}

HRESULT DocumentInformation::SetText(InformationItem item, std::u16string_view text) {
    if (!IsTextProperty(PropertyTypeOf(item)) || item == InformationItem::kFileName ||
        item == InformationItem::kFolderName) {
        return E_INVALIDARG;
    }
    At(item).text = CutText(text);
    return S_OK;
}

HRESULT DocumentInformation::GetNumber(InformationItem item, int32_t& number) const {
    if (PropertyTypeOf(item) != PropertyType::kSigned) return E_INVALIDARG;
    number = static_cast<int32_t>(At(item).value);
    return S_OK;
}

HRESULT DocumentInformation::GetMoment(InformationItem item, PropertyMoment& moment) const {
    if (PropertyTypeOf(item) != PropertyType::kMoment) return E_INVALIDARG;
    const PropertyMoment kept = MomentOfValue(At(item).value);
    // The caller's moment is left untouched when there is none.
    if (kept.IsNone()) return library_error::kNoAnswer;
    moment = kept;
    return S_OK;
}

HRESULT DocumentInformation::GetEditingTimeText(std::u16string& text) const {
    // For 45296 seconds this gives 12 hours, 34 minutes and 56 seconds: "12:34:56.00". Hours are
    // neither padded nor wrapped at 24, and the hundredths are fixed because only whole seconds
    // are kept.
    const uint32_t seconds = At(InformationItem::kEditingTime).value;
    text = DecimalText(seconds / 3600, 1) + u":" + DecimalText(seconds / 60 % 60, 2) + u":" +
           DecimalText(seconds % 60, 2) + u".00";
    return S_OK;
}

void DocumentInformation::RecordSave(const PropertyMoment& now, std::u16string_view user, uint32_t editingSeconds) {
    const uint32_t moment = ValueOfMoment(now);
    // A creation value of 0 marks a document never saved, so the author and creation moment are
    // set once and later saves leave them alone.
    if (At(InformationItem::kCreated).value == 0) {
        At(InformationItem::kCreated).value = moment;
        At(InformationItem::kAuthor).text = CutText(user);
    }
    At(InformationItem::kLastUpdated).value = moment;
    At(InformationItem::kLastUpdater).text = CutText(user);
    uint32_t& count = At(InformationItem::kUpdateCount).value;
    // Stops at 2147483647, since GetNumber reads the count as signed and one more would turn it
    // negative.
    if (count < static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) ++count;
    uint32_t& editing = At(InformationItem::kEditingTime).value;
    // Compares against the room left, because the sum itself could wrap: with 4294967290 kept, 5
    // seconds fit, so adding 10 gives the maximum.
    editing = editingSeconds > std::numeric_limits<uint32_t>::max() - editing ? std::numeric_limits<uint32_t>::max()
                                                                              : editing + editingSeconds;
}

void DocumentInformation::RecordPrint(const PropertyMoment& now) {
    At(InformationItem::kLastPrinted).value = ValueOfMoment(now);
}

}  // namespace plat

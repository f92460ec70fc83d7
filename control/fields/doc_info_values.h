#pragma once
// The values that document-information fields show: the table of the seventeen items (display
// name, the document property each reads, whether a field may write it back, which half of a
// moment it shows) and the text of an item's current value, taken from the open document's
// information object or, without one, from the property list of the document's file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/convlib/document_information.h"

namespace vlk {

enum class DocInfoPart : uint8_t {
    kWhole,
    kDate,  // the date of a moment
    kTime,  // the time of a moment (or a duration)
};

struct DocInfoItem {
    std::u16string_view displayName;
    plat::InformationItem source;  // the property read (its name: DocumentInformation::PropertyName)
    bool editable;                 // a field may write its value back
    DocInfoPart part;
};

// In the order of the item numbers of document-information fields.
inline constexpr std::array<DocInfoItem, 17> kDocInfoItems = {{
    {u"ﾌｧｲﾙ名", plat::InformationItem::kFileName, false, DocInfoPart::kWhole},
    {u"ﾌｫﾙﾀﾞ名", plat::InformationItem::kFolderName, false, DocInfoPart::kWhole},
    {u"作成者", plat::InformationItem::kAuthor, false, DocInfoPart::kWhole},
    {u"作成日付", plat::InformationItem::kCreated, false, DocInfoPart::kDate},
    {u"作成時刻", plat::InformationItem::kCreated, false, DocInfoPart::kTime},
    {u"見出し", plat::InformationItem::kSubject, true, DocInfoPart::kWhole},
    {u"ｷｰﾜｰﾄﾞ", plat::InformationItem::kKeywords, true, DocInfoPart::kWhole},
    {u"前回更新者", plat::InformationItem::kLastUpdater, false, DocInfoPart::kWhole},
    {u"前回更新日付", plat::InformationItem::kLastUpdated, false, DocInfoPart::kDate},
    {u"前回更新時刻", plat::InformationItem::kLastUpdated, false, DocInfoPart::kTime},
    {u"更新回数", plat::InformationItem::kUpdateCount, false, DocInfoPart::kWhole},
    {u"総編集時間", plat::InformationItem::kEditingTime, false, DocInfoPart::kTime},
    {u"前回印刷日付", plat::InformationItem::kLastPrinted, false, DocInfoPart::kDate},
    {u"前回印刷時刻", plat::InformationItem::kLastPrinted, false, DocInfoPart::kTime},
    {u"用紙ｻｲｽﾞ", plat::InformationItem::kPaperSize, false, DocInfoPart::kWhole},
    {u"総ﾍﾟｰｼﾞ数", plat::InformationItem::kPageCount, false, DocInfoPart::kWhole},
    {u"現在編集者", plat::InformationItem::kCurrentEditor, true, DocInfoPart::kWhole},
}};

// The bit of a value's flag word that marks an item a field may write back.
inline constexpr uint32_t kEditableValueFlag = 0x400;
// What a field shows for a value that cannot be had or is empty.
inline constexpr std::u16string_view kNoValueText = u" ";

// The row of a display name (compared exactly); null for a name not in the table.
const DocInfoItem* FindDocInfoItem(std::u16string_view displayName);

// Where the values come from: the open document's information object when there is one,
// otherwise the property list of the document's file.
struct DocInfoSource {
    const plat::DocumentInformation* information = nullptr;
    const plat::DocumentProperties* fileProperties = nullptr;
};

struct DocInfoValue {
    std::u16string text;
    uint32_t flags = 0;  // kEditableValueFlag for the items a field may write back
    plat::PropertyType type = plat::PropertyType::kText;
};

// The current value of the item named displayName. False when the name is not in the table or
// its property is not among the source's. A value that cannot be had, an empty text and a
// number the document keeps hidden show as kNoValueText. Texts as they are; numbers in
// decimal (a page count the document cannot give, and any negative count, as 0); moments by
// their date ("98/12/31") or time ("13:05:09"); the editing time in whole minutes, a minute
// counted from 30 seconds on.
[[nodiscard]] bool LookupDocInfoValue(std::u16string_view displayName, const DocInfoSource& source, DocInfoValue& out);

// The decimal digits of value below 10^5 (digits 5) or 10^10 (any other count), without leading
// zeros ("0" for none), after a "-" when minus is set.
std::u16string FormatDecimal(uint64_t value, bool minus, int32_t digits);

// Whole minutes of an editing-time text "h:m:s.f": h x 60 + m, plus one when s > 29.
int64_t EditingMinutes(std::u16string_view text);

// The last print date (year, month, day) or time (hour, minute, second) as the item
// "前回印刷日付" or "前回印刷時刻" shows it: three numbers, each behind one separator; a part
// that is missing stays 0. False when the item cannot be looked up.
[[nodiscard]] bool GetLastPrintDate(const DocInfoSource& source, int32_t& year, int32_t& month, int32_t& day);
[[nodiscard]] bool GetLastPrintTime(const DocInfoSource& source, int32_t& hour, int32_t& minute, int32_t& second);

// A year as a two-digit date shows it, with its century: 0 to 88 are 2000 to 2088, 89 to 99
// are 1989 to 1999; any other year is already whole and stays as it is.
int32_t YearWithCentury(int32_t year);

}  // namespace vlk

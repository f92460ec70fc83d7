/*
 * Reads the document's information properties into a nested macro array that stays alive between
 * calls, then answers counts, elements and label searches from that copy. The entry table fixes
 * the order of the list and the conversion of each value; the rebuild walks it, fetching a
 * property where one is named and passing the value on to be converted. Counting, reading an item
 * and searching do not rebuild, so they answer from the last build until the list is rebuilt or
 * cleared.
 */
#include "library/insert/field_docinfo_list.h"

#include "common/runtime/date_time_words.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/document_information_text.h"
#include "library/file/file_dialog_values.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/field_kinds.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

enum class Shown { kAsRead, kDate, kTime, kMinutes };

struct DocInfoEntry {
    const char16_t* label;
    const char16_t* property;  // null: the value read for the entry before
    Shown shown;
};

// Order matters twice here. The position, counted from 1, is the entry number callers use, and a
// null property must directly follow the date entry whose value it shares: entry 5 shows the time
// of the CreatedDate value read for entry 4.
constexpr DocInfoEntry kEntries[] = {
    {u"ﾌｧｲﾙ名", u"Name", Shown::kAsRead},
    {u"ﾌｫﾙﾀﾞ名", u"Path", Shown::kAsRead},
    {u"作成者", u"Author", Shown::kAsRead},
    {u"作成日付", u"CreatedDate", Shown::kDate},
    {u"作成時刻", nullptr, Shown::kTime},
    {u"見出し", u"Title", Shown::kAsRead},
    {u"ｷｰﾜｰﾄﾞ", u"Keyword", Shown::kAsRead},
    {u"前回更新者", u"Modifier", Shown::kAsRead},
    {u"前回更新日付", u"ModifiedDate", Shown::kDate},
    {u"前回更新時刻", nullptr, Shown::kTime},
    {u"更新回数", u"ModifiedCount", Shown::kAsRead},
    {u"総編集時間", u"EditingTime", Shown::kMinutes},
    {u"前回印刷日付", u"PrintedDate", Shown::kDate},
    {u"前回印刷時刻", nullptr, Shown::kTime},
    {u"用紙ｻｲｽﾞ", u"PaperSize", Shown::kAsRead},
    {u"総ﾍﾟｰｼﾞ数", u"PageCount", Shown::kAsRead},
    {u"現在編集者", u"CurrentAccessedBy", Shown::kAsRead},
};

CMacroValue& List() {
    // Allocated on first use and never deleted, so no destructor runs for it at program exit;
    // ClearDocInfoList empties the contents instead.
    static auto* const list = new CMacroValue;
    return *list;
}

void ShownValue(const CMacroValue& read, Shown shown, CMacroValue& out) {
    const CMacroValue& value = kelto::Dereferenced(read);
    if (shown == Shown::kAsRead) {
        out.CopyResolved(value, kelto::macro_tag::kResolveAll);
        return;
    }
    if (shown == Shown::kMinutes) {
        out.SetLong(MinutesOfTimeValue(value));
        return;
    }
    // A missing moment stays in the list as empty text; without this test it would reach the type
    // mismatch below.
    if (kelto::IsEmptyValue(value) || (IsTextValue(value) && TextOf(value).empty())) {
        SetTextValue(out, u"");
        return;
    }
    const uint32_t wanted = shown == Shown::kDate ? kelto::macro_type::kDate : kelto::macro_type::kTime;
    if (value.GetType() == wanted) {
        out.Copy(value);
        return;
    }
    // The information object gives a moment as its text; any other value is no moment.
    const std::optional<MomentParts> moment = IsTextValue(value) ? ParseMomentText(TextOf(value)) : std::nullopt;
    // The raise has to leave the function, because the lines after it dereference the moment.
    if (!moment) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    if (shown == Shown::kDate) {
        out.SetDate(kelto::runtime::PackDate(moment->year, moment->month, moment->day));
    } else {
        out.SetTime(kelto::runtime::PackTime(moment->hour, moment->minute, moment->second, 0));
    }
}

}  // namespace

void RebuildDocInfoList() {
    CMacroValue& list = List();
    list.Clear();
    list.MakeArray();
    const plat::ComPtr<kelto::CDispatchPart> information = ObjectOnGlobal(u"Document", u"Information");
    CMacroValue read;
    int32_t entry = 1;
    for (const DocInfoEntry& item : kEntries) {
        if (item.property) {
            // Clearing first keeps a failed fetch, or a document without the object, from showing
            // the previous entry's value. An entry with no property skips this block and so reuses
            // what the last fetch left.
            read.Clear();
            if (information) static_cast<void>(GetPropertyByName(*information, item.property, read));
        }
        CMacroValue& slot = list.GetArray()->Slot(MacroArray::Key{entry++});
        slot.MakeArray();
        SetTextValue(slot.GetArray()->Slot(MacroArray::Key{1}), item.label);
        ShownValue(read, item.shown, slot.GetArray()->Slot(MacroArray::Key{2}));
    }
}

int32_t DocInfoCount() {
    const CMacroValue& list = List();
    return list.GetType() == kelto::macro_type::kArray && list.GetArray() ? static_cast<int32_t>(list.GetArray()->Count()) : 0;
}

void DocInfoElement(int32_t entry, int32_t element, CMacroValue& out) {
    out.Clear();
    // The count is 0 unless the list holds an array, so elements are looked up only after a build.
    const CMacroValue* item = DocInfoCount() > 0 ? ArrayElement(List(), entry) : nullptr;
    const CMacroValue* value = item ? ArrayElement(*item, element) : nullptr;
    if (value) out.CopyResolved(*value, kelto::macro_tag::kResolveAll);
}

int32_t SearchDocInfoList(std::u16string_view label) {
    const int32_t count = DocInfoCount();
    for (int32_t entry = 1; entry <= count; ++entry) {
        CMacroValue name;
        DocInfoElement(entry, 1, name);
        if (IsTextValue(name) && TextOf(name) == label) return entry;
    }
    // With all 17 entries built, an unknown label gives 18. DocInfoElement finds no entry there
    // and leaves its output empty, so callers can pass the result on unchecked.
    return count + 1;
}

void ClearDocInfoList() { List().Clear(); }

void GetDocInfoListProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    RebuildDocInfoList();
    result.Copy(List());
}

void GetDocInfoItemCountProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(DocInfoCount()); }

void GetDocInfoItemProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    DocInfoElement(FieldNumber(args.GetItem(0)), FieldNumber(args.GetItem(1)), result);
}

void SearchDocInfoListProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(SearchDocInfoList(TextOf(*args.GetItem(0))));
}

}  // namespace klib

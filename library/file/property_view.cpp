/*
 * Fills a property view's record list with the document properties of one file. A fixed table
 * pairs each row title with the property to read and the way to show it, and its order is the row
 * order, counted from 1 in the view's records. The procedure adds the titles to a list that is
 * still empty, opens the path in the shared information object, turns each property into text and
 * writes it as the row's data, then closes the object and refreshes the view.
 */
#include "library/file/property_view.h"

#include <array>
#include <cstdint>
#include <string>

#include "library/file/document_management.h"
#include "library/file/file_dialog_values.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"
#include "platform/util/utf16_string.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// Selects how RowText words a value: plain text, minutes followed by their unit, or a page number
// followed by its unit.
enum class Shown { kText, kMinutes, kPages };

struct Row {
    const char16_t* title;
    const char16_t* property;
    Shown shown;
};

// Position matters: entry i fills record i + 1, and kFirstPagedRow and kLastPagedRow count in the
// same order, so a row added or moved ahead of the page count means adjusting both.
constexpr std::array<Row, 14> kRows = {{
    {u"ﾌｧｲﾙ名", u"Name", Shown::kText},
    {u"ﾌｫﾙﾀﾞ", u"Path", Shown::kText},
    {u"作成者", u"Author", Shown::kText},
    {u"作成日時", u"CreatedDate", Shown::kText},
    {u"見出し", u"Title", Shown::kText},
    {u"ｷｰﾜｰﾄﾞ", u"Keyword", Shown::kText},
    {u"前回更新者", u"Modifier", Shown::kText},
    {u"前回更新日時", u"ModifiedDate", Shown::kText},
    {u"更新回数", u"ModifiedCount", Shown::kText},
    {u"総編集時間", u"EditingTime", Shown::kMinutes},
    {u"前回印刷日時", u"PrintedDate", Shown::kText},
    {u"用紙ｻｲｽﾞ", u"PaperSize", Shown::kText},
    {u"総ﾍﾟｰｼﾞ数", u"PageCount", Shown::kPages},
    {u"現在編集者", u"CurrentAccessedBy", Shown::kText},
}};
// The rows a document without pages leaves empty: count, editing time, print date, paper, pages.
constexpr int32_t kFirstPagedRow = 9;
constexpr int32_t kLastPagedRow = 13;

// A member's value; empty when the object has no such member.
void Read(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& out) {
    // Cleared before the read and again after a failed one, so the caller gets either this
    // property's value or an empty one, not a leftover.
    out.Clear();
    if (!GetPropertyByName(object, name, out)) out.Clear();
}

std::u16string Decimal(int32_t n) { return plat::Utf8ToUtf16(std::to_string(n)); }

void RowText(const Row& row, const CMacroValue& value, CMacroValue& text) {
    const CMacroValue& given = kelto::Dereferenced(value);
    switch (row.shown) {
        case Shown::kMinutes: SetTextValue(text, Decimal(MinutesOfTimeValue(given)) + u" 分"); break;
        case Shown::kPages: SetTextValue(text, Decimal(given.ToLong()) + u" ﾍﾟｰｼﾞ"); break;
        case Shown::kText: SetTextValue(text, TextOf(given)); break;
    }
}

void SetRowData(kelto::CDispatchPart& records, int32_t row, const CMacroValue& data) {
    CMacroValue record;
    CallDefaultMember(records, record, CMacroArgSpec().SetLong(row));
    const DispatchPtr part = ObjectOf(record);
    if (!part) return;
    // The data goes out by reference, which needs a modifiable variable; this copy lives until the
    // call has returned and leaves the caller's value alone.
    CMacroValue copy;
    copy.Copy(data);
    (void)PutPropertyByName(*part, u"Data", CMacroArgSpec().SetValueRef(&copy));
}

}  // namespace

void FilerSetPropertyViewProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr view = RequireObject(kelto::Dereferenced(*args.GetItem(0)));
    const std::u16string path = args.GetCount() > 1 ? TextOf(kelto::Dereferenced(*args.GetItem(1))) : std::u16string();
    const CMacroValue* showFlag = args.GetCount() > 2 ? &kelto::Dereferenced(*args.GetItem(2)) : nullptr;
    // A flag left out and one passed as an empty value both mean show; otherwise its truth value
    // decides.
    const bool show = !showFlag || IsEmptyValue(*showFlag) || showFlag->ToBool();

    CMacroValue recordsValue;
    Read(*view, u"Records", recordsValue);
    const DispatchPtr records = RequireObject(kelto::Dereferenced(recordsValue));
    const DispatchPtr info = GetVldocumentObject();
    CMacroValue count;
    Read(*records, u"Count", count);
    // A view filled by an earlier call already has its records, and adding the titles again would
    // double the rows.
    if (kelto::Dereferenced(count).ToLong() == 0) {
        for (const Row& row : kRows) (void)CallMethodByName(*records, u"Add", nullptr, CMacroArgSpec().SetWide(row.title));
    }
    (void)PutPropertyByName(*view, u"xvlVirtualNoEntry", CMacroArgSpec().SetBool(0));
    if (!show) {
        (void)PutPropertyByName(*view, u"NoEntryMsg", CMacroArgSpec().SetWide(u"表示できません"));
        (void)PutPropertyByName(*view, u"xvlVirtualNoEntry", CMacroArgSpec().SetBool(1));
        (void)CallMethodByName(*view, u"Refresh", nullptr);
        result.SetBool(0);
        return;
    }
    // A file that cannot be opened still fills the rows from what the object then answers.
    (void)CallMethodByName(*info, u"Open", nullptr, CMacroArgSpec().SetWide(path.c_str()));
    for (size_t i = 0; i < kRows.size(); ++i) {
        CMacroValue value;
        Read(*info, kRows[i].property, value);
        CMacroValue text;
        RowText(kRows[i], value, text);
        SetRowData(*records, static_cast<int32_t>(i + 1), text);
    }
    CMacroValue pages;
    Read(*info, u"PageCount", pages);
    // Has to follow the loop, because it overwrites texts such as "0 ﾍﾟｰｼﾞ" that were just written
    // to rows 9 to 13; row 14 keeps its text.
    if (kelto::Dereferenced(pages).ToLong() == 0) {
        for (int32_t row = kFirstPagedRow; row <= kLastPagedRow; ++row) SetRowData(*records, row, CMacroValue());
    }
    (void)CallMethodByName(*info, u"Close", nullptr);
    (void)CallMethodByName(*view, u"Refresh", nullptr);
    result.SetBool(1);
}

}  // namespace klib

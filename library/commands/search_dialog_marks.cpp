/*
 * Fills the lists of the search dialogs and edits the search string in their text controls. The
 * procedures find their dialog and control by name and do nothing if one is missing. A mark from a
 * key or from the list goes through InsertMark, which reads caret and text, rebuilds the text and
 * puts the caret back. OpenPieceDialogProcedure instead runs a sub-dialog and splices the answer,
 * read from the parent's TextBack member, into the combo's text.
 */
#include "library/commands/search_dialog_marks.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/search_dialog_access.h"
#include "library/commands/search_function_chars.h"
#include "library/commands/search_history.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

constexpr const char16_t* kStyleItems[] = {
    u"ｱﾝﾀﾞｰﾗｲﾝ", u"取消ﾗｲﾝ", u"ｱｯﾊﾟｰﾗｲﾝ", u"文字囲", u"塗りつぶし", u"飾り色", u"文字色",
    u"回転角", u"傍点", u"反転", u"中抜き", u"影文字", u"ﾌｫﾝﾄ", u"斜体", u"太字",
    u"文字ｻｲｽﾞ", u"拡大率", u"行送り調整", u"字間", u"ﾍﾞｰｽ位置ｼﾌﾄ"};
constexpr const char16_t* kDirectionItems[] = {u"文書末", u"文書頭", u"全文書"};
constexpr int32_t kMarkTypes = 7;
constexpr int32_t kSelectEvent = 1;
constexpr char16_t kCombo[] = u"UnicodeCombo1";
constexpr char16_t kPieceFromSelection[] = u"検索05";
constexpr char16_t kPieceResettingRunValue[] = u"検索02";

SearchDispatch ControlOfArguments(kelto::CMacroArgs& args) {
    return ControlOfOpenDialog(TextArgumentAt(args, 0), TextArgumentAt(args, 1));
}

template <class Items>
void FillList(kelto::CDispatchPart& control, const Items& items) {
    static_cast<void>(CallMethodByName(control, u"RemoveAll", nullptr));
    for (const auto& item : items) {
        const std::u16string text(item);
        static_cast<void>(CallMethodByName(control, u"AddTail", nullptr, CMacroArgSpec().SetWide(text.c_str())));
    }
}

// Puts `mark` in at the caret of a text control and the caret after it; `beforeBuild` runs
// between the text's read and the new text's build, `afterSet` after the text is set.
template <class BeforeBuild, class AfterSet>
void InsertMark(kelto::CDispatchPart& control, std::u16string_view mark, BeforeBuild beforeBuild, AfterSet afterSet) {
    // Caret and text are both read before beforeBuild runs, so what that step does to the control
    // cannot move the place of the mark.
    const int32_t caret = CaretOffsetOf(control);
    const std::u16string text = UnicodeTextOf(control);
    beforeBuild();
    PutUnicodeText(control, InsertStringAt(text, mark, caret));
    afterSet();
    // Comes last, so that the focus and selection changes afterSet may make cannot move the caret
    // again. With the caret at 2 the mark goes in at 2 and the caret ends at 3.
    PutCaret(control, caret + 1);
}

void FocusWithoutSelection(kelto::CDispatchPart& control) {
    static_cast<void>(CallMethodByName(control, u"SetFocus", nullptr));
    PutLongMember(control, u"SelLength", 0);
}

// Item 1 of the run-only values of the dialog data "Search" set to 0.
void ResetRunValue() {
    CMacroValue data;
    LoadSearchData(data);
    // The slot is held by reference, so the changes land in data itself. A value there that is not
    // an array is dropped for a new one; an existing array keeps its other items.
    CMacroValue& run = data.GetArray()->Slot(MacroArray::Key{3});
    if (run.GetType() != kelto::macro_type::kArray) {
        run.Clear();
        run.MakeArray();
    }
    run.GetArray()->Slot(MacroArray::Key{1}).SetLong(0);
    SaveDialogData(data, DialogKeys::kProfile);
}

// A part of `text` from `from`, `count` units at most, both clamped to the text.
std::u16string_view PartOf(std::u16string_view text, int32_t from, int32_t count) {
    // Clamping keeps start within the text, so substr cannot throw. For a text of 5 units, from 7
    // gives start 5 and length 0, an empty part; a negative from starts at 0. The view points into
    // text, which must outlive it.
    const std::size_t start = std::clamp<int64_t>(from, 0, static_cast<int64_t>(text.size()));
    const std::size_t length = std::clamp<int64_t>(count, 0, static_cast<int64_t>(text.size() - start));
    return text.substr(start, length);
}

}  // namespace

std::vector<std::u16string> MarkListEntries(int32_t level) {
    // Levels nest: 1 or below lists mark type 1, level 2 types 1 to 3, a higher level types 1 to
    // 7.
    const int32_t count = level <= 1 ? 1 : level == 2 ? 3 : kMarkTypes;
    std::vector<std::u16string> entries;
    for (int32_t type = 1; type <= count; ++type) entries.push_back(MarkLabelOfType(type));
    return entries;
}

void EntryStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (const SearchDispatch control = ControlOfArguments(args)) FillList(*control, kStyleItems);
}

void EntryDirectionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (const SearchDispatch control = ControlOfArguments(args)) FillList(*control, kDirectionItems);
}

void EntryMarkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (const SearchDispatch control = ControlOfArguments(args)) FillList(*control, MarkListEntries(LongArgumentAt(args, 2)));
}

void ShortcutMarkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string mark = ShortcutFunctionChar(LongArgumentAt(args, 2), LongArgumentAt(args, 3), LongArgumentAt(args, 4));
    if (mark.empty()) return;
    const SearchDispatch control = ControlOfArguments(args);
    if (!control) return;
    InsertMark(
        *control, mark,
        [] {
            if (const SearchDispatch workPlace = ObjectOnGlobal(u"Application", u"WorkPlace")) {
                static_cast<void>(CallMethodByName(*workPlace, u"Dispel", nullptr));
            }
        },
        [] {});
}

void SelectMarkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (LongArgumentAt(args, 3) != kSelectEvent) return;
    const char16_t mark = MarkOfType(LongArgumentAt(args, 2));
    if (mark == 0) return;
    const SearchDispatch control = ControlOfArguments(args);
    if (!control) return;
    InsertMark(*control, std::u16string(1, mark), [] {}, [&] { FocusWithoutSelection(*control); });
}

void OpenPieceDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string parentName = TextArgumentAt(args, 0);
    const std::u16string subName = TextArgumentAt(args, 1);
    const SearchDispatch parent = OpenSearchDialog(parentName);
    if (!parent) return;
    const SearchDispatch combo = ControlOfDialog(*parent, kCombo);
    if (!combo) return;
    // Caret and selection are taken before the sub-dialog runs, since the splice below needs the
    // place they had when it opened.
    const int32_t caret = CaretOffsetOf(*combo);
    const int32_t selStart = LongMemberOf(*combo, u"SelStart");
    const int32_t selLength = LongMemberOf(*parent, u"M_SelLength");
    if (subName == kPieceResettingRunValue) ResetRunValue();
    // Emptied so that a text left by an earlier sub-dialog cannot be put in again.
    PutTextMember(*parent, u"TextBack", u"");
    CMacroValue created;
    CallProcedure(u"DialogsAdd", &created, CMacroArgSpec().SetWide(subName.c_str()));
    const SearchDispatch sub = ObjectOf(kelto::Dereferenced(created));
    if (!sub) return;
    PutTextMember(*sub, u"ParentDialogName", parentName);
    bool replaceSelection = false;
    if (subName == kPieceFromSelection) {
        const std::u16string selected = TextMemberOf(*parent, u"M_SelText");
        if (!selected.empty()) {
            if (const SearchDispatch edit = ControlOfDialog(*sub, u"EditText1")) {
                PutTextMember(*edit, u"Text", CutAtFunctionChar(selected, 0));
            }
            // Set even if the sub-dialog has no EditText1: a selected text is replaced by the
            // answer, whereas without one the answer goes in at the caret.
            replaceSelection = true;
        }
    }
    CMacroValue answer;
    static_cast<void>(CallMethodByName(*sub, u"DoModal", &answer));
    if (!kelto::Dereferenced(answer).ToBool()) return;
    const std::u16string text = UnicodeTextOf(*combo);
    const std::u16string back = TextMemberOf(*parent, u"TextBack");
    // With text "abcdef", selStart 1, selLength 2 and answer "XY", head is "a", tail is "def" and
    // the result is "aXYdef". For a plain insertion both offsets are the caret and nothing is
    // dropped.
    const int32_t at = replaceSelection ? selStart : caret;
    const int32_t resume = replaceSelection ? selStart + std::max(selLength, 0) : caret;
    const std::u16string_view head = PartOf(text, 0, at);
    const std::u16string_view tail = PartOf(text, resume, static_cast<int32_t>(text.size()));
    PutUnicodeText(*combo, std::u16string(head) + back + std::u16string(tail));
    FocusWithoutSelection(*combo);
    // Counted from head and not from the offset asked for, because the text was read again after
    // the dialog and head may have been clamped to it; in the example 1 + 2 gives 3.
    PutCaret(*combo, static_cast<int32_t>(head.size() + back.size()));
}

}  // namespace klib

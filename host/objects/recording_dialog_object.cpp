/*
 * Supplies the objects behind macro recording: a small text editor that keeps its text as a vector
 * of lines, the controls that hand it out by name, a button that closes the dialog, and a recorder
 * that turns a command number and its arguments into one statement. Lines and columns count from
 * 1, and cursor puts go through MoveTo, which keeps them inside the text. The editor relies on
 * lines_ having at least one entry. The recorder only returns text; it does not write into the
 * editor itself.
 */
#include "host/objects/recording_dialog_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/dispatch/global_objects.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"
#include "library/frame/late_bound_call.h"

namespace khost {
namespace {

// An argument left out counts as 0, so callers need not check the number given.
int32_t RecordLongArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return index < args.GetCount() ? kelto::Dereferenced(*args.GetItem(index)).ToLong() : 0;
}

// The digits and the minus sign are ASCII, so each char widens to one UTF-16 unit unchanged.
std::u16string RecordNumberText(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The engine's statement names: countable commands and commands with a numeric argument.
struct RecordedCommand {
    int32_t command;
    // Picks the statement's form in MakeRecordString and is what GetMacroType reports: 1 takes an
    // optional count, 32 a count and a value, 0 a plain list of items.
    int32_t kind;
    const char16_t* name;
};
// A command that is not listed here is still recorded, in the general "Command" form. A new kind
// value needs its own branch in MakeRecordString, or it is written as a plain list.
constexpr RecordedCommand kRecordedCommands[] = {
    {301, 1, u"Bold"},        {302, 1, u"Italic"},          {201, 1, u"Cut"},
    {203, 1, u"Paste"},       {222, 32, u"CharacterSize"},  {1207, 0, u"Type"},
    {1532, 0, u"RunMacro"},
};

const RecordedCommand* FindRecordedCommand(int32_t command) {
    for (const RecordedCommand& entry : kRecordedCommands)
        if (entry.command == command) return &entry;
    return nullptr;
}

std::u16string RecordItemText(const kelto::CMacroValue& item) {
    const kelto::CMacroValue& value = kelto::Dereferenced(item);
    if (value.GetType() == kelto::macro_type::kString) {
        kelto::CMacroString holder;
        value.ToString(holder);
        return u"\"" + std::u16string(holder.View()) + u"\"";
    }
    // A fraction is written with its decimals; whole numbers as integers.
    if (value.GetType() == kelto::macro_type::kDouble || value.GetType() == kelto::macro_type::kSingle) {
        const double number = value.ToDouble();
        // So 10.5 is written "10.5", while 12.0 goes on to the integer path and becomes "12".
        if (std::isfinite(number) && number != std::trunc(number)) {
            char written[32];
            // Ten significant digits hide the binary tail of values such as 0.1; a third becomes
            // "0.3333333333". With sign, point and exponent the text stays well inside the 32
            // bytes.
            std::snprintf(written, sizeof written, "%.10g", number);
            return std::u16string(written, written + std::char_traits<char>::length(written));
        }
    }
    return RecordNumberText(value.ToLong());
}

std::vector<std::u16string> RecordItems(const kelto::CMacroValue& arguments) {
    std::vector<std::u16string> items;
    const kelto::CMacroValue& array = kelto::Dereferenced(arguments);
    // Anything but an array gives an empty list and no error, so the statement is then written
    // without arguments.
    if (array.GetType() != kelto::macro_type::kArray && array.GetType() != kelto::macro_type::kFixedArray) return items;
    array.GetArray()->ForEach(
        [&](const kelto::MacroArray::Key&, const kelto::CMacroValue& item) { items.push_back(RecordItemText(item)); });
    return items;
}

std::u16string JoinRecordItems(const std::vector<std::u16string>& items, size_t from) {
    std::u16string text;
    for (size_t i = from; i < items.size(); ++i) text += (i > from ? u", " : u"") + items[i];
    return text;
}

}  // namespace

// The line is set before the column, because the column's limit is the length of the line moved
// to. One column past the last character is allowed: on "abc" the range is 1 to 4. The upper line
// limit needs lines_ to be non-empty.
void CRecordTextEditorObject::MoveTo(int32_t line, int32_t column) {
    line_ = std::clamp<int32_t>(line, 1, static_cast<int32_t>(lines_.size()));
    column_ = std::clamp<int32_t>(column, 1, static_cast<int32_t>(Current().size()) + 1);
}

void CRecordTextEditorObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, u"TextEditor1"); }
void CRecordTextEditorObject::GetCursorLine(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(line_); }
// The column is kept where the new line is long enough, and pulled back to its end otherwise.
void CRecordTextEditorObject::PutCursorLine(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    MoveTo(kelto::Dereferenced(*args.GetPutValue()).ToLong(), column_);
}
void CRecordTextEditorObject::GetCursorColumn(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(column_); }
void CRecordTextEditorObject::PutCursorColumn(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    MoveTo(line_, kelto::Dereferenced(*args.GetPutValue()).ToLong());
}
void CRecordTextEditorObject::GetSelectStartLine(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(selectStart_); }
// Stored as given; Delete does the clamping, so the two selection lines may be put in either
// order.
void CRecordTextEditorObject::PutSelectStartLine(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    selectStart_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CRecordTextEditorObject::GetSelectEndLine(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(selectEnd_); }
void CRecordTextEditorObject::PutSelectEndLine(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    selectEnd_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CRecordTextEditorObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const int32_t count = static_cast<int32_t>(lines_.size());
    const int32_t start = std::clamp<int32_t>(selectStart_, 1, count);
    // The end may lie one past the last line, the only way for the exclusive end to take in the
    // last line too.
    const int32_t end = std::clamp<int32_t>(selectEnd_, start, count + 1);
    lines_.erase(lines_.begin() + (start - 1), lines_.begin() + (end - 1));
    // Keeps one empty line, which MoveTo and Current depend on.
    if (lines_.empty()) lines_.emplace_back();
    MoveTo(start, 1);
    // Collapses the selection onto the cursor, so a second Delete removes nothing until a new
    // selection is put.
    selectStart_ = selectEnd_ = line_;
}

void CRecordTextEditorObject::PreviousLine(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // On the first line the clamp keeps the cursor there, and the result is 1 again.
    MoveTo(line_ - 1, 1);
    result.SetLong(line_);
}

void CRecordTextEditorObject::GetLineCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(lines_.size()));
}
void CRecordTextEditorObject::GetCursorLineString(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, Current());
}
void CRecordTextEditorObject::EndOfLine(kelto::CMacroArgs&, kelto::CMacroValue&) {
    column_ = static_cast<int32_t>(Current().size()) + 1;
}

void CRecordTextEditorObject::InsertString(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string text = ArgumentText(args, 0);
    // column_ may be at most the line's length plus 1, or substr throws; MoveTo and EndOfLine keep
    // to that.
    std::u16string tail = Current().substr(static_cast<size_t>(column_ - 1));
    Current().erase(static_cast<size_t>(column_ - 1));
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            // line_ counts from 1, so as an offset from begin() it is the place just after the
            // current line.
            lines_.insert(lines_.begin() + line_, std::u16string());
            ++line_;
            column_ = 1;
        } else {
            Current().push_back(unit);
            ++column_;
        }
    }
    // column_ is not advanced for the tail, so the cursor rests right after the inserted text.
    Current() += tail;
}

// Joins with the same line feed that InsertString splits at, and adds none after the last line.
void CRecordTextEditorObject::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::u16string text;
    for (size_t i = 0; i < lines_.size(); ++i) text += (i > 0 ? u"\n" : u"") + lines_[i];
    SetResultText(result, text);
}

// Names are compared exactly, case included; an unknown one gives Nothing instead of an error.
void CRecordControlsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    if (name == u"TextEditor1") {
        result.SetObject(editor_.Get(), kelto::macro_ref::kAddRef);
    } else if (name == u"CommandButton1") {
        result.SetObject(endButton_.Get(), kelto::macro_ref::kAddRef);
    } else {
        result.SetNothing(kelto::macro_type::kObject);
    }
}

void CRecordEndButtonObject::Click(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const auto dialogs = kelto::LookupGlobalObject(u"Dialogs");
    kelto::CMacroValue open;
    // The dialog is looked up before it is removed, so a click with no recording dialog open, or
    // without the "Dialogs" object, does nothing.
    if (!dialogs || !klib::CallMethodByName(*dialogs, u"Item", &open, kelto::CMacroArgSpec().SetWide(kRecordingDialogName)) ||
        !kelto::IsObjectValue(open, 2)) {
        return;
    }
    static_cast<void>(klib::CallMethodByName(*dialogs, u"Remove", nullptr, kelto::CMacroArgSpec().SetWide(kRecordingDialogName)));
}

// The editor has to exist first, because the controls object takes it in its constructor.
CRecordingDialogObject::CRecordingDialogObject() {
    const plat::ComPtr<kelto::CDispatchPart> editor = kelto::AdoptDispatch(new CRecordTextEditorObject);
    controls_ = kelto::AdoptDispatch(new CRecordControlsObject(*editor));
}

void CRecordingDialogObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, kRecordingDialogName);
}
void CRecordingDialogObject::GetControls(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(controls_.Get(), kelto::macro_ref::kAddRef);
}

// An unlisted command gives 0, the same answer as a listed command of kind 0, so the result can't
// tell the two apart.
void CMacroRecorderObject::GetMacroType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const RecordedCommand* entry = FindRecordedCommand(RecordLongArgument(args, 0));
    result.SetLong(entry ? entry->kind : 0);
}

// Builds the statement by the command's kind. Command 301 with the item 3 gives "Bold 3"; 222 with
// the items 2 and 12 gives "CharacterSize 12, 2"; an unlisted 999 with the item 5 gives "Command
// 999(5)".
void CMacroRecorderObject::MakeRecordString(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t command = RecordLongArgument(args, 0);
    const std::vector<std::u16string> items = args.GetCount() > 1 ? RecordItems(*args.GetItem(1)) : std::vector<std::u16string>{};
    const RecordedCommand* entry = FindRecordedCommand(command);
    std::u16string text;
    if (!entry) {
        text = u"Command " + RecordNumberText(command) + u"(" + JoinRecordItems(items, 0) + u")";
    } else if (entry->kind == 1) {
        // (count)
        text = entry->name;
        // The items are already text, so the count is compared as text. A count of 1 is left out:
        // 301 with the item 1 is just "Bold".
        if (!items.empty() && items[0] != u"1") text += u" " + items[0];
    } else if (entry->kind == 32) {
        // (count, value)
        text = entry->name + std::u16string(u" ") + (items.size() > 1 ? items[1] : u"-1");
        // The count comes first in the items but last in the statement, and is again left out when
        // it is 1.
        if (!items.empty() && items[0] != u"1") text += u", " + items[0];
    } else {
        text = entry->name + std::u16string(u" ") + JoinRecordItems(items, 0);
    }
    SetResultText(result, text);
}

}  // namespace khost

/*
 * Turns command reports into statement lines, each added as a new line or put in place of the last
 * one when the two merge. Record takes out the group commands, judges from the cursor whether the
 * report continues right below the last statement, and lets one of four methods build the text.
 * These methods also update lastLine_ and repeatCount_, which Record then reads to choose between
 * replacing and adding, so the statement must be made before the text is edited.
 */
#include "library/macros/macro_recorder.h"

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Follows a reference first; an empty or other value gives null, which the helpers below take as
// no arguments.
const MacroArray* RecordArgumentArray(const CMacroValue& arguments) {
    const CMacroValue& value = kelto::Dereferenced(arguments);
    const uint32_t type = value.GetType();
    if (type != kelto::macro_type::kArray && type != kelto::macro_type::kFixedArray) return nullptr;
    return value.GetArray();
}

const CMacroValue* RecordArgumentAt(const CMacroValue& arguments, int32_t index) {
    const MacroArray* array = RecordArgumentArray(arguments);
    return array ? array->Find(MacroArray::Key{index}) : nullptr;
}

uint32_t RecordArgumentCount(const CMacroValue& arguments) {
    const MacroArray* array = RecordArgumentArray(arguments);
    return array ? array->Count() : 0;
}

// The numeric argument of a kind-32 command: the first element of at most two, when it is a
// byte, short or long number.
bool RecordNumericArgument(const CMacroValue& arguments, int32_t& value) {
    // The value is written only on success, so NumericStatement keeps its preset -1 otherwise.
    if (RecordArgumentCount(arguments) > 2) return false;
    const CMacroValue* first = RecordArgumentAt(arguments, 1);
    if (!first) return false;
    const CMacroValue& item = kelto::Dereferenced(*first);
    const uint32_t type = item.GetType();
    if (type != kelto::macro_type::kByte && type != kelto::macro_type::kShort && type != kelto::macro_type::kLong)
        return false;
    value = item.ToLong();
    return true;
}

bool RecordTextArgument(const CMacroValue& arguments, std::u16string& text) {
    const CMacroValue* first = RecordArgumentAt(arguments, 1);
    if (!first) return false;
    const CMacroValue& item = kelto::Dereferenced(*first);
    if (item.GetType() != kelto::macro_type::kString) return false;
    kelto::CMacroString holder;
    item.ToString(holder);
    text.assign(holder.View());
    return true;
}

CMacroValue& RecordSlot(CMacroValue& array, int32_t index) {
    return array.GetArray()->Slot(MacroArray::Key{index});
}

// A private copy of the report's arguments (an empty array when it has none).
void CopyRecordArguments(const CMacroValue& arguments, CMacroValue& copy) {
    // The maker takes its arguments by non-const reference, so it gets this copy in place of the
    // caller's const value.
    if (RecordArgumentArray(arguments)) {
        copy.Copy(kelto::Dereferenced(arguments));
    } else {
        copy.MakeArray();
    }
}

}  // namespace

void CMacroRecorder::Reset() {
    lastCommand_ = -1;
    lastValue_ = -1;
    repeatCount_ = 1;
    lastLine_ = 0;
    markLine_ = -1;
}

bool CMacroRecorder::RecordGroupCommand(IRecordEditor& editor, int32_t command) {
    switch (command) {
    case record_command::kMarkGroup:
    case record_command::kDeleteGroup:
    case record_command::kForgetMark:
        return RecordGroupAt(editor, command, editor.CursorLine());
    default:
        return false;
    }
}

bool CMacroRecorder::RecordGroupAt(IRecordEditor& editor, int32_t command, int32_t line) {
    switch (command) {
    case record_command::kMarkGroup:
        // The first mark stands until a delete, a forget or a reset.
        if (markLine_ < 0) markLine_ = line;
        return true;
    case record_command::kForgetMark:
        markLine_ = -1;
        return true;
    case record_command::kDeleteGroup:
        if (markLine_ >= 0) {
            editor.DeleteLines(markLine_, line);
            lastLine_ = markLine_;
            markLine_ = -1;
            lastCommand_ = -1;
            repeatCount_ = 1;
        }
        return true;
    default:
        return false;
    }
}

// Called only for a report right below the last statement, so an equal command belongs to the line
// above. Each repeat raises the count while lastLine_ stays, because the rewritten statement lands
// on the same line.
std::u16string CMacroRecorder::CountableStatement(IStatementMaker& maker, int32_t command, int32_t line) {
    if (command == lastCommand_) {
        ++repeatCount_;
    } else {
        lastCommand_ = command;
        lastLine_ = line;
        repeatCount_ = 1;
    }
    CMacroValue items;
    items.MakeArray();
    RecordSlot(items, 1).SetLong(repeatCount_);
    return maker.MakeRecordString(command, items);
}

std::u16string CMacroRecorder::NumericStatement(IStatementMaker& maker, int32_t command, int32_t line,
                                                const CMacroValue& arguments) {
    int32_t value = -1;
    const bool hasValue = RecordNumericArgument(arguments, value);
    // Command and value must both match: 5 reported twice here gives {1, 5} and then {2, 5}, and a
    // 6 after that starts again with {1, 6}. A report without a number never merges.
    if (hasValue && command == lastCommand_ && value == lastValue_) {
        ++repeatCount_;
    } else {
        lastCommand_ = command;
        lastValue_ = hasValue ? value : -1;
        lastLine_ = line;
        repeatCount_ = 1;
    }
    CMacroValue items;
    items.MakeArray();
    RecordSlot(items, 1).SetLong(repeatCount_);
    RecordSlot(items, 2).SetLong(lastValue_);
    return maker.MakeRecordString(command, items);
}

std::u16string CMacroRecorder::TextStatement(IStatementMaker& maker, int32_t line, bool continues,
                                             const CMacroValue& arguments) {
    std::u16string text;
    const bool hasText = RecordTextArgument(arguments, text);
    if (hasText && continues && lastCommand_ == record_command::kTextInput) {
        // Not a real count: 2 only makes Record delete the previous line, since the new statement
        // carries the whole buffer.
        repeatCount_ = 2;
        // 250 kept characters and 10 new ones make 260, over 256, so the new text starts its own
        // statement; exactly 256 still merges.
        if (textBuffer_.size() + text.size() > kRecordTextLimit) {
            lastLine_ = line;
            repeatCount_ = 1;
            textBuffer_.clear();
        }
        textBuffer_ += text;
        CMacroValue items;
        items.MakeArray();
        RecordSlot(items, 1).SetString(kelto::CMacroString::ConstructFromWide(textBuffer_.c_str()));
        std::u16string statement = maker.MakeRecordString(record_command::kTextInput, items);
        // Ends the run: with lastLine_ at -1 and lines counted from 1, the next report cannot
        // continue.
        if (RecordArgumentCount(arguments) > 2) lastLine_ = -1;
        return statement;
    }
    lastCommand_ = record_command::kTextInput;
    lastLine_ = line;
    repeatCount_ = 1;
    textBuffer_ = text;
    CMacroValue copy;
    CopyRecordArguments(arguments, copy);
    return maker.MakeRecordString(record_command::kTextInput, copy);
}

std::u16string CMacroRecorder::PlainStatement(IStatementMaker& maker, int32_t command, int32_t line,
                                              const CMacroValue& arguments) {
    lastCommand_ = command;
    lastLine_ = line;
    repeatCount_ = 1;
    CMacroValue copy;
    CopyRecordArguments(arguments, copy);
    return maker.MakeRecordString(command, copy);
}

void CMacroRecorder::Record(IRecordEditor& editor, IStatementMaker& maker, int32_t command,
                            const CMacroValue& arguments) {
    const int32_t line = editor.CursorLine();
    const int32_t column = editor.CursorColumn();
    if (RecordGroupAt(editor, command, line)) return;

    // A statement ends in a newline, so the next report is expected at column 1 of the line after
    // it. Elsewhere the kind stays 0, and anything but text input becomes a plain statement.
    const bool continues = line == lastLine_ + 1 && column == 1;
    const int32_t kind = continues ? maker.MacroType(command) : 0;
    std::u16string statement;
    if (command == record_command::kTextInput) {
        statement = TextStatement(maker, line, continues, arguments);
    } else if (kind == record_kind::kCountable) {
        statement = CountableStatement(maker, command, line);
    } else if (kind == record_kind::kNumeric) {
        statement = NumericStatement(maker, command, line, arguments);
    } else {
        statement = PlainStatement(maker, command, line, arguments);
    }
    statement += u'\n';

    // Only a continuing report can have a count above 1, so the line above the cursor is the
    // statement being replaced.
    if (repeatCount_ > 1) {
        const int32_t previous = editor.PreviousLine();
        editor.DeleteLines(previous, previous + 1);
    }
    if (!continues) {
        lastLine_ = editor.LineCount();
        editor.SetCursor(lastLine_, 1);
        if (!editor.CursorLineString().empty()) {
            ++lastLine_;
            editor.EndOfLine();
            editor.InsertString(u"\n");
        }
    }
    editor.InsertString(statement);
}

}  // namespace klib

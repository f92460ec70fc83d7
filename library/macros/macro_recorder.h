#pragma once
// The statement recorder: turns the command reports of a recording into macro statements in a
// text editor, one statement a line, merging consecutive repeats of one command into one
// statement with a count. The editor and the statement maker are the host's (the recording
// dialog's text editor and the macro engine's recorder object); the recorder decides which
// reports merge, where a statement goes and which lines it replaces.

#include <cstdint>
#include <string>

#include "common/macro_value.h"

namespace klib {

// The reserved command numbers of a report.
namespace record_command {
inline constexpr int32_t kMarkGroup = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t kDeleteGroup = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t kForgetMark = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t kTextInput = 1207;
inline constexpr int32_t kRunSystemMacro = 1532;
}  // namespace record_command

// Statement kinds of the maker.
namespace record_kind {
inline constexpr int32_t kCountable = 1;
inline constexpr int32_t kNumeric = 32;
}  // namespace record_kind

// Consecutive text input merges into one statement up to this many characters.
inline constexpr size_t kRecordTextLimit = 256;

// The recording dialog's text editor; lines and columns count from 1, a selection runs from its
// start line up to (not including) its end line.
class IRecordEditor {
public:
    virtual ~IRecordEditor() = default;
    virtual int32_t CursorLine() = 0;
    virtual int32_t CursorColumn() = 0;
    virtual void SetCursor(int32_t line, int32_t column) = 0;
    // Moves the cursor one line up and answers its line.
    virtual int32_t PreviousLine() = 0;
    virtual void DeleteLines(int32_t startLine, int32_t endLine) = 0;
    virtual int32_t LineCount() = 0;
    virtual std::u16string CursorLineString() = 0;
    virtual void EndOfLine() = 0;
    virtual void InsertString(const std::u16string& text) = 0;
};

// The engine's statement maker: the kind of a command and the statement text of a command with
// its arguments (an array indexed from 1).
class IStatementMaker {
public:
    virtual ~IStatementMaker() = default;
    virtual int32_t MacroType(int32_t command) = 0;
    virtual std::u16string MakeRecordString(int32_t command, kelto::CMacroValue& arguments) = 0;
};

class CMacroRecorder {
public:
    // Records one report; `arguments` is an array (or a reference to one) or empty.
    void Record(IRecordEditor& editor, IStatementMaker& maker, int32_t command, const kelto::CMacroValue& arguments);
    // The group commands alone (mark, delete the group, forget the mark): false, nothing done,
    // for any other command. They need no statement maker.
    bool RecordGroupCommand(IRecordEditor& editor, int32_t command);
    // A fresh recording (the text buffer is kept).
    void Reset();

    int32_t LastCommand() const { return lastCommand_; }
    int32_t RepeatCount() const { return repeatCount_; }
    int32_t LastLine() const { return lastLine_; }
    int32_t MarkLine() const { return markLine_; }

private:
    bool RecordGroupAt(IRecordEditor& editor, int32_t command, int32_t line);
    std::u16string CountableStatement(IStatementMaker& maker, int32_t command, int32_t line);
    std::u16string NumericStatement(IStatementMaker& maker, int32_t command, int32_t line,
                                    const kelto::CMacroValue& arguments);
    std::u16string TextStatement(IStatementMaker& maker, int32_t line, bool continues,
                                 const kelto::CMacroValue& arguments);
    std::u16string PlainStatement(IStatementMaker& maker, int32_t command, int32_t line,
                                  const kelto::CMacroValue& arguments);

    int32_t lastCommand_ = -1;
    int32_t lastValue_ = -1;
    int32_t repeatCount_ = 1;
    int32_t lastLine_ = 0;
    int32_t markLine_ = -1;
    std::u16string textBuffer_;
};

}  // namespace klib

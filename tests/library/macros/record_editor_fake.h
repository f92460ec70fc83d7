/*
 * Keeps text as a vector of lines with a 1-based line and column, and renders commands as text, so
 * recording can run without a real editor. Cursor moves, deletions and insertions meet in the line
 * that the cursor names, and the clamping in SetCursor holds the cursor inside the text. The
 * editor's methods leave at least one line in the vector, which the cursor lookup relies on. The
 * maker shares no state with the editor; its kinds table serves the kind query alone and has no
 * part in the statement text.
 */
#pragma once
// A text editor and a statement maker for the recorder's tests and fuzz target: the editor holds
// its lines and cursor as the recording dialog's editor does; the maker writes each statement as
// "N(a,b,...)" from its arguments, with a kind per command from a table.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/macros/macro_recorder.h"

namespace klib::test {

class CRecordEditorFake final : public IRecordEditor {
public:
    std::vector<std::u16string> lines{u""};
    int32_t line = 1;
    int32_t column = 1;

    int32_t CursorLine() override { return line; }
    int32_t CursorColumn() override { return column; }
    void SetCursor(int32_t newLine, int32_t newColumn) override {
        // The line is set first because the column's upper bound comes from Current, which reads
        // the new line. That bound is one past the last character: on "abc" a column of 9 becomes
        // 4.
        line = std::clamp<int32_t>(newLine, 1, LineCount());
        column = std::clamp<int32_t>(newColumn, 1, static_cast<int32_t>(Current().size()) + 1);
    }
    int32_t PreviousLine() override {
        SetCursor(line - 1, 1);
        return line;
    }
    void DeleteLines(int32_t startLine, int32_t endLine) override {
        startLine = std::clamp<int32_t>(startLine, 1, LineCount());
        endLine = std::clamp<int32_t>(endLine, startLine, LineCount() + 1);
        lines.erase(lines.begin() + (startLine - 1), lines.begin() + (endLine - 1));
        // Without a line left, the clamp in SetCursor would have an upper bound of 0 below its
        // lower bound of 1, and Current would index an empty vector.
        if (lines.empty()) lines.emplace_back();
        SetCursor(startLine, 1);
    }
    int32_t LineCount() override { return static_cast<int32_t>(lines.size()); }
    std::u16string CursorLineString() override { return Current(); }
    void EndOfLine() override { column = static_cast<int32_t>(Current().size()) + 1; }
    void InsertString(const std::u16string& text) override {
        std::u16string tail = Current().substr(static_cast<size_t>(column - 1));
        Current().erase(static_cast<size_t>(column - 1));
        for (const char16_t unit : text) {
            if (unit == u'\n') {
                // Since line is 1-based, begin() + line is the place just after the current line.
                // The insertion can move the strings in memory, so Current is called afresh for
                // each unit instead of being held as a reference.
                lines.insert(lines.begin() + line, std::u16string());
                ++line;
                column = 1;
            } else {
                Current().push_back(unit);
                ++column;
            }
        }
        Current() += tail;
    }
    // The text without the empty line the cursor ends on.
    std::vector<std::u16string> Statements() const {
        std::vector<std::u16string> out;
        // Empty lines are dropped wherever they stand, so a blank line between two statements does
        // not show in the result either.
        for (const std::u16string& text : lines)
            if (!text.empty()) out.push_back(text);
        return out;
    }

private:
    std::u16string& Current() { return lines[static_cast<size_t>(line - 1)]; }
};

class CStatementMakerFake final : public IStatementMaker {
public:
    std::map<int32_t, int32_t> kinds;
    int32_t made = 0;

    int32_t MacroType(int32_t command) override {
        const auto found = kinds.find(command);
        // A command without an entry has kind 0; find is used so that asking does not add one to
        // the table.
        return found == kinds.end() ? 0 : found->second;
    }
    std::u16string MakeRecordString(int32_t command, kelto::CMacroValue& arguments) override {
        ++made;
        std::u16string text = Number(command) + u"(";
        // Arguments that are not an array leave the parentheses empty. With command 1532 and an
        // array of the text Known and the number 3, the result is "1532(Known,3)"; texts go in
        // without quotes.
        const kelto::CMacroValue& array = kelto::Dereferenced(arguments);
        if (array.GetType() == kelto::macro_type::kArray) {
            bool first = true;
            array.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& item) {
                if (!first) text += u",";
                first = false;
                const kelto::CMacroValue& value = kelto::Dereferenced(item);
                if (value.GetType() == kelto::macro_type::kString) {
                    kelto::CMacroString holder;
                    value.ToString(holder);
                    text += holder.View();
                } else {
                    text += Number(value.ToLong());
                }
            });
        }
        return text + u")";
    }

private:
    static std::u16string Number(int32_t value) {
        // The digits and the minus sign are ASCII, so widening each char gives the right UTF-16
        // unit.
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }
};

}  // namespace klib::test

#pragma once
// What the attribute appliers share: the walk over the selected ranges of the host's "Ranges"
// with the wait message shown, the arguments of a style method given by position, and the
// elements of the macro statement recorded afterwards.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The argument counts of the character style's SetCharAttribute and CancelCharAttribute as the
// appliers pass them.
inline constexpr int kSetCharArguments = 29;
inline constexpr int kCancelCharArguments = 25;
// The argument count of the paragraph style's SetParaAttribute.
inline constexpr int kSetParaArguments = 24;

// A recorded statement's arguments, indexed from 1; elements not given stay unset.
class RecordElements {
public:
    RecordElements();
    // A long, or a double when the value lies outside a long's range.
    void Long(int32_t k, int64_t value);
    void Bool(int32_t k, bool value);
    void Text(int32_t k, std::u16string_view text);
    void Value(int32_t k, const kelto::CMacroValue& value);
    kelto::CMacroValue& Array() { return array_; }

private:
    kelto::CMacroValue array_;
};

// The dialog-data array an applier takes: element 1 its dialog-data name, element 2 the dialog's
// values from 1. Absent parts read as absent, never as an error.
class DialogDataValues {
public:
    explicit DialogDataValues(const kelto::CMacroValue& data) : data_(kelto::Dereferenced(data)) {}

    std::u16string Name() const;
    // Value k, or null when it is absent or empty.
    const kelto::CMacroValue* Value(int32_t k) const;
    // Value k as a boolean, a 32-bit integer, a double or a string; absent reads as false, 0 or "".
    bool Flag(int32_t k) const;
    int32_t Long(int32_t k) const;
    double Double(int32_t k) const;
    std::u16string Text(int32_t k) const;

private:
    const kelto::CMacroValue& data_;
};

// A colour reference (red in the low byte) as the recorder writes it: "R" red "G" green "B" blue.
std::u16string ColourText(int32_t colour);

// Shows the wait message, calls `apply` with the object named `member` ("CharStyle", "Paragraph"; null
// for the range itself) of every
// range in the collection's order, then, when a macro is being recorded, records `command` with
// the elements `record` fills. The wait message is hidden on every way out; errors pass on.
void ApplyToEverySelectedRange(const char16_t* member, const std::function<void(kelto::CDispatchPart&)>& apply,
                               int32_t command, const std::function<void(RecordElements&)>& record);
inline void ApplyToEverySelectedStyle(const std::function<void(kelto::CDispatchPart&)>& apply, int32_t command,
                                      const std::function<void(RecordElements&)>& record) {
    ApplyToEverySelectedRange(u"CharStyle", apply, command, record);
}

// The arguments of one call of a style method, by position; those not given are passed empty.
class StyleArguments {
public:
    static constexpr int kMost = 32;

    explicit StyleArguments(int count) : count_(count) {}
    StyleArguments& Long(int position, int32_t value);
    StyleArguments& Bool(int position, bool value);
    StyleArguments& Double(int position, double value);
    StyleArguments& Text(int position, std::u16string text);
    StyleArguments& LongIfGiven(int position, const kelto::CMacroValue* value);
    // A number, a boolean or a text as it is; null or an empty value leaves the argument empty.
    StyleArguments& Given(int position, const kelto::CMacroValue* value);
    // Calls the method; its answer is not looked at.
    void Call(kelto::CDispatchPart& style, const char16_t* method) const;

private:
    int count_;
    std::array<kelto::CMacroArgSpec, kMost> specs_{};
    std::array<std::u16string, kMost> texts_{};
};

}  // namespace klib

/*
 * Checks a program name and its arguments from a script and prints them as one line; no program is
 * launched.
 */
#include "host/objects/program_start.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

bool HoldsControlCharacter(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace

void StartProgram(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string program = ArgumentText(args, 0);
    std::vector<std::u16string> arguments;
    const kelto::CMacroValue& list = kelto::Dereferenced(*args.GetItem(1));
    // Anything but an array counts as no arguments, not as an error.
    if (list.GetType() == kelto::macro_type::kArray && list.GetArray()) {
        list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& item) {
            arguments.push_back(klib::TextOf(item));
        });
    }
    // Checked before any output, so a refused call prints nothing. A line feed in a name or an
    // argument would otherwise split the report over two lines.
    if (program.empty() || HoldsControlCharacter(program) ||
        std::any_of(arguments.begin(), arguments.end(), HoldsControlCharacter)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    std::string line = "start program: " + plat::Utf16ToUtf8(program);
    // The brackets keep arguments apart: "a b" and "c" print as [a b] [c], and an empty argument
    // as [].
    for (const std::u16string& argument : arguments) line += " [" + plat::Utf16ToUtf8(argument) + "]";
    std::cout << line << '\n';
}

}  // namespace khost

#include "host/script/startup_script.h"

#include "platform/util/utf16_string.h"

namespace khost::script {
namespace {

// The text as a script's string literal: quoted, its quotes doubled.
std::u16string ScriptLiteral(const std::u16string& text) {
    std::u16string literal = u"\"";
    for (const char16_t unit : text) {
        if (unit == u'"') literal += u'"';
        literal += unit;
    }
    return literal + u"\"";
}

}  // namespace

std::u16string CommandLineText(int argc, char** argv) {
    std::u16string line;
    for (int i = 1; i < argc; ++i) {
        std::u16string argument = plat::Utf8ToUtf16(argv[i]);
        // The parser keeps no quote inside a word, so a quote of the argument is dropped.
        std::erase(argument, u'"');
        if (!line.empty()) line += u' ';
        const bool quote = argument.empty() || argument.find_first_of(u" \t") != std::u16string::npos;
        line += quote ? u"\"" + argument + u"\"" : argument;
    }
    return line;
}

std::u16string StartupScript(const std::u16string& commandLine) {
    const std::u16string line = ScriptLiteral(commandLine);
    return u"call KELTOPARSECOMMANDLINE " + line + u", 3\n"
           u"call INITIALIZEPARB\n"
           u"call KELTOPARSECOMMANDLINE " + line + u", 1\n"
           u"call KELTOFILENEWONEXEC\n"
           u"call ENFORCEINITIALVERDA\n"
           u"call VAPP_ADDCOMPONENT\n"
           u"call KELTOPARSECOMMANDLINE " + line + u", 2\n"
           u"call KELTOINITCOMPLETE\n";
}

}  // namespace khost::script

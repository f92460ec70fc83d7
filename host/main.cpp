// kelto: the stand-in host. It offers its objects by name and runs a script of late-bound
// calls against them:  kelto --script FILE
// Exit status: 0 when every statement ran, 1 when one failed, 2 for a bad command line, an
// unreadable file or syntax errors (nothing is run then).

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "platform/util/utf16_string.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != "--script") {
        std::cerr << "usage: kelto --script FILE\n";
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::cerr << "kelto: cannot read " << argv[2] << '\n';
        return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const khost::script::ParseResult parsed = khost::script::ParseScript(plat::Utf8ToUtf16(bytes));
    if (!parsed.errors.empty()) {
        for (const auto& error : parsed.errors) {
            std::cerr << argv[2] << ':' << error.line << ": " << error.message << '\n';
        }
        return 2;
    }
    const khost::HostObjects objects;
    return khost::RunScript(parsed.script, std::cout) ? 0 : 1;
}

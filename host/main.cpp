// kelto: the stand-in host. It offers its objects by name and runs a script of late-bound
// calls against them:  kelto --script FILE
// Among them "Host" makes document controls by ProgID (Host.CreateControl("VL.KeltoBCtrl.1", W,
// H)), each in a frame window of its own; their events are printed as they come.
// `call NAME` runs a procedure of the host's macro library or, after it, of the system library
// ("VL.KeltoBLibrary.1", made at start-up).
// Exit status: 0 when every statement ran, 1 when one failed, 2 for a bad command line, a file
// that cannot be read (not a regular file, or larger than the script limit) or syntax errors
// (nothing is run then).
// It also shows the control with an empty document in a headless window of W x H pixels and
// can write the window's pixels as a PNG:  kelto --screen WxH [--png FILE]
// Started as the application is, with options and files, it hands its command line to the system
// library's start-up procedures and prints each step as a script statement:
//   kelto [/P] [/M macro] [/AC command] [/X n] [/Y n] [/W n] [/H n] FILE...
// Exit status: 0 when every step ran, 1 when one failed, 2 for a command line too long to run.
// Exit status: 0 when the window was shown (and written), 1 when a step failed, 2 for a bad
// command line.
// It prints a document (a UTF-8 text file's paragraphs, or a few pages of its own) through the
// control's document printer into a PDF:  kelto --print OUT.pdf [--text FILE]
// Exit status: 0 when it printed, 1 when a step failed, 2 for a bad command line.
// With a start-up command line in place of --text it starts as the application does and the
// system library opens and prints the files into OUT.pdf (the second into OUT-2.pdf, ...):
//   kelto --print OUT.pdf /P FILE...
// Exit status: 0 when the PDF was written, 1 when it was not.

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/objects/popup_window_report.h"
#include "host/objects/registry_notice.h"
#include "host/objects/timer_advanced_clock.h"
#include "host/objects/user_file_defaults.h"
#include "host/print/print_command.h"
#include "host/script/script_file.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "host/script/startup_script.h"
#include "host/screen/screen_command.h"
#include "host/screen/screen_window.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/net/url_fetch.h"
#include "platform/util/utf16_string.h"

namespace {

// --screen WxH, then optionally --png FILE.
bool ParseScreenOptions(int argc, char** argv, khost::screen::ScreenOptions& options) {
    if (argc < 3 || std::string_view(argv[1]) != "--screen" ||
        !khost::screen::ParseScreenSize(argv[2], options.size)) {
        return false;
    }
    if (argc == 3) return true;
    if (argc != 5 || std::string_view(argv[3]) != "--png" || argv[4][0] == '\0') return false;
    options.pngPath = argv[4];
    return true;
}

// Parses and runs a script; `origin` names it in syntax errors.
int RunScriptText(const std::u16string& text, const char* origin) {
    const khost::script::ParseResult parsed = khost::script::ParseScript(text);
    if (!parsed.errors.empty()) {
        for (const auto& syntaxError : parsed.errors) {
            std::cerr << origin << ':' << syntaxError.line << ": " << syntaxError.message << '\n';
        }
        return 2;
    }
    khost::InstallUserFileDefaults();
    khost::TimerAdvancedClock clock;
    const plat::ScopedClock processClock(clock);
    const khost::HostObjects objects;
    if (plat::Failed(objects.SystemLibraryResult())) {
        std::cerr << "kelto: the system library did not start (0x" << std::hex
                  << static_cast<uint32_t>(objects.SystemLibraryResult()) << std::dec << ")\n";
    }
    khost::ShowSetAsideRegistryFiles(plat::CurrentRegistry());
    khost::RegisterHostObject(std::cout);
    const khost::PopupWindowReport popups(std::cout);
    return khost::RunScript(parsed.script, std::cout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Files that documents link to may be fetched over the network, unless KELTO_OFFLINE is set
    // (the end-to-end tests set it).
    plat::net::SetNetworkEnabled(std::getenv("KELTO_OFFLINE") == nullptr);
    if (argc >= 2 && std::string_view(argv[1]) == "--screen") {
        khost::screen::ScreenOptions options;
        if (!ParseScreenOptions(argc, argv, options)) {
            std::cerr << "usage: kelto --screen WxH [--png FILE]\n"
                      << "  W, H: 1 to " << plat::gfx::kMaxSurfaceSide << " pixels, at most "
                      << plat::gfx::kMaxSurfacePixels << " in all\n";
            return 2;
        }
        return khost::screen::RunScreen(options);
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--print") {
        khost::print::PrintOptions options;
        if (!khost::print::ParsePrintOptions(argc, argv, options)) {
            std::cerr << "usage: kelto --print OUT.pdf [--text FILE]\n"
                      << "       kelto --print OUT.pdf /P FILE...\n";
            return 2;
        }
        if (options.startupArgument != 0) {
            const int first = options.startupArgument - 1;
            const std::u16string commandLine = khost::script::CommandLineText(argc - first, argv + first);
            return khost::print::RunStartupPrint(options, [&] {
                return RunScriptText(khost::script::StartupScript(commandLine), "command line");
            });
        }
        return khost::print::RunPrint(options);
    }
    if (argc >= 2 && !std::string_view(argv[1]).starts_with("--")) {
        const std::u16string commandLine = khost::script::CommandLineText(argc, argv);
        return RunScriptText(khost::script::StartupScript(commandLine), "command line");
    }
    if (argc != 3 || std::string_view(argv[1]) != "--script") {
        std::cerr << "usage: kelto --script FILE\n"
                  << "  FILE: a regular file of at most " << khost::script::kMaxScriptSizeText << ", lines of at most "
                  << khost::script::kMaxLineUnits << " characters, calls of at most "
                  << khost::script::kMaxCallArguments << " arguments\n"
                  << "       kelto --screen WxH [--png FILE]\n"
                  << "       kelto --print OUT.pdf [--text FILE]\n"
                  << "       kelto [/P] [/M macro] [/AC command] [/X n] [/Y n] [/W n] [/H n] FILE...\n";
        return 2;
    }
    std::string bytes;
    std::string error;
    if (!khost::script::ReadScriptFile(argv[2], bytes, error)) {
        std::cerr << "kelto: cannot read " << argv[2] << ": " << error << '\n';
        return 2;
    }
    return RunScriptText(plat::Utf8ToUtf16(bytes), argv[2]);
}

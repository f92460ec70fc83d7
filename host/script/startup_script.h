#pragma once
// `kelto [/P] [/M macro] [/AC command] [/X n] [/Y n] [/W n] [/H n] FILE...`: the host starts the
// way the application does, as a script of the system library's start-up procedures in the
// order their data needs: the window position, the application's initialisation, the start
// flags, the first window, the late start-up, the add-on components the registry lists, the
// files and commands, start-up complete.

#include <string>

namespace khost::script {

// The command line made of the program's arguments (each argument with a blank or a double
// quote written in quotes) and the start-up script that hands it to the library.
std::u16string CommandLineText(int argc, char** argv);
std::u16string StartupScript(const std::u16string& commandLine);

}  // namespace khost::script

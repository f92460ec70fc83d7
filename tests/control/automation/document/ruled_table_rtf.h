#pragma once
// An RTF document of a line of text, a ruled-line table of three bordered cells a row and a line
// of text, for the tests that reach the table's cells through the automation objects. Each row
// is given as the RTF of its three cells' texts.

#include <string>
#include <string_view>
#include <vector>

namespace automation_test {

inline std::string RuledTableRtf(const std::vector<std::vector<std::string>>& rows) {
    constexpr std::string_view kCell =
        "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
    std::string rowDefinition = "\\trowd\\trleft0";
    for (const char* x : {"2000", "4000", "6000"}) rowDefinition.append(kCell).append("\\cellx").append(x);
    std::string rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}\r\n"
                      "\\pard before\\par\r\n";
    for (const std::vector<std::string>& cells : rows) {
        rtf += rowDefinition + "\\pard\\intbl ";
        for (const std::string& cell : cells) rtf += cell + "\\cell ";
        rtf += "\\row\r\n";
    }
    return rtf + "\\pard after\\par\r\n}";
}

}  // namespace automation_test

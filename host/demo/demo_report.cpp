/*
 * Small helpers that turn values into text for the demo's report and write its headings and
 * failures to standard output.
 */
#include "host/demo/demo_report.h"

#include <cstdio>
#include <iostream>

#include "platform/util/utf16_string.h"

namespace khost::demo {

namespace {
constexpr size_t kQuotedUnits = 24;
}  // namespace

std::string Utf8(std::u16string_view text) { return plat::Utf16ToUtf8(text); }

std::string Quoted(std::u16string_view text) {
    if (text.size() <= kQuotedUnits) return "\"" + Utf8(text) + "\"";
    return "\"" + Utf8(text.substr(0, kQuotedUnits)) + "…\"";
}

std::string Hex(uint64_t value) {
    // Sixteen digits and the terminating null; leading zeros keep the width constant.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Padded(std::string_view text, size_t width) {
    // With width 16, "fields" gets 10 spaces; comparing first keeps the unsigned subtraction from
    // wrapping when the text is longer.
    return std::string(text) + std::string(text.size() < width ? width - text.size() : 1, ' ');
}

void PrintSection(std::string_view title) { std::cout << '\n' << title << '\n'; }

bool ReportFailure(const std::string& what) {
    std::cout << "  " << what << " failed\n";
    return false;
}

}  // namespace khost::demo

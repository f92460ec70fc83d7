/*
 * Names the class of a file by comparing its first bytes with the starts of known formats.
 * ReadContentProbe fetches those bytes from disk, and ContentClassInformation turns them into the
 * record that the library reports. The checks run from the most specific start to the fallback,
 * plain text, so every input gets a class, even an empty one.
 */
#include "platform/convlib/content_class.h"

#include <fcntl.h>

#include <algorithm>
#include <array>

#include "platform/util/ascii_case.h"
#include "platform/util/file_calls.h"

namespace plat {

namespace {

constexpr std::u16string_view kTextClassName = u"Text";
constexpr std::u16string_view kUnicodeTextClassName = u"Unicode Text";
constexpr std::u16string_view kRtfClassName = u"RTF";
constexpr std::u16string_view kHtmlClassName = u"HTML";

// Bit 1 of ClassInformation::conversionBits.
constexpr uint8_t kNeedsCodeSetConversion = 0x2;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRtfStart = "{\\rtf";
constexpr std::string_view kDoctype = "<!DOCTYPE";
constexpr std::string_view kHtmlName = "html";
constexpr std::string_view kHtmlTag = "<html";
constexpr std::string_view kAsciiSpace = " \t\r\n\f";

std::string_view SkipAsciiSpace(std::string_view text) {
    // For text that is all white space the search gives npos, which the minimum turns into
    // text.size(), so the result is empty and substr does not throw.
    return text.substr(std::min(text.size(), text.find_first_not_of(kAsciiSpace)));
}

// Takes word off the start of text, without regard to ASCII case.
bool TakeWordNoCase(std::string_view& text, std::string_view word) {
    // On a mismatch text stays untouched, which lets StartsAsHtml try a second word at the same
    // place.
    if (text.size() < word.size() || !EqualsNoCaseAscii(text.substr(0, word.size()), word)) return false;
    text.remove_prefix(word.size());
    return true;
}

// A tag name ends at white space, '>', '/' or the end of what was read.
bool AtTagNameEnd(std::string_view text) {
    return text.empty() || kAsciiSpace.find(text.front()) != std::string_view::npos || text.front() == '>' ||
           text.front() == '/';
}

// "<!DOCTYPE html>" leaves " html>" after the first word, then "html>", then ">", which ends the
// name. "<html5>" leaves "5>" and is not HTML.
bool StartsAsHtml(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    text = SkipAsciiSpace(text);
    if (TakeWordNoCase(text, kDoctype)) {
        const std::string_view name = SkipAsciiSpace(text);
        if (name.size() == text.size()) return false;  // no space before the document type's name
        text = name;
        return TakeWordNoCase(text, kHtmlName) && AtTagNameEnd(text);
    }
    return TakeWordNoCase(text, kHtmlTag) && AtTagNameEnd(text);
}

}  // namespace

std::u16string_view ContentClassOf(std::span<const uint8_t> head) {
    head = head.first(std::min(head.size(), kContentProbeBytes));
    const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return kUnicodeTextClassName;
    // Compared at the very first byte and with regard to case: RTF after white space or a UTF-8
    // byte-order mark counts as text.
    if (text.starts_with(kRtfStart)) return kRtfClassName;
    if (StartsAsHtml(text)) return kHtmlClassName;
    return kTextClassName;
}

ClassInformation ContentClassInformation(std::span<const uint8_t> head) {
    ClassInformation info;
    info.className = ContentClassOf(head);
    // The version, the flags and the converter name keep their defaults, since the bytes of such a
    // file do not tell them.
    info.conversionBits = kNeedsCodeSetConversion;
    return info;
}

int ReadContentProbe(const std::string& path, std::vector<uint8_t>& head) {
    // Cleared first, so that head is empty after any failure.
    head.clear();
    int fd = -1;
    // Non-blocking: a FIFO or device put in the file's place must not hold the open.
    if (const int error = FileOpen(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, &fd)) return error;
    std::array<uint8_t, kContentProbeBytes> buffer{};
    size_t filled = 0;
    int error = 0;
    // One read may deliver less than was asked for, so reading goes on until the buffer is full or
    // a read of zero bytes marks the end of the file.
    while (filled < buffer.size()) {
        size_t got = 0;
        error = FileRead(fd, std::span(buffer).subspan(filled), &got);
        if (error != 0 || got == 0) break;
        filled += got;
    }
    // The file is closed after a failed read too; the read's error then takes precedence over one
    // from closing.
    if (const int closed = FileClose(fd); error == 0) error = closed;
    if (error == 0) head.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(filled));
    return error;
}

}  // namespace plat

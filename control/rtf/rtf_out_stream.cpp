#include "control/rtf/rtf_out_stream.h"

#include <bitset>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/text/code_page.h"

namespace vlk {

namespace {

bool IsSpecial(char byte) { return byte == '\\' || byte == '{' || byte == '}'; }

// Whether the code page's reader gives back exactly the text from the bytes.
bool ReadsBackAs(uint32_t codePage, std::string_view bytes, std::u16string_view text) {
    const std::optional<std::u16string> read = plat::CodePageToUtf16(codePage, bytes);
    return read && *read == text;
}

// Which ASCII characters the code page reads back as themselves (all but a few, such as the
// backslash of a code page that puts another sign there), worked out once a code page: most text
// goes out without a conversion a character.
const std::bitset<0x80>& AsciiReadingBack(uint32_t codePage) {
    thread_local std::unordered_map<uint32_t, std::bitset<0x80>> tables;
    auto [table, added] = tables.try_emplace(codePage);
    if (added) {
        for (char16_t unit = 0; unit < 0x80; ++unit) {
            const char byte = static_cast<char>(unit);
            table->second[unit] = ReadsBackAs(codePage, std::string_view(&byte, 1), std::u16string_view(&unit, 1));
        }
    }
    return table->second;
}

}  // namespace

CRtfOutStream::~CRtfOutStream() { static_cast<void>(Release()); }

bool CRtfOutStream::Attach(plat::IStream* stream) {
    if (stream == nullptr) return false;
    static_cast<void>(Release());
    stream->AddRef();
    stream_ = stream;
    failed_ = false;
    used_ = 0;
    return true;
}

bool CRtfOutStream::Release() {
    if (stream_ == nullptr) return !failed_;
    Flush();
    stream_->Release();
    stream_ = nullptr;
    return !failed_;
}

bool CRtfOutStream::Flush() {
    if (used_ == 0 || failed_) {
        used_ = 0;
        return !failed_;
    }
    uint32_t written = 0;
    if (stream_ == nullptr || !plat::Succeeded(stream_->Write(buffer_, used_, &written)) || written != used_) {
        failed_ = true;
    }
    used_ = 0;
    return !failed_;
}

void CRtfOutStream::PutHex(uint8_t byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    Put('\\');
    Put('\'');
    Put(kHex[byte >> 4]);
    Put(kHex[byte & 0xF]);
}

void CRtfOutStream::PutLineEnd(uint32_t flags) {
    if ((flags & kAppendLineEnd) == 0) return;
    Put('\r');
    Put('\n');
}

void CRtfOutStream::PutAscii(char byte, uint32_t flags) {
    if ((flags & kFontName) != 0 && byte == ';') {
        PutHex(static_cast<uint8_t>(byte));
        return;
    }
    if ((flags & kEscape) != 0 && IsSpecial(byte)) Put('\\');
    Put(byte);
}

void CRtfOutStream::PutCodePageBytes(std::string_view bytes, uint32_t codePage, uint32_t flags) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto value = static_cast<uint8_t>(bytes[i]);
        if (value < 0x80) {
            PutAscii(bytes[i], flags);
            continue;
        }
        // A lead byte with its trail byte is one character: two escapes, whatever the trail byte.
        PutHex(value);
        if (plat::IsLeadByte(codePage, value) && i + 1 < bytes.size()) PutHex(static_cast<uint8_t>(bytes[++i]));
    }
}

// Each character that reads back as itself after the character before it as its bytes, the rest
// as \uN. The character before counts for the code pages whose reader joins a mark to its base.
void CRtfOutStream::PutCharacters(std::u16string_view text, uint32_t codePage, uint32_t flags) {
    const std::bitset<0x80>& ascii = AsciiReadingBack(codePage);
    std::string before;  // the bytes of the character before, when it went out as bytes
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80 && ascii[text[i]]) {
            // No code page here joins an ASCII character to the one before it.
            before.assign(1, static_cast<char>(text[i]));
            PutAscii(before.front(), flags);
            continue;
        }
        const std::optional<std::string> bytes = plat::Utf16ToCodePage(codePage, text.substr(i, 1));
        const size_t from = before.empty() ? i : i - 1;
        if (bytes && ReadsBackAs(codePage, before + *bytes, text.substr(from, i + 1 - from))) {
            PutCodePageBytes(*bytes, codePage, flags);
            before = *bytes;
        } else {
            PutUnicode(text[i], codePage);
            before.clear();
        }
    }
}

void CRtfOutStream::PutUnicode(char16_t unit, uint32_t codePage) {
    const int32_t signedUnit = unit > 0x7FFF ? static_cast<int32_t>(unit) - 0x10000 : static_cast<int32_t>(unit);
    for (const char c : "\\u" + std::to_string(signedUnit)) Put(c);
    // The one fallback byte for readers without \u: the code page's byte for the character when
    // it has a one-byte form that reads back otherwise (U+00A5 on 0x5C in code page 932), else "?".
    const std::optional<std::string> nearest = plat::Utf16ToCodePage(codePage, std::u16string_view(&unit, 1));
    if (nearest && nearest->size() == 1) {
        PutHex(static_cast<uint8_t>((*nearest)[0]));
    } else {
        Put('?');
    }
}

bool CRtfOutStream::WriteText(std::string_view text, uint32_t flags) {
    if (failed_ || stream_ == nullptr) return false;
    for (const char byte : text) {
        if (static_cast<uint8_t>(byte) >= 0x80) {
            PutHex(static_cast<uint8_t>(byte));
        } else {
            PutAscii(byte, flags);
        }
    }
    PutLineEnd(flags);
    return !failed_;
}

bool CRtfOutStream::WriteWideText(std::u16string_view text, uint32_t codePage, uint32_t flags) {
    if (failed_ || stream_ == nullptr) return false;
    // The whole text at once when it reads back as it is, the common case.
    const std::optional<std::string> bytes = plat::Utf16ToCodePage(codePage, text);
    if (bytes && ReadsBackAs(codePage, *bytes, text)) {
        PutCodePageBytes(*bytes, codePage, flags);
    } else {
        PutCharacters(text, codePage, flags);
    }
    PutLineEnd(flags);
    return !failed_;
}

bool CRtfOutStream::WriteNumber(int64_t value, uint32_t flags) { return WriteText(std::to_string(value), flags); }

}  // namespace vlk

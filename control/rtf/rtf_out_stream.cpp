#include "control/rtf/rtf_out_stream.h"

#include <array>
#include <optional>
#include <string>

#include "platform/text/code_page_932.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The code page 932 form of every UTF-16 unit: one byte below 0x100, two bytes as a 16-bit code
// (lead byte high), 0 when the code page has none. Built once.
const std::array<uint16_t, 0x10000>& Cp932Forms() {
    static const std::array<uint16_t, 0x10000> forms = [] {
        std::array<uint16_t, 0x10000> table{};
        for (uint32_t unit = 0x80; unit < 0x10000; ++unit) {
            if (unit >= 0xD800 && unit < 0xE000) continue;
            const char16_t character = static_cast<char16_t>(unit);
            const std::optional<std::string> bytes = plat::Utf16ToCp932(std::u16string_view(&character, 1));
            if (!bytes || bytes->empty() || bytes->size() > 2) continue;
            const auto first = static_cast<uint8_t>((*bytes)[0]);
            table[unit] = bytes->size() == 1 ? first : plat::JoinBytes(static_cast<uint8_t>((*bytes)[1]), first);
        }
        return table;
    }();
    return forms;
}

bool IsSpecial(char byte) { return byte == '\\' || byte == '{' || byte == '}'; }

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

bool CRtfOutStream::WriteText(std::string_view text, uint32_t flags) {
    if (failed_ || stream_ == nullptr) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        const auto value = static_cast<uint8_t>(byte);
        if (value >= 0x80) {
            // A lead byte followed by its trail byte is one character: two escapes.
            PutHex(value);
            if (plat::IsCp932LeadByte(value) && i + 1 < text.size()) PutHex(static_cast<uint8_t>(text[++i]));
            continue;
        }
        if ((flags & kEscape) != 0 && IsSpecial(byte)) Put('\\');
        Put(byte);
    }
    PutLineEnd(flags);
    return !failed_;
}

bool CRtfOutStream::WriteWideText(std::u16string_view text, uint32_t flags) {
    if (failed_ || stream_ == nullptr) return false;
    const std::array<uint16_t, 0x10000>& forms = Cp932Forms();
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            const char byte = static_cast<char>(unit);
            if ((flags & kFontName) != 0 && byte == ';') {
                PutHex(static_cast<uint8_t>(byte));
                continue;
            }
            if ((flags & kEscape) != 0 && IsSpecial(byte)) Put('\\');
            Put(byte);
            continue;
        }
        const uint16_t form = forms[unit];
        if (form < 0x80) {
            // No code page 932 form, or one on an ASCII byte (U+00A5 on the backslash) that a
            // reader takes for that ASCII character: the character itself, followed for readers
            // without \u by its byte as a hex escape, or "?".
            const int32_t signedUnit = unit > 0x7FFF ? static_cast<int32_t>(unit) - 0x10000 : static_cast<int32_t>(unit);
            for (const char c : "\\u" + std::to_string(signedUnit)) Put(c);
            if (form == 0) {
                Put('?');
            } else {
                PutHex(static_cast<uint8_t>(form));
            }
            continue;
        }
        if (form > 0xFF) PutHex(plat::HighByte(form));
        PutHex(plat::LowByte(form));
    }
    PutLineEnd(flags);
    return !failed_;
}

bool CRtfOutStream::WriteNumber(int64_t value, uint32_t flags) { return WriteText(std::to_string(value), flags); }

}  // namespace vlk

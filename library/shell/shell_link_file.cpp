/*
 * Decodes a shortcut's bytes into ShellLinkFields from front to back with one running offset.
 * LoadShellLink reads the file and hands its bytes to ParseShellLink, which checks the header and
 * then walks the ID list, the link information and the counted strings in their stored order, each
 * present only when its header flag is set. ByteReader answers nullopt for a read that would leave
 * the bytes, and the parser turns that into E_FAIL. A parse that fails late may leave earlier
 * fields filled, so callers must check the result before they use them.
 */
#include "library/shell/shell_link_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "library/shell/printer_id_list.h"
#include "platform/text/code_page_932.h"
#include "platform/util/file_io.h"

namespace klib {
namespace {

constexpr uint32_t kHeaderSize = 0x4C;
// {00021401-0000-0000-C000-000000000046} as the file stores it.
constexpr std::array<uint8_t, 16> kLinkClsid{0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// The flags follow the 4-byte header size and the 16-byte class id.
constexpr size_t kFlagsAt = 20;
constexpr size_t kShowCommandAt = 60;

namespace link_flag {
constexpr uint32_t kTargetIdList = 0x1;
constexpr uint32_t kLinkInfo = 0x2;
constexpr uint32_t kName = 0x4;
constexpr uint32_t kRelativePath = 0x8;
constexpr uint32_t kWorkingDir = 0x10;
constexpr uint32_t kArguments = 0x20;
constexpr uint32_t kIconLocation = 0x40;
constexpr uint32_t kUnicode = 0x80;
}  // namespace link_flag

namespace link_info {
constexpr uint32_t kMinHeaderSize = 0x1C;
// Only a header of at least this size has room for the UTF-16 offsets at 0x1C and 0x20.
constexpr uint32_t kUnicodeHeaderSize = 0x24;
constexpr uint32_t kLocalPath = 0x1;
constexpr uint32_t kNetwork = 0x2;
constexpr uint32_t kNetNameAt = 8;           // in the network link
constexpr uint32_t kMinNetworkLinkSize = 0x14;
}  // namespace link_info

// A view of the bytes whose reads answer nothing past the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t Size() const { return bytes_.size(); }
    std::optional<uint16_t> U16(size_t at) const {
        // Comparing the bytes left, after the first test, avoids a sum such as at + 2 that could
        // wrap for a huge offset.
        if (at > bytes_.size() || bytes_.size() - at < 2) return std::nullopt;
        return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    // Joins two U16 reads, low half first; a value cut off by the end of the bytes gives nothing
    // rather than half a number.
    std::optional<uint32_t> U32(size_t at) const {
        const std::optional<uint16_t> low = U16(at);
        const std::optional<uint16_t> high = low ? U16(at + 2) : std::nullopt;
        if (!high) return std::nullopt;
        return static_cast<uint32_t>(*low) | static_cast<uint32_t>(*high) << 16;
    }
    // An 8-bit (code page 932) string ending in a NUL before `end`.
    std::optional<std::u16string> Cp932Z(size_t at, size_t end) const {
        if (at >= end || end > bytes_.size()) return std::nullopt;
        const auto* first = reinterpret_cast<const char*>(bytes_.data() + at);
        // The search stops at `end`, so a string whose NUL lies only in a later part of the file
        // is refused.
        const void* nul = std::memchr(first, 0, end - at);
        if (!nul) return std::nullopt;
        const std::string_view text(first, static_cast<size_t>(static_cast<const char*>(nul) - first));
        return plat::Cp932ToUtf16(text, plat::Cp932Invalid::kReplace);
    }
    // A UTF-16 string ending in a NUL unit before `end`.
    std::optional<std::u16string> Utf16Z(size_t at, size_t end) const {
        if (end > bytes_.size()) return std::nullopt;
        std::u16string text;
        // Both bytes of a unit must lie before `end`; a single odd byte left there is never read.
        // Running out of units without a NUL is a failure, not a shorter text.
        for (size_t unit = at; unit + 1 < end; unit += 2) {
            const char16_t value = static_cast<char16_t>(bytes_[unit] | bytes_[unit + 1] << 8);
            if (value == 0) return text;
            text.push_back(value);
        }
        return std::nullopt;
    }
    // `count` characters: UTF-16 units or code page 932 bytes.
    std::optional<std::u16string> Counted(size_t at, size_t count, bool unicode) const {
        // The parser's counts come from a 16-bit field, so doubling one cannot overflow.
        const size_t length = unicode ? count * 2 : count;
        if (at > bytes_.size() || bytes_.size() - at < length) return std::nullopt;
        if (!unicode) {
            const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at), length);
            return plat::Cp932ToUtf16(text, plat::Cp932Invalid::kReplace);
        }
        std::u16string text(count, u'\0');
        for (size_t i = 0; i < count; ++i) {
            text[i] = static_cast<char16_t>(bytes_[at + 2 * i] | bytes_[at + 2 * i + 1] << 8);
        }
        return text;
    }

private:
    // Only a view: the bytes must outlive the reader.
    std::span<const uint8_t> bytes_;
};

// A string of the link information at an offset from its start: NUL-terminated within it.
std::optional<std::u16string> InfoString(const ByteReader& reader, size_t infoStart, size_t infoEnd, uint32_t offset,
                                         bool unicode) {
    // The start may also be that of the network link, whose name offset counts from there. infoEnd
    // must not lie before infoStart, or the subtraction would wrap and let a wild offset through.
    if (offset == 0 || offset >= infoEnd - infoStart) return std::nullopt;
    return unicode ? reader.Utf16Z(infoStart + offset, infoEnd) : reader.Cp932Z(infoStart + offset, infoEnd);
}

// A string the link information names twice: by its UTF-16 offset at `unicodeAt` (when the
// header is long enough to hold it and it is not 0), else by its 8-bit offset at `ansiAt`. The
// empty text when neither offset is set; nothing when an offset is set but leads nowhere.
std::optional<std::u16string> NamedInfoString(const ByteReader& reader, size_t infoStart, size_t infoEnd,
                                              uint32_t headerSize, size_t ansiAt, size_t unicodeAt) {
    if (headerSize >= link_info::kUnicodeHeaderSize) {
        const std::optional<uint32_t> offset = reader.U32(infoStart + unicodeAt);
        // A UTF-16 offset that is set decides the outcome: when it leads nowhere, the 8-bit form
        // is not tried instead.
        if (offset && *offset != 0) return InfoString(reader, infoStart, infoEnd, *offset, true);
    }
    const std::optional<uint32_t> offset = reader.U32(infoStart + ansiAt);
    if (!offset) return std::nullopt;
    if (*offset == 0) return std::u16string();
    return InfoString(reader, infoStart, infoEnd, *offset, false);
}

// Puts one backslash between the parts unless the base already ends in one: "C:\" with "a.txt"
// gives "C:\a.txt", and "C:\docs" with "a.txt" gives "C:\docs\a.txt". An empty suffix leaves the
// base as it is, without a trailing backslash added.
std::u16string JoinSuffix(std::u16string base, const std::u16string& suffix) {
    if (suffix.empty()) return base;
    if (!base.empty() && base.back() != u'\\') base.push_back(u'\\');
    return base + suffix;
}

// The link information at `at`: its size, or nothing when it does not hold together.
std::optional<uint32_t> ReadLinkInfo(const ByteReader& reader, size_t at, ShellLinkFields& fields) {
    // Success of these three reads proves that `at` lies inside the bytes, so the later
    // reader.Size() - at cannot wrap.
    const std::optional<uint32_t> size = reader.U32(at);
    const std::optional<uint32_t> headerSize = reader.U32(at + 4);
    const std::optional<uint32_t> flags = reader.U32(at + 8);
    if (!size || !headerSize || !flags || *headerSize < link_info::kMinHeaderSize || *size < *headerSize ||
        *size > reader.Size() - at) {
        return std::nullopt;
    }
    const size_t end = at + *size;
    // The local and the network form share this suffix, so it is read once, ahead of both. An
    // offset of 0 gives an empty suffix; an offset that leads nowhere fails the whole part.
    const std::optional<std::u16string> suffix = NamedInfoString(reader, at, end, *headerSize, 0x18, 0x20);
    if (!suffix) return std::nullopt;
    if (*flags & link_info::kLocalPath) {
        const std::optional<std::u16string> path = NamedInfoString(reader, at, end, *headerSize, 0x10, 0x1C);
        if (!path || path->empty()) return std::nullopt;
        fields.localPath = JoinSuffix(*path, *suffix);
    }
    if (*flags & link_info::kNetwork) {
        const std::optional<uint32_t> offset = reader.U32(at + 0x14);
        if (!offset || *offset == 0 || *offset >= *size) return std::nullopt;
        // The offset is below the size, so linkAt lies before `end` and end - linkAt stays
        // positive. The link must also end there, which keeps its name inside the link
        // information.
        const size_t linkAt = at + *offset;
        const std::optional<uint32_t> linkSize = reader.U32(linkAt);
        const std::optional<uint32_t> nameOffset = reader.U32(linkAt + link_info::kNetNameAt);
        if (!linkSize || !nameOffset || *linkSize < link_info::kMinNetworkLinkSize || *linkSize > end - linkAt) {
            return std::nullopt;
        }
        // The name's offset counts from linkAt, not from `at`, and here an offset of 0 is a
        // failure, unlike for the suffix.
        const std::optional<std::u16string> name = InfoString(reader, linkAt, linkAt + *linkSize, *nameOffset, false);
        if (!name) return std::nullopt;
        fields.networkPath = JoinSuffix(*name, *suffix);
    }
    return *size;
}

}  // namespace

plat::HRESULT ParseShellLink(std::span<const uint8_t> bytes, ShellLinkFields& fields) {
    fields = {};
    const ByteReader reader(bytes);
    const std::optional<uint32_t> headerSize = reader.U32(0);
    if (!headerSize || *headerSize != kHeaderSize || bytes.size() < kHeaderSize ||
        !std::equal(kLinkClsid.begin(), kLinkClsid.end(), bytes.begin() + 4)) {
        return plat::E_FAIL;
    }
    // These two reads need no test of their own: at least 0x4C bytes are known to be there, and
    // the offsets 20 and 60 lie within them.
    const uint32_t flags = *reader.U32(kFlagsAt);
    const uint32_t show = *reader.U32(kShowCommandAt);
    if (show == shell_link::kShowMaximised || show == shell_link::kShowMinimisedNoActivate) {
        fields.showCommand = static_cast<int32_t>(show);
    }
    // Moves by the stored size of each part, so a part whose content is of no interest must still
    // be stepped over.
    size_t at = kHeaderSize;
    if (flags & link_flag::kTargetIdList) {
        const std::optional<uint16_t> size = reader.U16(at);
        // The size word has been read by now, so at least two bytes remain and the subtraction
        // cannot wrap.
        if (!size || *size > bytes.size() - at - 2) return plat::E_FAIL;
        // A list that names something other than a printer is no error: the name stays empty and
        // the parse goes on.
        fields.printerName = PrinterOfIdList(bytes.subspan(at + 2, *size));
        at += 2 + *size;
    }
    if (flags & link_flag::kLinkInfo) {
        const std::optional<uint32_t> size = ReadLinkInfo(reader, at, fields);
        if (!size) return plat::E_FAIL;
        at += *size;
    }
    const bool unicode = (flags & link_flag::kUnicode) != 0;
    struct StringField {
        uint32_t flag;
        std::u16string* target;  // null: read past
    };
    // The order of the rows is the order in the file. The two rows without a target must stay, or
    // the strings after them would be read from the wrong place.
    const StringField strings[] = {{link_flag::kName, &fields.description},
                                   {link_flag::kRelativePath, nullptr},
                                   {link_flag::kWorkingDir, &fields.workingDirectory},
                                   {link_flag::kArguments, &fields.arguments},
                                   {link_flag::kIconLocation, nullptr}};
    for (const StringField& field : strings) {
        if (!(flags & field.flag)) continue;
        const std::optional<uint16_t> count = reader.U16(at);
        if (!count) return plat::E_FAIL;
        const std::optional<std::u16string> text = reader.Counted(at + 2, *count, unicode);
        if (!text) return plat::E_FAIL;
        if (field.target) *field.target = *text;
        // The count is in characters, not bytes: 5 characters take 2 + 10 = 12 bytes in UTF-16 and
        // 2 + 5 = 7 in code page 932.
        at += 2 + static_cast<size_t>(*count) * (unicode ? 2 : 1);
    }
    return plat::S_OK;
}

std::u16string PrinterOfShortcutFile(const std::string& path) {
    ShellLinkFields fields;
    // The name counts only with S_OK, since a parse can fail after the ID list has already filled
    // it.
    return LoadShellLink(path, fields) == plat::S_OK ? fields.printerName : std::u16string();
}

plat::HRESULT LoadShellLink(const std::string& path, ShellLinkFields& fields) {
    // Cleared here as well, because ParseShellLink is not reached when the reading fails.
    fields = {};
    std::vector<uint8_t> bytes;
    const int error = plat::ReadWholeFile(path, shell_link::kMaxFileBytes, false, bytes);
    // A file over the size limit does exist, so it is told apart from the other read errors, which
    // are all reported as file not found.
    if (error == EFBIG) return plat::E_FAIL;
    if (error != 0) return shell_link::kFileNotFound;
    return ParseShellLink(bytes, fields);
}

}  // namespace klib

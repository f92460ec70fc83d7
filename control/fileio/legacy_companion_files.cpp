/*
 * Checks a password against the stored one in the "ctl" file and, for format "3", in the document
 * file too. The given text is turned into code page 932 once, and all comparisons are made on
 * those bytes after the stored form has been decoded. Each check ends at the first failure, so the
 * order of path, file, header and password decides which result the caller sees. The two
 * scrambling functions are inverses built on one bit rotation.
 */
#include "control/fileio/legacy_companion_files.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "control/fileio/file_results.h"
#include "control/fileio/path_extension.h"
#include "platform/text/code_page_932.h"
#include "platform/util/local_file.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr char16_t kAttributeExtension[] = u"atr";
constexpr char16_t kControlExtension[] = u"ctl";
// All six bytes must be readable, though only the first three are examined; a shorter file fails
// as a bad header does.
constexpr size_t kHeaderBytes = 6;
// The format byte that says the document file keeps the password too.
constexpr uint8_t kFormatPasswordInDocument = '3';

// Bits pushed out at the top return at the bottom: 0x81 rotated by 1 gives 0x03. A count of 8,
// which the unscrambling passes for position 0, becomes 0 and leaves the byte as it is.
uint8_t RotateLeft(uint8_t byte, unsigned count) {
    count %= 8;
    return count == 0 ? byte : static_cast<uint8_t>((byte << count) | (byte >> (8 - count)));
}

// Opens a local file for reading; false when it cannot be.
bool OpenForReading(std::u16string_view path, plat::LocalFile& file) {
    return file.Open(plat::Utf16ToUtf8(path), plat::file_access::kRead, plat::FileSharing::kShared,
                     plat::FileCreation::kOpenExisting) == 0;
}

// Exactly bytes.size() bytes at offset; false when the file is shorter or cannot be read.
bool ReadAt(plat::LocalFile& file, uint64_t offset, std::span<uint8_t> bytes) {
    int64_t position = 0;
    size_t got = 0;
    // A short read counts as failure, so callers do not go on with a partly filled buffer.
    return file.Seek(static_cast<int64_t>(offset), plat::SeekFrom::kStart, &position) == 0 &&
           file.Read(bytes, &got) == 0 && got == bytes.size();
}

// 0 when the password stored at the file's password offset is the given one, 35 when it is not,
// 34 when the file is too short to hold one.
uint16_t ComparePasswordAt(plat::LocalFile& file, std::string_view given) {
    std::array<uint8_t, kCompanionPasswordBytes> stored{};
    if (!ReadAt(file, kCompanionPasswordOffset, stored)) return fr::kCompanionFileProblem34;
    const bool storedEmpty = std::all_of(stored.begin(), stored.end(), [](uint8_t byte) { return byte == 0; });
    // An absent password matches only an empty one. This is settled on the stored bytes, before
    // any decoding; one side empty and the other not gives 35.
    if (storedEmpty || given.empty()) return storedEmpty && given.empty() ? fr::kOk : fr::kCompanionFileProblem35;
    const std::array<uint8_t, kCompanionPasswordBytes> plain = UnscrambleCompanionPassword(stored);
    // The first zero byte ends the password. One of the full 8 bytes has none, so end is then
    // plain.end() and all 8 bytes are compared.
    const auto end = std::find(plain.begin(), plain.end(), uint8_t{0});
    const std::string_view kept(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(end - plain.begin()));
    return kept == given ? fr::kOk : fr::kCompanionFileProblem35;
}

// Accepts "v02", "V02", "v03" and "V03"; "v04" or "v12" is refused.
bool IsCompanionHeader(const std::array<uint8_t, kHeaderBytes>& header) {
    return (header[0] == 'v' || header[0] == 'V') && header[1] == '0' && (header[2] == '2' || header[2] == '3');
}

// The check of a password that fits the stored form against the companion files of path.
uint16_t CheckAgainstFiles(std::u16string_view path, std::string_view given) {
    if (path.empty()) return fr::kCompanionFileAbsent;
    plat::LocalFile control;
    if (!OpenForReading(ReplaceExtension(path, kControlExtension), control)) return fr::kCompanionFileAbsent;
    std::array<uint8_t, kHeaderBytes> header{};
    // The header is checked before the password, so a "ctl" file of another kind answers 34 and
    // not 35.
    if (!ReadAt(control, 0, header) || !IsCompanionHeader(header)) return fr::kCompanionFileProblem34;
    const uint16_t result = ComparePasswordAt(control, given);
    // For format "2" the answer of the "ctl" file is final. For format "3" the password must match
    // in both files, and the document is opened only after the first match.
    if (result != fr::kOk || header[2] != kFormatPasswordInDocument) return result;
    plat::LocalFile document;
    return OpenForReading(path, document) ? ComparePasswordAt(document, given) : fr::kNoFileName;
}

}  // namespace

std::array<uint8_t, kCompanionPasswordBytes> ScrambleCompanionPassword(std::string_view password) {
    std::array<uint8_t, kCompanionPasswordBytes> stored{};
    for (size_t i = 0; i < stored.size() && i < password.size(); ++i) {
        // The position is the rotation count: in "AB", 'A' (0x41) stays as it is and 'B' (0x42)
        // becomes 0x84. Bytes after the eighth are dropped, so callers must check the length
        // themselves.
        stored[i] = RotateLeft(static_cast<uint8_t>(password[i]), static_cast<unsigned>(i));
    }
    return stored;
}

std::array<uint8_t, kCompanionPasswordBytes> UnscrambleCompanionPassword(
    const std::array<uint8_t, kCompanionPasswordBytes>& stored) {
    std::array<uint8_t, kCompanionPasswordBytes> plain{};
    for (size_t i = 0; i < stored.size(); ++i) {
        // Completes the rotation to a full turn of 8 bits: at position 1, 0x84 rotated left by 7
        // is 0x42 again.
        plain[i] = RotateLeft(stored[i], static_cast<unsigned>(8 - i % 8));
    }
    return plain;
}

bool HasCompanionFiles(std::u16string_view path) {
    if (path.empty()) return false;
    for (const std::u16string_view extension : {kAttributeExtension, kControlExtension}) {
        plat::LocalFile file;
        if (!OpenForReading(ReplaceExtension(path, extension), file)) return false;
        static_cast<void>(file.Close());
    }
    return true;
}

uint16_t CheckCompanionPassword(std::u16string_view path, std::u16string_view password) {
    std::optional<std::string> given = plat::Utf16ToCp932(password);
    if (!given) return fr::kWrongPassword;
    // The limit counts bytes, not characters: four double-byte characters fit, five take 10 bytes
    // and give 11 without a file being opened.
    const uint16_t result = given->size() > kCompanionPasswordBytes ? fr::kWrongPassword : CheckAgainstFiles(path, *given);
    // The clear text is wiped only now because the check works on a view of this buffer.
    std::fill(given->begin(), given->end(), '\0');
    return result;
}

}  // namespace vlk

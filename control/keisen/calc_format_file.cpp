// The calculation-format file: reading it with every size checked, writing it whole.

#include "control/keisen/calc_format_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/text/code_page_932.h"
#include "platform/text/code_page_932_bounded.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// The terminating zero is part of the signature, so the five-byte compare in ListOfFile rejects a
// file that goes on with another character after "CAL7".
constexpr char kSignature[5] = {'C', 'A', 'L', '7', '\0'};
// The count is read back as a signed 16-bit value, and 0x7FFF is the highest it can hold without
// turning negative.
constexpr size_t kMaxRecords = 0x7FFF;
// The size of a file with a full list: 144 + 4 + 32767 * 68 = 2228304 bytes.
constexpr size_t kMaxFileBytes = CCalcFormatFile::kDataOffset + CCalcFormatFile::kListHeaderBytes +
                                 kMaxRecords * CCalcFormatFile::kRecordBytes;

constexpr const char16_t* kDefaultList[] = {
    u"＃合計＝Ｚ", u"％平均＝Ｚ", u"単価＊個数＝金額", u"Ａ＊1.05＝Ｚ", u"Ａ＋Ｂ＝Ｚ", u"Ａ＋Ｂ＋Ｃ＝Ｚ", u"Ａ／Ｂ＝Ｚ",
};

std::string ToCp932(std::u16string_view text, size_t limit) {
    std::u16string_view cut = text.substr(0, CCalcFormatFile::kExpressionBytes);
    return plat::Utf16ToCp932Lossy(cut, limit);
}

}  // namespace

CCalcFormatFile& CCalcFormatFile::Instance() {
    static CCalcFormatFile file;
    return file;
}

std::optional<std::string> CCalcFormatFile::LocalPath() const {
    // A zero unit inside the name would end the path early in open() and so name a different file.
    if (name_.empty() || name_.find(u'\0') != std::u16string::npos) return std::nullopt;
    return plat::Utf16ToUtf8(name_);
}

int32_t CCalcFormatFile::SetCalcFileName(std::u16string_view name) {
    // The name is kept before the file is tried, so after kFileError the later loads and saves
    // already use it.
    name_.assign(name.substr(0, kMaxNameUnits));
    const std::optional<std::string> path = LocalPath();
    if (!path || path->empty()) return kFileError;
    // Read-only access comes first so that an existing file without write permission is still
    // accepted.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // never empties a file that is there
    if (fd < 0) return kFileError;
    ::close(fd);
    return 0;
}

// The two failures differ for LoadCalcFile: nullopt makes it return the default list, while an
// empty buffer counts as a list without expressions.
std::optional<std::vector<uint8_t>> CCalcFormatFile::ListOfFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    if (bytes.size() < kDataOffset) return std::vector<uint8_t>{};
    const auto dataSize = plat::LoadLittle<int32_t>(bytes.data() + kHeaderBytes + 4);
    // The sign is tested before the cast, which would turn a negative size into a huge one; the
    // subtraction cannot wrap because the line for kDataOffset has already returned for shorter
    // files.
    if (dataSize < 0 || static_cast<size_t>(dataSize) > bytes.size() - kDataOffset) return std::vector<uint8_t>{};
    return std::vector<uint8_t>(bytes.begin() + kDataOffset, bytes.begin() + kDataOffset + dataSize);
}

std::vector<uint8_t> CCalcFormatFile::FileOfList(std::span<const uint8_t> list) {
    std::vector<uint8_t> file(kDataOffset, 0);
    std::memcpy(file.data(), kSignature, sizeof kSignature);
    std::memcpy(file.data() + 8, "QXW_STK.", 8);
    plat::StoreLittle(file.data() + 18, uint16_t{0x0500});
    file[20] = 1;
    file[31] = 1;
    const uint8_t mark[4] = {0x19, 0x89, 0x02, 0x22};
    std::memcpy(file.data() + 60, mark, sizeof mark);
    const std::string title = plat::Utf16ToCp932Lossy(u"Kelto計算書式登録ﾌｧｲﾙ", 63);
    // The title has the 64 bytes from 64 to the end of the header; a longer one would run into the
    // index block.
    std::memcpy(file.data() + 64, title.data(), title.size());
    plat::StoreLittle(file.data() + kHeaderBytes + 2, static_cast<uint16_t>(GetCalcRecordCount(list)));
    plat::StoreLittle(file.data() + kHeaderBytes + 4, static_cast<uint32_t>(list.size()));
    // The total length of the file: two records make a list of 4 + 2 * 68 = 140 bytes and a file
    // of 284.
    plat::StoreLittle(file.data() + kHeaderBytes + 8, static_cast<uint32_t>(list.size() + kDataOffset));
    file.insert(file.end(), list.begin(), list.end());
    return file;
}

int CCalcFormatFile::GetCalcRecordCount(std::span<const uint8_t> list) {
    if (list.size() < kListHeaderBytes) return 0;
    // A negative count becomes 0. The count is not compared with the buffer's length here;
    // GetCalcRecord checks that for each record.
    return std::max(0, static_cast<int>(plat::LoadLittle<int16_t>(list.data())));
}

bool CCalcFormatFile::GetCalcRecord(std::span<const uint8_t> list, int index, std::string& expression) {
    const size_t at = kListHeaderBytes + kRecordBytes * static_cast<size_t>(index);
    // The whole record must be present: index 1 starts at 72 and needs a buffer of at least 140
    // bytes.
    if (index < 0 || list.size() < at + kRecordBytes) return false;
    const auto* start = reinterpret_cast<const char*>(list.data() + at);
    // An expression that fills all 60 bytes has no terminating zero, hence the bounded length.
    expression.assign(start, strnlen(start, kExpressionBytes));
    return true;
}

bool CCalcFormatFile::AddCalcRecord(std::vector<uint8_t>& list, std::string_view expression) {
    if (list.size() < kListHeaderBytes) list.resize(kListHeaderBytes, 0);
    const size_t oldSize = list.size();
    // Adding 64 to the 4-byte header makes one full record, so the quotient is the number of the
    // new record: (4 + 64) / 68 = 1, then (72 + 64) / 68 = 2.
    if ((oldSize + 64) / kRecordBytes > kMaxRecords) return false;
    // The zero fill ends a shorter expression and clears the record's last 8 bytes.
    list.resize(oldSize + kRecordBytes, 0);
    std::memcpy(list.data() + oldSize, expression.data(), std::min(expression.size(), kExpressionBytes));
    plat::StoreLittle(list.data(), static_cast<uint16_t>((oldSize + 64) / kRecordBytes));
    return true;
}

std::vector<uint8_t> CCalcFormatFile::LoadCalcFile() {
    const std::optional<std::string> path = LocalPath();
    std::vector<uint8_t> bytes;
    if (!path) return {};
    const int readError = plat::ReadWholeFile(*path, kMaxFileBytes, false, bytes);
    if (readError == 0) {
        if (std::optional<std::vector<uint8_t>> list = ListOfFile(bytes)) return *list;
    }
    std::vector<uint8_t> defaults = NewCalcBuffer();
    for (const char16_t* expression : kDefaultList) (void)AddCalcRecord(defaults, ToCp932(expression, kExpressionBytes));
    // Only an absent or empty file is given the defaults: a file of other content stays as it is.
    if (readError == ENOENT || (readError == 0 && bytes.empty())) (void)SaveCalcFile(defaults);
    // The defaults are returned even when saving them failed.
    return defaults;
}

bool CCalcFormatFile::SaveCalcFile(std::span<const uint8_t> list) {
    const std::optional<std::string> path = LocalPath();
    if (!path) return false;
    const std::vector<uint8_t> file = FileOfList(list);
    return plat::ReplaceFileAtomically(*path, file, plat::NewFileAccess::Shared) == 0;
}

std::vector<std::u16string> CCalcFormatFile::ReadExpressions() {
    const std::vector<uint8_t> list = LoadCalcFile();
    std::vector<std::u16string> expressions;
    const int count = GetCalcRecordCount(list);
    for (int i = 0; i < count; ++i) {
        std::string bytes;
        // A header count above the records really stored ends here: a count of 5 in a 140-byte
        // list gives two expressions.
        if (!GetCalcRecord(list, i, bytes)) break;
        std::u16string text = plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(u"");
        if (text.size() > kExpressionBytes) text.resize(kExpressionBytes);
        expressions.push_back(std::move(text));
    }
    return expressions;
}

bool CCalcFormatFile::WriteExpressions(std::span<const std::u16string> expressions) {
    std::vector<uint8_t> list = NewCalcBuffer();
    for (const std::u16string& expression : expressions)
        if (!AddCalcRecord(list, ToCp932(expression, kExpressionBytes))) break;
    return SaveCalcFile(list);
}

}  // namespace vlk

#pragma once
// The file of registered calculation expressions ("計算書式"), by default "KELTO_STK.CAL": a
// 128-byte header signed "CAL7", a 16-byte index block and the list buffer (a 4-byte header
// with the record count, then 68-byte records of one code page 932 expression each). One file
// name serves the process. The file is read with its sizes checked against what is there and
// always rewritten whole through a temporary file renamed over it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

class CCalcFormatFile {
public:
    static constexpr int32_t kFileError = 0x01012203;
    static constexpr size_t kMaxNameUnits = 254;
    static constexpr size_t kHeaderBytes = 128;
    static constexpr size_t kIndexBytes = 16;
    static constexpr size_t kDataOffset = kHeaderBytes + kIndexBytes;
    static constexpr size_t kListHeaderBytes = 4;
    static constexpr size_t kRecordBytes = 68;
    static constexpr size_t kExpressionBytes = 60;

    static CCalcFormatFile& Instance();

    // Chooses the file; an absent file is made (empty). 0, or kFileError when the file can
    // neither be opened nor made.
    [[nodiscard]] int32_t SetCalcFileName(std::u16string_view name);
    const std::u16string& GetCalcFileName() const { return name_; }
    // The registered expressions; a file that is absent or empty is given the default list.
    std::vector<std::u16string> ReadExpressions();
    // Replaces the list; false when the file could not be written (the old one stays).
    [[nodiscard]] bool WriteExpressions(std::span<const std::u16string> expressions);

    // The list buffer of a file's bytes; nullopt for a file without the signature, and an
    // empty buffer when its index or data do not fit the file.
    static std::optional<std::vector<uint8_t>> ListOfFile(std::span<const uint8_t> bytes);
    // The whole file for a list buffer.
    static std::vector<uint8_t> FileOfList(std::span<const uint8_t> list);
    // The count in a list buffer's header, 0 when it cannot be read.
    static int GetCalcRecordCount(std::span<const uint8_t> list);
    // The expression of record index; false when the record lies outside the buffer.
    [[nodiscard]] static bool GetCalcRecord(std::span<const uint8_t> list, int index, std::string& expression);
    // A new empty list buffer (zero header).
    static std::vector<uint8_t> NewCalcBuffer() { return std::vector<uint8_t>(kListHeaderBytes, 0); }
    // Appends one expression (cut to 60 bytes); false when the list is full.
    [[nodiscard]] static bool AddCalcRecord(std::vector<uint8_t>& list, std::string_view expression);

private:
    std::optional<std::string> LocalPath() const;
    std::vector<uint8_t> LoadCalcFile();
    [[nodiscard]] bool SaveCalcFile(std::span<const uint8_t> list);

    std::u16string name_ = u"KELTO_STK.CAL";
};

}  // namespace vlk

/*
 * Cuts a table's text into row views and hands slices of them to the library as two memory
 * documents. Both conversions load through ReadRows, decide which rows are names and which are
 * data, and finish in MakeDocuments. The rows point into a byte buffer that the conversion holds
 * beside them, so that buffer must stay unchanged until MakeDocuments has copied the rows out.
 */
#include "platform/convlib/merge_table_files.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "platform/convlib/conversion_library.h"
#include "platform/storage/storage.h"

namespace plat {

namespace {

using Row = std::span<const uint8_t>;

// The rows of the table, each without its line end; a last row without one counts too.
HRESULT ReadRows(int32_t file, std::vector<uint8_t>& bytes, std::vector<Row>& rows) {
    ConversionLibrary& library = TheConversionLibrary();
    int32_t storage = kNoHandle;
    ClassInformation info;
    if (const HRESULT opened = library.OpenStorage(file, ConverterDescription{}, storage, info); Failed(opened)) {
        return opened;
    }
    ComPtr<IStorage> root;
    HRESULT result = library.GetStorageInterface(storage, root);
    IStream* stream = nullptr;
    if (Succeeded(result)) result = root->OpenStream(kTableRowsStream.data(), STGM_READ | STGM_SHARE_EXCLUSIVE, &stream);
    const ComPtr<IStream> rowsStream = ComPtr<IStream>::Attach(Succeeded(result) ? stream : nullptr);
    StatStg stat;
    if (Succeeded(result)) result = rowsStream->Stat(&stat, STATFLAG_NONAME);
    // Tested before the buffer is sized, so an oversized stream allocates nothing; the limit also
    // keeps the cast to 32 bits for Read exact.
    if (Succeeded(result) && stat.size > kMaxTableRowsBytes) result = E_INVALIDARG;
    if (Succeeded(result)) {
        bytes.resize(static_cast<size_t>(stat.size));
        uint32_t read = 0;
        result = rowsStream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
        // Read may give fewer bytes than Stat promised; the unfilled rest must not be taken for
        // rows.
        bytes.resize(read);
    }
    // The steps above fall through on failure instead of returning, so that the opened storage is
    // closed here either way.
    library.CloseStorage(storage);
    if (Failed(result)) return result;
    size_t start = 0;
    // The index runs one past the last byte so that the end closes a row as LF does: "a\r\nb"
    // gives "a" and "b", but "a\n" just "a". Empty lines in between stay as empty rows.
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n') continue;
        size_t end = i;
        if (end > start && bytes[end - 1] == '\r') --end;
        if (i < bytes.size() || end > start) rows.push_back(Row(bytes).subspan(start, end - start));
        start = i + 1;
    }
    return S_OK;
}

// Gives both documents or neither: if the second cannot be made, the first is closed again. No
// rows make an empty text.
HRESULT MakeDocuments(std::span<const Row> nameRows, std::span<const Row> dataRows, int32_t& names, int32_t& data) {
    const auto join = [](std::span<const Row> rows) {
        std::vector<uint8_t> text;
        for (const Row row : rows) {
            text.insert(text.end(), row.begin(), row.end());
            text.push_back('\r');
            text.push_back('\n');
        }
        return text;
    };
    ConversionLibrary& library = TheConversionLibrary();
    names = data = kNoHandle;
    if (const HRESULT made = library.CreateMemoryDocument(join(nameRows), names); Failed(made)) return made;
    if (const HRESULT made = library.CreateMemoryDocument(join(dataRows), data); Failed(made)) {
        library.CloseFile(names);
        names = kNoHandle;
        return made;
    }
    return S_OK;
}

bool ParseRowNumber(std::u16string_view text, size_t& number) {
    std::string digits;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9') return false;
        digits += static_cast<char>(unit);
    }
    // Fails for an empty text and for a number too big for size_t; zero is refused because rows
    // count from 1.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && number >= 1;
}

}  // namespace

std::vector<std::u16string> CalcTableClassTexts() {
    // The version becomes a single character, so this works for 0 to 9 only; version 1 gives "VL
    // Calc Table 1".
    return {std::u16string(kCalcTableClass) + u" " + std::u16string(1, static_cast<char16_t>(u'0' + kCalcTableVersion))};
}

HRESULT ConvertAddressBook(int32_t file, int32_t& names, int32_t& data) {
    std::vector<uint8_t> bytes;
    std::vector<Row> rows;
    if (const HRESULT read = ReadRows(file, bytes, rows); Failed(read)) return read;
    const std::span<const Row> all(rows);
    return MakeDocuments(all.first(rows.empty() ? 0 : 1), all.subspan(rows.empty() ? 0 : 1), names, data);
}

HRESULT ConvertCalcTable(int32_t file, std::u16string_view range, bool title, int32_t& names, int32_t& data) {
    const size_t colon = range.find(u':');
    size_t first = 0;
    size_t last = 0;
    // Without a colon the whole text is parsed as both ends, so "3" means rows 3 to 3. "2:4:5"
    // fails, as its second part "4:5" is not all digits.
    if (!ParseRowNumber(range.substr(0, colon), first) ||
        !ParseRowNumber(colon == std::u16string_view::npos ? range : range.substr(colon + 1), last) || last < first) {
        return E_INVALIDARG;
    }
    std::vector<uint8_t> bytes;
    std::vector<Row> rows;
    if (const HRESULT read = ReadRows(file, bytes, rows); Failed(read)) return read;
    const std::span<const Row> all(rows);
    // With 5 rows, "3:10" takes the 3 rows from index 2. A first row beyond the table is handled
    // apart, since the subtraction could wrap round.
    const std::span<const Row> taken =
        first > rows.size() ? std::span<const Row>() : all.subspan(first - 1, std::min(last, rows.size()) - (first - 1));
    const size_t titleRows = title && !taken.empty() ? 1 : 0;
    return MakeDocuments(taken.first(titleRows), taken.subspan(titleRows), names, data);
}

}  // namespace plat

/*
 * Checks a document for a version-6 merge table and exports it as comma-separated bytes. Both
 * entry points open the document through CMergeSource and translate its result; the conversion
 * then takes the count and separator from the table stream and makes two decodes, the field names
 * first and the document text second. Both decodes use one sink, which encodes each batch of
 * values and hands the bytes to the caller's write function. Once the field count is known the
 * answer stays kOk, whatever the decodes or the writes return.
 */
#include "control/mergedata/v6_merge_table_export.h"

#include <algorithm>
#include <optional>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/mergedata/merge_source.h"
#include "control/mergedata/merge_source_text.h"
#include "control/mergedata/v6_merge_table.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

constexpr uint8_t kCsvFullWidthSpace[] = {0x81, 0x40};
constexpr char16_t kInFieldSeparator = 0x000A;
// The decoder gives a user-defined character as its code pair itself.
constexpr char16_t kCsvFirstUserDefined = 0xF040;
constexpr char16_t kCsvLastUserDefined = 0xF9FC;

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Writes the encoded values of a decode: false once `write` refused.
MergeValueSink EncodingTo(const CsvWrite& write) {
    // The write function is held by reference and must outlive the sink. The buffer belongs to the
    // sink and is cleared for each batch, so its storage can be used again.
    return [&write, buffer = std::vector<uint8_t>()](std::span<const char16_t> values) mutable {
        buffer.clear();
        EncodeCsvValues(values, buffer);
        // A refused write ends the writing; the table was found, so the result stands.
        return write(buffer);
    };
}

}  // namespace

void EncodeCsvValues(std::span<const char16_t> values, std::vector<uint8_t>& out) {
    for (const char16_t value : values) {
        if (value == kFieldSeparator) {
            out.push_back(',');
        } else if (value == kRecordEnd) {
            out.push_back('\r');
            // Separators are tested ahead of the ranges below, so they are not taken for ordinary
            // values.
            out.push_back('\n');
        } else if (value == u'\t') {
            // Must come before the test for values below 0x20, which would turn the tab (0x09)
            // into a space.
            out.push_back('\t');
        } else if (value < 0x20 || value == kInFieldSeparator) {
            out.push_back(' ');
        } else if (value >= kCsvFirstUserDefined && value <= kCsvLastUserDefined) {
            // Must come before the conversion: the value here is a code pair such as 0xF040, not a
            // Unicode character, and would be converted as the wrong thing.
            Append(out, kCsvFullWidthSpace);
        } else if (const std::optional<std::string> bytes = plat::Utf16ToCp932(std::u16string_view(&value, 1))) {
            out.insert(out.end(), bytes->begin(), bytes->end());
        } else {
            Append(out, kCsvFullWidthSpace);
        }
    }
}

int32_t CheckV6MergeTable(int32_t document, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(engine_result::kNoMemory, [&]() -> int32_t {
        CMergeSource source(classes);
        const int32_t opened = source.OpenByKind(document);
        // A result equal to the source's kind is let through to the test below, which decides by
        // kind and table stream; other results mean the document could not be opened.
        if (opened != engine_result::kOk && opened != engine_result::kMergeTextAbsent && opened != source.Kind()) {
            return engine_result::kCannotCreate;
        }
        return source.Kind() == 6 && source.TableStream() != nullptr ? engine_result::kOk : engine_result::kUnsupportedVersion;
    });
}

int32_t ConvertV6MergeTable(int32_t document, const CsvWrite& write, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(engine_result::kNoMemory, [&]() -> int32_t {
        CMergeSource source(classes);
        const int32_t opened = source.OpenByKind(document);
        if (opened != engine_result::kOk && opened != engine_result::kMergeTextAbsent) {
            // Here a result equal to the kind is answered at once as an unsupported version, since
            // there is no opened text to go on with.
            return opened == source.Kind() ? engine_result::kUnsupportedVersion : engine_result::kCannotCreate;
        }
        plat::IStream* table = source.Kind() == 6 ? source.TableStream() : nullptr;
        const uint16_t count = table != nullptr ? GetTableFieldCount(table) : kMergeTableCountUnreadable;
        if (count == kMergeTableCountUnreadable) return engine_result::kUnsupportedVersion;
        MergeTableSeparator separator{};
        MergeReadState state;
        if (GetTableSeparator(table, separator) == 1) {
            // The stored separator can fill all 4 bytes, while the decoder takes at most 3. The
            // bytes 0D 0A 00 00 give length 2; without a readable separator the length stays 0.
            state.legacy.separatorLength =
                static_cast<uint8_t>(std::min(TableSeparatorLength(separator), kMaxMergeSeparatorBytes));
            std::copy_n(separator.begin(), state.legacy.separatorLength, state.legacy.separator.begin());
        }
        // The names line; a name that cannot be read ends it.
        std::vector<uint8_t> names;
        static_cast<void>(ReadTableNameLine(table, count, names));
        const MergeValueSink sink = EncodingTo(write);
        // The names get a state of their own, so their decode leaves nothing behind in the state
        // used for the records, and the in-field separator is not applied to names.
        MergeReadState nameState;
        nameState.splitter.SetRecordLength(count);
        // A refused write or a failed read of the names ends the export before the document text
        // is touched.
        if (ReadLegacyText(*MergeBytesOf(std::move(names)), LegacyTextMode::kVersion6, nameState, sink) !=
            engine_result::kOk) {
            return engine_result::kOk;
        }
        if (opened == engine_result::kMergeTextAbsent) return engine_result::kOk;
        state.splitter.SetRecordLength(count);
        static_cast<void>(ReadLegacyText(source.DocumentText(), LegacyTextMode::kVersion6, state, sink));
        return engine_result::kOk;
    });
}

}  // namespace vlk

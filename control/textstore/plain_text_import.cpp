/*
 * Turns stream or memory bytes into normalised units and puts them into a text store or a string.
 * An entry point picks a unit source, and a pump draws units from it, through NextUnit or a CSV
 * parser, into a sink. RunImport wraps the pump for a store and takes back a partial insertion on
 * failure; CollectUnits runs the same pumps into a string, where there is nothing to undo. In
 * both, the sink's Finish has to follow the pump before the result is handed on.
 */
#include "control/textstore/plain_text_import.h"

#include <memory>
#include <optional>
#include <string>

#include "control/textstore/csv_parser.h"
#include "control/textstore/text_store.h"
#include "control/textstore/unit_sink.h"
#include "control/textstore/unit_source.h"
#include "platform/base/exceptions.h"
#include "platform/text/html_code_set.h"

namespace vlk {

namespace {

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kFormFeed = 12;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kByteOrderMark = 0xFEFF;

// 0xFFFF has to go because it doubles as kEndOfUnits: let through, one such unit in the middle of
// a text would end the import there.
bool IsDroppedUnit(char16_t unit) {
    if (unit == 0xFFFF) return true;
    return unit < 32 && unit != kTab && unit != kLineFeed && unit != kFormFeed && unit != kCarriageReturn;
}

char16_t LineBreakOf(char16_t unit, bool formFeedAsBreak) {
    return unit == kFormFeed && !formFeedAsBreak ? kFormFeed : kLineFeed;
}

[[noreturn]] void BrokenSource() { throw plat::CArchiveException(plat::CArchiveException::genericException); }

// Runs `pump` (source, sink) -> units written into a sink on the store; on any exception the
// units inserted so far are deleted again and the exception passes on.
template <class PumpFn>
[[nodiscard]] int32_t RunImport(CUnitSource& source, CTextStore& store, int32_t pos, PumpFn pump) {
    const int32_t countBefore = store.GetCount();
    try {
        CStoreSink sink(store, pos);
        const int32_t written = pump(source, sink);
        // Finishing belongs inside the try block, so that a failure here is rolled back like one
        // in the pump.
        sink.Finish();
        return written;
    } catch (...) {
        // The store's own count tells how much really went in, which the pump cannot report once
        // it has thrown: 500 units before and 530 now mean 30 to delete from pos.
        const int32_t inserted = store.GetCount() - countBefore;
        if (inserted > 0) static_cast<void>(store.DeleteChars(pos, inserted));  // rollback of the units just inserted
        throw;
    }
}

// The count is of units put into the sink, not of units read, so a CR LF pair counts as one.
[[nodiscard]] int32_t CopyUnits(CUnitSource& source, CUnitSink& sink, bool formFeedAsBreak) {
    int32_t written = 0;
    for (char16_t unit = NextUnit(source, formFeedAsBreak); unit != kEndOfUnits;
         unit = NextUnit(source, formFeedAsBreak)) {
        sink.Put(unit);
        ++written;
    }
    return written;
}

// The pump of plain text: every normalised unit of the source into the sink.
auto PlainPump(bool formFeedAsBreak) {
    return [formFeedAsBreak](CUnitSource& from, CUnitSink& sink) { return CopyUnits(from, sink, formFeedAsBreak); };
}

[[nodiscard]] int32_t ImportPlain(CUnitSource& source, CTextStore* store, int32_t pos, bool formFeedAsBreak) {
    // The memory forms pass their store on unchecked, so a missing one is caught here.
    if (store == nullptr) BrokenSource();
    return RunImport(source, *store, pos, PlainPump(formFeedAsBreak));
}

// The pump of the CSV forms: every row of the source parsed into the sink.
auto CsvPump(const CCsvSeparator& separator, bool formFeedAsBreak) {
    // The separator is held by reference and must outlive the pump; the temporaries made by the
    // entry points last until their call returns.
    return [&separator, formFeedAsBreak](CUnitSource& from, CUnitSink& sink) {
        CCsvParser parser(separator, formFeedAsBreak);
        parser.Parse(from, sink);
        return static_cast<int32_t>(parser.GetUnitsWritten());
    };
}

[[nodiscard]] int32_t ImportCsv(plat::IStream* stream, CTextStore* store, int32_t pos, bool formFeedAsBreak,
                  const CCsvSeparator& separator) {
    if (stream == nullptr || store == nullptr) BrokenSource();
    CStreamSourceCp932 source(stream);
    return RunImport(source, *store, pos, CsvPump(separator, formFeedAsBreak));
}

// Runs `pump` (source, sink) into a string: the units it wrote.
template <class PumpFn>
[[nodiscard]] std::u16string CollectUnits(CUnitSource& source, PumpFn pump) {
    std::u16string units;
    CStringSink sink(units);
    static_cast<void>(pump(source, sink));  // the string holds what was written
    sink.Finish();
    return units;
}

[[nodiscard]] std::u16string CsvUnits(plat::IStream* stream, bool formFeedAsBreak, const CCsvSeparator& separator) {
    if (stream == nullptr) BrokenSource();
    CStreamSourceCp932 source(stream);
    return CollectUnits(source, CsvPump(separator, formFeedAsBreak));
}

// The source for a stream by its first byte: 0xFE and 0xFF start UTF-16 with a byte-order
// mark, which is checked and skipped; anything else is code page 932.
[[nodiscard]] std::unique_ptr<CUnitSource> OpenStreamSource(plat::IStream* stream) {
    uint8_t first = 0;
    uint32_t read = 0;
    // The byte is only looked at: the seek puts the stream back to its start, where the chosen
    // source begins to read.
    if (plat::Failed(stream->Read(&first, 1, &read)) ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        BrokenSource();
    }
    // An empty stream has no byte to judge by and goes the code page 932 way.
    if (read == 0 || (first != 0xFE && first != 0xFF)) return std::make_unique<CStreamSourceCp932>(stream);
    std::unique_ptr<CUnitSource> source;
    if (first == 0xFE) {
        source = std::make_unique<CStreamSourceUtf16BE>(stream);
    } else {
        source = std::make_unique<CStreamSourceUtf16LE>(stream);
    }
    char16_t mark = 0;
    // The bytes FF FE read as little-endian give 0xFEFF and pass; FF 41 gives 0x41FF and is
    // refused. Taking the mark here also keeps it out of the text.
    if (!source->Take(mark) || mark != kByteOrderMark) BrokenSource();
    return source;
}

// Every byte of the stream from its start; a failed read raises the archive exception.
std::string ReadWholeStream(plat::IStream& stream) {
    if (plat::Failed(stream.Seek(0, plat::STREAM_SEEK_SET, nullptr))) BrokenSource();
    std::string bytes;
    char chunk[65536];
    for (;;) {
        uint32_t read = 0;
        if (plat::Failed(stream.Read(chunk, sizeof chunk, &read))) BrokenSource();
        // Only a read of zero bytes ends the loop, as a stream may hand out less than a full chunk
        // before its end.
        if (read == 0) return bytes;
        bytes.append(chunk, read);
    }
}

}  // namespace

// Dropped units are skipped in the loop, so the caller sees either a unit to keep or the end. CR
// LF gives one 10, while CR CR gives two.
char16_t NextUnit(CUnitSource& source, bool formFeedAsBreak) {
    char16_t unit = 0;
    while (source.Take(unit)) {
        if (IsDroppedUnit(unit)) continue;
        if (unit == kCarriageReturn || unit == kFormFeed) {
            char16_t next = 0;
            // The following LF goes even when the form feed stays 12, so 12 10 comes out as a
            // single 12.
            if (source.Look(next) && next == kLineFeed) static_cast<void>(source.Take(next));  // just looked at
            return LineBreakOf(unit, formFeedAsBreak);
        }
        return unit;
    }
    return kEndOfUnits;
}

// A CR is reported as 10 but left in the source with any LF behind it, so that the next NextUnit
// returns the same unit and takes the pair.
char16_t PeekUnit(CUnitSource& source, bool formFeedAsBreak) {
    char16_t unit = 0;
    while (source.Look(unit)) {
        if (!IsDroppedUnit(unit)) {
            return unit == kCarriageReturn || unit == kFormFeed ? LineBreakOf(unit, formFeedAsBreak) : unit;
        }
        static_cast<void>(source.Take(unit));  // the unit was just looked at
    }
    return kEndOfUnits;
}

int32_t ImportTextStream(plat::IStream* stream, CTextStore* store, int32_t pos, bool formFeedAsBreak) {
    if (stream == nullptr || store == nullptr) BrokenSource();
    const std::unique_ptr<CUnitSource> source = OpenStreamSource(stream);
    return ImportPlain(*source, store, pos, formFeedAsBreak);
}

int32_t ImportHtmlTextStream(plat::IStream* stream, CTextStore* store, int32_t pos) {
    if (stream == nullptr || store == nullptr) BrokenSource();
    const std::string bytes = ReadWholeStream(*stream);
    const plat::TextCodeSet codeSet = plat::SniffHtmlCodeSet(bytes);
    std::optional<std::u16string> text = plat::DecodeTextCodeSet(codeSet, bytes);
    // When the detected code set cannot decode the bytes, they are decoded again as Shift_JIS
    // instead of being refused at once.
    if (!text) text = plat::DecodeTextCodeSet(plat::TextCodeSet::kShiftJis, bytes);
    CTextSourceUtf16 source(std::move(*text));
    return ImportPlain(source, store, pos, false);
}

std::u16string ReadTextStreamUnits(plat::IStream* stream, bool formFeedAsBreak) {
    if (stream == nullptr) BrokenSource();
    const std::unique_ptr<CUnitSource> source = OpenStreamSource(stream);
    return CollectUnits(*source, PlainPump(formFeedAsBreak));
}

int32_t ImportTextMemoryUtf16(std::span<const uint8_t> memory, CTextStore* store, int32_t pos,
                              bool formFeedAsBreak) {
    CMemorySourceUtf16 source(memory);
    return ImportPlain(source, store, pos, formFeedAsBreak);
}

int32_t ImportTextMemoryCp932(std::span<const uint8_t> memory, CTextStore* store, int32_t pos,
                              bool formFeedAsBreak) {
    CMemorySourceCp932 source(memory);
    return ImportPlain(source, store, pos, formFeedAsBreak);
}

int32_t ImportCsvLines(plat::IStream* stream, CTextStore* store, int32_t pos, bool formFeedAsBreak) {
    return ImportCsv(stream, store, pos, formFeedAsBreak, CCsvLineSeparator());
}

int32_t ImportCsvTabs(plat::IStream* stream, CTextStore* store, int32_t pos, bool formFeedAsBreak) {
    return ImportCsv(stream, store, pos, formFeedAsBreak, CCsvTabSeparator());
}

std::u16string ReadCsvLinesUnits(plat::IStream* stream, bool formFeedAsBreak) {
    return CsvUnits(stream, formFeedAsBreak, CCsvLineSeparator());
}

std::u16string ReadCsvTabsUnits(plat::IStream* stream, bool formFeedAsBreak) {
    return CsvUnits(stream, formFeedAsBreak, CCsvTabSeparator());
}

}  // namespace vlk

// Any bytes as a paper information table, searched both ways for a record made of the 284 bytes
// after the header (or of the first bytes when there are not that many, zero-padded). A match by type must have the type asked for and come from a whole record;
// an exact search must leave the record as it was, turn it into zero bytes (a failed header) or
// give the same paper; no text may reach past its field. Anything else aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "library/startup/paper_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    klib::PaperRecord given{};
    const size_t from = size >= klib::kPaperTableHeaderSize + klib::kPaperRecordSize ? klib::kPaperTableHeaderSize : 0;
    std::copy_n(data + from, std::min(size - from, given.size()), given.begin());
    const bool validHeader = klib::IsPaperTableHeader(bytes, "KHOMPINF");
    const size_t wholeRecords = validHeader ? (size - klib::kPaperTableHeaderSize) / klib::kPaperRecordSize : 0;

    klib::PaperRecord byType = given;
    size_t matches = 0;
    klib::SearchPaperTable(bytes, "KHOMPINF", klib::PaperSearch::kByType, byType, [&](const klib::PaperRecord& match) {
        ++matches;
        if (klib::PaperTypeOf(match) != klib::PaperTypeOf(given)) std::abort();
        for (const klib::PaperField& field : klib::PaperFields()) {
            if (field.kind == klib::PaperFieldKind::kText && klib::PaperTextOf(match, field).size() > field.size) std::abort();
        }
    });
    if (matches > wholeRecords) std::abort();

    klib::PaperRecord exact = given;
    klib::SearchPaperTable(bytes, "KHOMPINF", klib::PaperSearch::kExact, exact, [](const klib::PaperRecord&) { std::abort(); });
    const bool zero = std::all_of(exact.begin(), exact.end(), [](uint8_t b) { return b == 0; });
    if (!validHeader && !zero) std::abort();
    if (validHeader && exact != given && !klib::IsSamePaper(exact, given)) std::abort();
    return 0;
}

// The undo journal side of the text store: recording a change with the content it destroys,
// and replaying a recorded change (which records its own inverse first).
#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kMaxUnitBytes = CTextStore::kChunk * CTextStore::kUnitBytes;
constexpr uint32_t kMaxRecordBytes = CTextStore::kChunk * CTextAttrRecord::kSize;

uint32_t CodeOf(CTextStore::ChangeKind kind) {
    switch (kind) {
        case CTextStore::kChangeInsert: return CTextStore::kCodeInserted;
        case CTextStore::kChangeDelete: return CTextStore::kCodeDeleted;
        case CTextStore::kChangeUnitsAndRecords: return CTextStore::kCodeUnitsAndRecordsOverwritten;
        case CTextStore::kChangeUnits: return CTextStore::kCodeUnitsOverwritten;
        default: return CTextStore::kCodeRecordsOverwritten;
    }
}

bool SavesUnits(CTextStore::ChangeKind kind) {
    return kind == CTextStore::kChangeDelete || kind == CTextStore::kChangeUnitsAndRecords ||
           kind == CTextStore::kChangeUnits;
}

bool SavesRecords(CTextStore::ChangeKind kind) {
    return kind == CTextStore::kChangeDelete || kind == CTextStore::kChangeUnitsAndRecords ||
           kind == CTextStore::kChangeRecords;
}

// A chunk of units popped from the journal: its number of units, or -1 when the record is
// missing or not a whole number of units.
[[nodiscard]] int32_t PopUnits(CUndoJournal& journal, char16_t* units) {
    uint8_t bytes[kMaxUnitBytes];
    const uint32_t got = journal.PopRecordData(bytes, sizeof bytes);
    if (got == 0 || got > kMaxUnitBytes || got % CTextStore::kUnitBytes != 0) return -1;
    const uint32_t n = got / CTextStore::kUnitBytes;
    plat::LoadInts<plat::ByteOrder::kLittle>(bytes, std::span<char16_t>(units, n));
    return static_cast<int32_t>(n);
}

// Journaled records are kept as runs of equal records over a table of the distinct records of
// their data record: the table's size (16 bits) and its records, then each run as its length
// (32 bits) and its record's number in the table (16 bits). A data record holds at most
// kMaxRecordBytes bytes.
constexpr uint32_t kTableCountBytes = 2;
constexpr uint32_t kRunBytes = 4 + 2;
// The most distinct records a data record names: looking one up stays a short walk.
constexpr uint32_t kMaxDistinct = 16;

// The records journaled as runs: the number of data records written, or -1 when a write failed
// (the journal is then cleared).
[[nodiscard]] int32_t AddRecordRuns(CUndoJournal& journal, std::span<const CTextAttrRecord> records) {
    std::array<CTextAttrRecord, kMaxDistinct> distinct;
    uint32_t distinctCount = 0;
    uint8_t runs[kMaxRecordBytes];
    uint32_t runBytes = 0;
    int32_t chunks = 0;
    const auto flush = [&]() {
        uint8_t bytes[kMaxRecordBytes];
        plat::StoreLittle(bytes, static_cast<uint16_t>(distinctCount));
        uint8_t* at = bytes + kTableCountBytes;
        for (uint32_t i = 0; i < distinctCount; ++i, at += CTextAttrRecord::kSize) distinct[i].WriteBytes(at);
        std::copy_n(runs, runBytes, at);
        const auto length = static_cast<uint32_t>(at - bytes) + runBytes;
        distinctCount = 0;
        runBytes = 0;
        ++chunks;
        return journal.AddDataRecord(bytes, length) != 0;
    };
    for (size_t at = 0; at < records.size();) {
        size_t end = at + 1;
        while (end < records.size() && records[end] == records[at]) ++end;
        uint32_t number = static_cast<uint32_t>(std::find(distinct.begin(), distinct.begin() + distinctCount, records[at]) - distinct.begin());
        const uint32_t tableSize = std::max(distinctCount, number + 1);
        if (tableSize > kMaxDistinct || kTableCountBytes + tableSize * CTextAttrRecord::kSize + runBytes + kRunBytes > kMaxRecordBytes) {
            if (!flush()) return -1;
            number = 0;
        }
        if (number == distinctCount) distinct[distinctCount++] = records[at];
        plat::StoreLittle(runs + runBytes, static_cast<uint32_t>(end - at));
        plat::StoreLittle(runs + runBytes + 4, static_cast<uint16_t>(number));
        runBytes += kRunBytes;
        at = end;
    }
    if (runBytes > 0 && !flush()) return -1;
    return chunks;
}

// A data record of runs popped into runs: the units they cover, or -1 when the record is missing,
// malformed (a table or run cut short, a run of no units or naming no record of the table), or
// covers more than `room` units.
[[nodiscard]] int32_t PopRecordRuns(CUndoJournal& journal, std::vector<std::pair<uint32_t, CTextAttrRecord>>& runs,
                                    int32_t room) {
    uint8_t bytes[kMaxRecordBytes];
    const uint32_t got = journal.PopRecordData(bytes, sizeof bytes);
    if (got < kTableCountBytes || got > sizeof bytes) return -1;
    const auto tableSize = plat::LoadLittle<uint16_t>(bytes);
    const uint32_t runsAt = kTableCountBytes + uint32_t{tableSize} * CTextAttrRecord::kSize;
    if (tableSize == 0 || runsAt > got || (got - runsAt) % kRunBytes != 0) return -1;
    runs.clear();
    int64_t covered = 0;
    for (uint32_t at = runsAt; at < got; at += kRunBytes) {
        const auto count = plat::LoadLittle<uint32_t>(bytes + at);
        const auto number = plat::LoadLittle<uint16_t>(bytes + at + 4);
        covered += count;
        if (count == 0 || number >= tableSize || covered > room) return -1;
        CTextAttrRecord record;
        record.ReadBytes(bytes + kTableCountBytes + uint32_t{number} * CTextAttrRecord::kSize);
        runs.emplace_back(count, record);
    }
    return static_cast<int32_t>(covered);
}

// The data records of runs that together cover exactly `expected` records, spelled out into
// records: they come back last first, each ending where the one popped before it began.
[[nodiscard]] int32_t PopRecords(CUndoJournal& journal, CTextAttrRecord* records, int32_t expected) {
    std::vector<std::pair<uint32_t, CTextAttrRecord>> runs;
    for (int32_t left = expected; left > 0;) {
        const int32_t covered = PopRecordRuns(journal, runs, left);
        if (covered <= 0) return -1;
        left -= covered;
        CTextAttrRecord* at = records + left;
        for (const auto& [count, record] : runs) at = std::fill_n(at, count, record);
    }
    return expected;
}

}  // namespace

void CTextStore::ChangeHeader::Encode(uint8_t (&bytes)[kSize]) const {
    plat::StoreLittle(bytes, storeId);
    plat::StoreLittle(bytes + 2, modified);
    plat::StoreLittle(bytes + 4, position);
    plat::StoreLittle(bytes + 8, count);
    plat::StoreLittle(bytes + 12, chunks);
}

CTextStore::ChangeHeader CTextStore::ChangeHeader::Decode(const uint8_t (&bytes)[kSize]) {
    ChangeHeader header;
    header.storeId = plat::LoadLittle<uint16_t>(bytes);
    header.modified = plat::LoadLittle<uint16_t>(bytes + 2);
    header.position = plat::LoadLittle<int32_t>(bytes + 4);
    header.count = plat::LoadLittle<int32_t>(bytes + 8);
    header.chunks = plat::LoadLittle<int32_t>(bytes + 12);
    return header;
}

bool CTextStore::PrepareJournal(ChangeKind kind, int32_t pos, int32_t n, JournalEntry& entry, CUndoJournal* journal,
                                int32_t contentOffset) {
    entry = JournalEntry();
    if (!IsDocumentBound() || n <= 0) return true;
    if (journal == nullptr) journal = DocumentJournal();
    if (journal == nullptr || journal->GetSuspendCount() > 0) return true;
    if (kind != kChangeInsert) {
        try {
            if (SavesUnits(kind)) entry.units.resize(static_cast<size_t>(n));
            if (SavesRecords(kind)) entry.records.resize(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (ReadRun(pos + contentOffset, n, entry.units.empty() ? nullptr : entry.units.data(),
                    entry.records.empty() ? nullptr : entry.records.data()) != n) {
            return false;
        }
    }
    entry.journal = journal;
    return true;
}

void CTextStore::JournalChange(ChangeKind kind, int32_t pos, int32_t n, const JournalEntry& entry) {
    CUndoJournal* journal = entry.journal;
    if (journal == nullptr) return;
    int32_t chunks = 0;
    if (kind == kChangeRecords && !entry.records.empty()) {
        chunks = AddRecordRuns(*journal, entry.records);
        if (chunks < 0) return;
    } else if (kind != kChangeInsert) {
        uint8_t bytes[kMaxUnitBytes];
        for (int32_t done = 0; done < n; ++chunks) {
            const int32_t chunk = std::min(kChunk, n - done);
            // A failed write clears the journal: the chunks after it have nowhere to go.
            // Each chunk's records go in as runs, before its units.
            if (!entry.records.empty() &&
                AddRecordRuns(*journal, std::span(entry.records).subspan(static_cast<size_t>(done), static_cast<size_t>(chunk))) < 0) {
                return;
            }
            if (!entry.units.empty()) {
                plat::StoreInts<plat::ByteOrder::kLittle>(bytes, std::span<const char16_t>(entry.units.data() + done, chunk));
                if (journal->AddDataRecord(bytes, static_cast<uint32_t>(chunk) * CTextStore::kUnitBytes) == 0) return;
            }
            done += chunk;
        }
    }
    ChangeHeader header;
    header.storeId = id_;
    header.modified = IsModified() ? 1 : 0;
    header.position = pos;
    header.count = n;
    header.chunks = chunks;
    uint8_t bytes[ChangeHeader::kSize];
    header.Encode(bytes);
    static_cast<void>(journal->AddRecord(CodeOf(kind), bytes, sizeof bytes));  // a failed write clears the journal
}

void CTextStore::JournalInsert(int32_t pos, int32_t n, CUndoJournal* journal) {
    JournalEntry entry;
    static_cast<void>(PrepareJournal(kChangeInsert, pos, n, entry, journal));  // an insert destroys nothing to read
    JournalChange(kChangeInsert, pos, n, entry);
}

bool CTextStore::ReplayChange(CUndoJournal& journal, uint32_t code, const ChangeHeader& header) {
    if (header.storeId != id_ || header.count <= 0 || header.chunks < 0) return false;
    switch (code) {
        case kCodeDeleted:
            return ReplayDeletion(journal, header);
        case kCodeInserted:
            return ReplayInsertion(journal, header);
        case kCodeUnitsAndRecordsOverwritten:
        case kCodeUnitsOverwritten:
        case kCodeRecordsOverwritten:
            return ReplayOverwrite(journal, code, header);
        default:
            return false;
    }
}

bool CTextStore::ReplayDeletion(CUndoJournal& journal, const ChangeHeader& header) {
    const int32_t pos = header.position;
    const int32_t n = header.count;
    if (!EnsureCapacity(pos, n)) return false;
    JournalInsert(pos, n, &journal);
    // Chunks come back last first, so each goes in front of the one inserted before it.
    char16_t units[kChunk];
    CTextAttrRecord records[kChunk];
    int32_t inserted = 0;
    bool whole = true;
    for (int32_t chunk = 0; whole && chunk < header.chunks; ++chunk) {
        const int32_t d = PopUnits(journal, units);
        whole = d > 0 && d <= n - inserted && PopRecords(journal, records, d) == d && RawInsert(pos, d, units, records);
        if (whole) inserted += d;
    }
    if (!whole || inserted != n) {
        RawDelete(pos, inserted);
        return false;
    }
    OnInsertReplayed(pos, n, header.modified != 0);
    return true;
}

bool CTextStore::ReplayInsertion(CUndoJournal& journal, const ChangeHeader& header) {
    const int32_t pos = header.position;
    int32_t n = header.count;
    if (!ClampDelete(pos, n) || n != header.count) return false;
    JournalEntry entry;
    if (!PrepareJournal(kChangeDelete, pos, n, entry, &journal)) return false;
    NotifyDeleting(pos, n);
    JournalChange(kChangeDelete, pos, n, entry);
    RawDelete(pos, n);
    OnDeleteReplayed(pos, n, header.modified != 0);
    return true;
}

bool CTextStore::ReplayOverwrite(CUndoJournal& journal, uint32_t code, const ChangeHeader& header) {
    const int32_t pos = header.position;
    int32_t n = header.count;
    if (!ClampOverwrite(pos, n) || n != header.count) return false;
    const ChangeKind kind = code == kCodeUnitsAndRecordsOverwritten ? kChangeUnitsAndRecords
                            : code == kCodeUnitsOverwritten         ? kChangeUnits
                                                                    : kChangeRecords;
    JournalEntry entry;
    if (!PrepareJournal(kind, pos, n, entry, &journal)) return false;
    JournalChange(kind, pos, n, entry);
    const bool withUnits = SavesUnits(kind);
    const bool withRecords = SavesRecords(kind);
    char16_t units[kChunk];
    CTextAttrRecord records[kChunk];
    // Chunks come back last first: each ends where the one before it began.
    int32_t end = pos + n;
    if (!withUnits) {
        std::vector<std::pair<uint32_t, CTextAttrRecord>> runs;
        for (int32_t chunk = 0; chunk < header.chunks; ++chunk) {
            const int32_t d = PopRecordRuns(journal, runs, end - pos);
            if (d <= 0) return false;
            end -= d;
            int32_t at = end;
            for (const auto& [count, record] : runs) {
                std::fill_n(records, std::min<uint32_t>(count, kChunk), record);
                for (uint32_t left = count; left > 0;) {
                    const auto part = static_cast<int32_t>(std::min<uint32_t>(left, kChunk));
                    if (!RawOverwrite(at, part, nullptr, records)) return false;
                    at += part;
                    left -= static_cast<uint32_t>(part);
                }
            }
        }
        if (end != pos) return false;
        OnOverwriteReplayed(pos, n, header.modified != 0);
        return true;
    }
    for (int32_t chunk = 0; chunk < header.chunks; ++chunk) {
        const int32_t d = PopUnits(journal, units);
        if (d <= 0 || d > end - pos || (withRecords && PopRecords(journal, records, d) != d)) return false;
        end -= d;
        if (!RawOverwrite(end, d, units, withRecords ? records : nullptr)) return false;
    }
    if (end != pos) return false;
    OnOverwriteReplayed(pos, n, header.modified != 0);
    return true;
}

}  // namespace vlk

#pragma once
// A control with an undo journal for the record buffer's tests, and a replay of the buffer's
// undo entries that logs each entry it takes back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "control/keisen/keisen_record_buffer.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::test {

class RecordBufferEngine : public IUndoReplayHandler {
public:
    explicit RecordBufferEngine(CKeisenRecordBuffer& buffer) : buffer_(buffer) {
        EXPECT_EQ(control.CreateEngine(site, [] { return std::unique_ptr<IDocumentModel>(new NoTables); }), 1);
        site.journal = control.GetUndoJournal();
        EXPECT_TRUE(Journal().RegisterReplayHandler(undo_code::kKeisenObjectRecords, undo_code::kKeisenObjectRecords, *this));
    }
    ~RecordBufferEngine() { Journal().UnregisterReplayHandler(*this); }

    CUndoJournal& Journal() { return *control.GetUndoJournal(); }

    // Takes one entry back: the opposite change goes through the buffer, which journals it
    // for the other direction.
    bool ReplayUndoRecord(CUndoJournal&, uint32_t) override {
        CKeisenRecordBuffer::UndoEntry entry;
        if (buffer_.PopJournal(entry) == 0) return false;
        replayed.push_back(entry);
        std::vector<uint8_t> old;
        switch (entry.Operation) {
            case CKeisenRecordBuffer::kRecordsInserted:
                return buffer_.Delete(entry.Index, entry.Count) == 1;
            case CKeisenRecordBuffer::kRecordsRemoved:
            case CKeisenRecordBuffer::kContentCleared:
                return buffer_.PopJournalRecords(entry.Count, old) == 1 && buffer_.Insert(entry.Index, old, entry.Count) == 1;
            case CKeisenRecordBuffer::kRecordsOverwritten:
                return buffer_.PopJournalRecords(entry.Count, old) == 1 && buffer_.Write(entry.Index, old, entry.Count) == 1;
            default:
                return true;
        }
    }

    CVireonControl control;
    FakeUndoControlSite site;
    std::vector<CKeisenRecordBuffer::UndoEntry> replayed;

private:
    class NoTables final : public IDocumentModel {
    public:
        int32_t Open(CVireonControl*) override { return 1; }
    };

    CKeisenRecordBuffer& buffer_;
};

}  // namespace vlk::test

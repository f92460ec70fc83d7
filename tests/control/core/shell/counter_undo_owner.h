#pragma once
// An owner of one undo record code for journal tests.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_record_format.h"

namespace vlk::test {

// An owner of one code that keeps a number: each change adds a delta and records it, each
// replay takes the delta back and records the opposite change.
class CounterOwner final : public IUndoReplayHandler {
public:
    static constexpr uint32_t kCode = 50;

    int32_t value = 0;
    int replays = 0;
    uint32_t popCapacity = 4;  // what the owner offers PopRecordData
    bool popData = true;       // false: leaves its data record on the stream
    bool succeed = true;

    void Change(CUndoJournal& journal, int32_t delta) {
        value += delta;
        Record(journal, delta);
    }

    bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override {
        ++replays;
        if (!popData) return true;
        uint8_t bytes[8] = {};
        if (journal.PopRecordData(bytes, popCapacity) != 4) return false;
        const auto delta = plat::LoadLittle<int32_t>(bytes);
        value -= delta;
        Record(journal, -delta);
        return succeed;
    }

private:
    static void Record(CUndoJournal& journal, int32_t delta) {
        uint8_t bytes[4];
        plat::StoreLittle<int32_t>(bytes, delta);
        EXPECT_EQ(journal.AddRecord(kCode, bytes, 4), 1);
    }
};

}  // namespace vlk::test

#pragma once
// Reads the shift records (code 101) of the line table that an undo replays.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/layout/line_table.h"
#include "platform/util/byte_order.h"

namespace vlk::testing {

class ShiftRecordReader final : public IUndoReplayHandler {
public:
    std::vector<std::array<int32_t, 4>> records;  // {line, position, count, text identifier}

    bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override {
        EXPECT_EQ(code, CALineTable::kShiftRecordCode);
        uint8_t bytes[16] = {};
        if (journal.PopRecordData(bytes, sizeof bytes) != sizeof bytes) return false;
        std::array<int32_t, 4> values{};
        for (size_t i = 0; i < 4; ++i) values[i] = plat::LoadLittle<int32_t>(bytes + 4 * i);
        records.push_back(values);
        return true;
    }
};

}  // namespace vlk::testing

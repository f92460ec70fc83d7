#pragma once
// A figure manager over the real figure library with an undo journal, and the figures and
// entries of a page as plain values to compare.

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/figure_manager.h"
#include "platform/modules/figures/figure_pages.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::test {

// A figure whose region starts at (x, x) in library units; its own bytes name it.
inline std::vector<uint8_t> FigureNamed(uint8_t name, int32_t x = 0, uint8_t type = 3) {
    const uint8_t bytes[] = {name, name};
    return plat::MakeFigure(type, {x, x, x + 9, x + 19}, bytes);
}

class FigureFixture : public ::testing::Test {
public:
    // The figures of the current page and the entries in use.
    struct PageState {
        std::vector<std::vector<uint8_t>> figures;
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> entries;
        bool operator==(const PageState&) const = default;
    };

    void SetUp() override {
        ASSERT_EQ(manager.Reset(), 1);
        ASSERT_TRUE(manager.GetUndo().Bind(&journal, &manager));
    }

    // Appends a figure to the current page and registers it; its entry index.
    int32_t AddFigure(const std::vector<uint8_t>& data) {
        std::vector<uint8_t> given = data;
        plat::HugeArrayHandle array = 0;
        if (plat::FigureType(given) == plat::kFigureTypeWithArray) {
            array = plat::HugeArrayCreateFrom(std::span<const uint8_t>(given).subspan(plat::kFigureWithArraySize));
            given.resize(plat::kFigureWithArraySize);
            plat::SetFigureArrayHandle(given, array);
        }
        EXPECT_EQ(rtlib::VOV_putFig(manager.GetLibraryId(), given.data()), 1);
        if (array != 0) EXPECT_TRUE(plat::HugeArrayFree(array));
        return manager.RegisterLastFigure();
    }

    void AddFigures(int count) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(AddFigure(FigureNamed(static_cast<uint8_t>(i), i * 10)), i);
    }

    std::vector<uint8_t> DataOfNumber(int32_t number) {
        std::vector<uint8_t> data;
        FigureDataRequest request;
        request.number = number;
        request.buffer = &data;
        EXPECT_GT(manager.ReadFigureData(request), 0);
        return data;
    }

    PageState State() {
        PageState state;
        const auto count = rtlib::VOV_inquirePageNumber(manager.GetThread(), &manager.GetBodyMemory().Arrays(), 1);
        for (int32_t number = 0; number < count; ++number) state.figures.push_back(DataOfNumber(number));
        for (int32_t i = 0; i < manager.GetEntryCount(); ++i) {
            const CFigureEntry& entry = *manager.GetFigureEntry(i);
            if (entry.inUse == 0) continue;
            state.entries.emplace_back(i, entry.destination.kind, entry.destination.page, entry.number, entry.left, entry.mark);
        }
        return state;
    }

    CFigureSnapshot SnapshotOf(int32_t index) {
        return CFigureSnapshot{index, 0, *manager.GetFigureEntry(index)};
    }

    FakeUndoControlSite site;
    CUndoJournal journal{nullptr, site};
    CFigureManager manager;
};

}  // namespace vlk::test

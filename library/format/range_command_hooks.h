#pragma once
// What the format commands need of the range commands above them: the range query run with its
// arguments given directly, the number of the range being worked on, and whether the command
// was started from a shortcut menu. The system library object sets them when it is made; one
// not set is work not built (the not-implemented error).

#include <cstdint>
#include <string>
#include <vector>

namespace klib {

// The arguments of a range query given directly, in the query's order.
struct DirectRangeQuery {
    int32_t startUnit = 1;
    std::vector<int32_t> allowedUnits;
    int32_t startType = 0;
    int32_t releaseExisting = 0;
    int32_t continuation = 0;
    int32_t commandCode = 0;
    int32_t forced = 0;
    int32_t noUndo = 0;
    std::u16string disableStageName;
    int32_t outOfDocument = 1;
    int32_t ruledLine = 1;
};

struct RangeCommandHooks {
    // The query's answer: 0 cancelled, 1 ranges marked, 3 ended without a range, 101 Delete.
    int32_t (*runRangeQuery)(const DirectRangeQuery& query) = nullptr;
    void (*setCurrentRangeNumber)(int32_t number) = nullptr;
    bool (*shortcutSelected)() = nullptr;
};

void SetRangeCommandHooks(const RangeCommandHooks& hooks);

int32_t RunRangeQuery(const DirectRangeQuery& query);
void SetCurrentRangeNumber(int32_t number);
bool IsShortcutSelected();

}  // namespace klib

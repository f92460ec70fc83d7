#pragma once
// The steps the delete, clear, move, copy, advance-selection and width commands share: the undo
// group, the range query
// by name with its arguments left out where not given, the wait indication around a long
// change, and a cut or copy of the ranges, batched when there are several.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// Document.GroupUndoStorage: opens (true) or closes one undo group.
void GroupUndo(bool open);

// The arguments of "PluralRange?" in its order; an empty one is left out.
struct TransferRangeQuery {
    TransferRangeQuery(int32_t unit, std::vector<int32_t> units) : startUnit(unit), allowedUnits(std::move(units)) {}
    int32_t startUnit;
    std::vector<int32_t> allowedUnits;
    std::optional<int32_t> startPointMode;
    std::optional<int32_t> releaseExisting;
    std::optional<int32_t> continuationRule;
    std::optional<int32_t> deleteKeyMode;
    std::optional<bool> forced;
    std::optional<bool> noUndo;
};
int32_t AskForTransferRanges(const TransferRangeQuery& query);

// The wait message and the wait cursor while it lives.
class WaitIndication {
public:
    WaitIndication();
    ~WaitIndication();
    WaitIndication(const WaitIndication&) = delete;
    WaitIndication& operator=(const WaitIndication&) = delete;

private:
    plat::ComPtr<kelto::CDispatchPart> cursor_;
};

// Ranges.Cut (kind 1) or Ranges.Copy (kind 2), 0 for another kind; over two ranges or more with
// the window's redraw off and the ranges' lump at `lump`, both put back also after a failure.
// The control's error code, 0 for success.
inline constexpr int32_t kTransferCut = 1;
inline constexpr int32_t kTransferCopy = 2;
int32_t TransferRanges(int32_t kind, int32_t lump);
// Runs `step` with Window.AutoRedraw false and Ranges.Lump at `lump`; afterwards, and after a
// failure, the lump 0 and the redraw true again.
void RunBatched(int32_t lump, const std::function<void()>& step);

}  // namespace klib

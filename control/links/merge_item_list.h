#pragma once
// The document's view of its print-merge data source: the data file and one item per column
// of the data. Made on request by CreateMergeItemList.

#include <cstdint>
#include <memory>

#include "control/shell/core/vireon_control.h"

namespace vlk {

class CMergeItemList {
public:
    // A new list starts with this many items, all without name and value.
    static constexpr int32_t kInitialItemCount = 9;

    CMergeItemList(const CMergeItemList&) = delete;
    CMergeItemList& operator=(const CMergeItemList&) = delete;

    // Makes the list of a document.
    [[nodiscard]] static std::unique_ptr<CMergeItemList> CreateMergeItemList(CVireonControl* control) {
        return std::unique_ptr<CMergeItemList>(new CMergeItemList(control));
    }

    CVireonControl* GetControl() const { return control_; }
    int32_t GetItemCount() const { return itemCount_; }

private:
    explicit CMergeItemList(CVireonControl* control) : control_(control) {}

    CVireonControl* control_;
    int32_t itemCount_ = kInitialItemCount;
};

}  // namespace vlk

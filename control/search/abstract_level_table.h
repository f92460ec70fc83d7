#pragma once
// The document's abstract-level table: the levels of the select list, which shows headings
// only down to a chosen level. Made when the document model is opened, bound to the control.

#include <cstdint>

#include "control/core/shell/vireon_control.h"

namespace vlk {

class CAbstractLevelTable {
public:
    explicit CAbstractLevelTable(CVireonControl* control) : control_(control) {}
    CAbstractLevelTable(const CAbstractLevelTable&) = delete;
    CAbstractLevelTable& operator=(const CAbstractLevelTable&) = delete;

    // Empties the table: no levels, none current. 1 on success.
    int32_t Clear();

    CVireonControl* GetControl() const { return control_; }
    uint16_t GetLevelCount() const { return levelCount_; }
    uint16_t GetCurrentLevel() const { return currentLevel_; }

private:
    CVireonControl* control_;
    uint16_t levelCount_ = 0;
    uint16_t currentLevel_ = 0;
};

}  // namespace vlk

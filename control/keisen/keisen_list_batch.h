#pragma once
// Keeps the ruled-line object list's cached batch open for a walk over the list and closes it
// on every way out; Close reports whether the batch's window went back to the list.

#include "control/keisen/keisen_manager.h"

namespace vlk {

class CKeisenListBatch {
public:
    explicit CKeisenListBatch(CKeisenManager& manager) : manager_(manager) { manager_.BeginBatch(); }
    ~CKeisenListBatch() {
        if (open_) static_cast<void>(manager_.EndBatch());  // a walk that failed already reports it
    }
    CKeisenListBatch(const CKeisenListBatch&) = delete;
    CKeisenListBatch& operator=(const CKeisenListBatch&) = delete;

    // Closes the batch; 0 when its window could not be written back.
    [[nodiscard]] int Close() {
        open_ = false;
        return manager_.EndBatch();
    }

private:
    CKeisenManager& manager_;
    bool open_ = true;
};

}  // namespace vlk

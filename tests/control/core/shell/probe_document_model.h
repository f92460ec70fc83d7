#pragma once
// A document model for control tests.

#include <memory>
#include <new>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"

namespace vlk::test {

// A model that records what the control gave it and answers a set result, or runs out of
// memory while it opens.
struct ProbeModel final : IDocumentModel {
    static inline CVireonControl* openedOn = nullptr;
    static inline bool journalWhenOpened = false;
    static inline int32_t result = 1;
    static inline bool outOfMemory = false;
    static inline int live = 0;

    ProbeModel() { ++live; }
    ~ProbeModel() override { --live; }
    int32_t Open(CVireonControl* control) override {
        openedOn = control;
        journalWhenOpened = control->GetUndoJournal() != nullptr && control->GetDocumentModel() == this;
        if (outOfMemory) throw std::bad_alloc();
        return result;
    }
    static std::unique_ptr<IDocumentModel> Make() { return std::make_unique<ProbeModel>(); }
};

}  // namespace vlk::test

#pragma once
// The document's link to the container of its own control: notifications go through the
// control's NotifyContainer (a rename also reaches the host's event sink, as without a
// container), the embedded items are those of the control's container document, and ambient
// property 10 is the control's persistence value.

#include <cstdint>

#include "control/automation/document/document_container_link.h"

namespace vlk {

class CVireonControl;

// The message code that refuses a save while an embedded item is open for editing.
inline constexpr uint32_t kEmbeddedItemEditingCode = 0x1011451;

class CControlContainerLink final : public IDocumentContainerLink {
public:
    explicit CControlContainerLink(CVireonControl& control) : control_(control) {}

    // data changed, saved, renamed and save-object become the container's codes 4, 0, 2 and 3.
    void Notify(ContainerNotice notice) override;
    // kEmbeddedItemEditingCode when an item of the container document is open in a window of
    // its own (item state open; items active in place and loaded or empty items do not count).
    [[nodiscard]] uint32_t EditingEmbeddedItemCode() override;
    [[nodiscard]] bool PersistenceEnabled() override;
    // Every item of the container document that has an object brings its picture up to date.
    void UpdateItems() override;

private:
    CVireonControl& control_;
};

}  // namespace vlk

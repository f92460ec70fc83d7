#pragma once
// What the document object asks of and tells the container that holds its control: the OLE
// notifications after a save or a load, the embedded item open for editing that refuses a save,
// whether the container keeps the control's data in its own storage, and the update of the
// container document's items after a save. The control's OLE side implements it.

#include <cstdint>

namespace vlk {

enum class ContainerNotice {
    kDataChanged,  // the document's data changed
    kSaved,        // the document was saved into its own file
    kRenamed,      // the document now has another file
    kSaveObject,   // the container is asked to store the control's data
};

class IDocumentContainerLink {
public:
    virtual void Notify(ContainerNotice notice) = 0;
    // The message code of the first embedded item open for editing; 0 when none.
    [[nodiscard]] virtual uint32_t EditingEmbeddedItemCode() = 0;
    // The container's ambient property 10: it keeps the control's data in its storage.
    [[nodiscard]] virtual bool PersistenceEnabled() = 0;
    // Every item of the container document updates itself.
    virtual void UpdateItems() = 0;

protected:
    ~IDocumentContainerLink() = default;
};

}  // namespace vlk

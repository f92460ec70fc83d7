#pragma once
// The document's SGML object: it connects the outside SGML library (created by the ProgID
// "VL.SGMLLibrary", platform/com/sgml_library.h), hands it the document's callback object
// (sgml_open.h), hands out the library's automation object, and mirrors the document's SGML
// mode into the control's status flags. Its own ISGML interface (sgml.members) answers Empty
// for every member. The document object makes it on the first read of its SGML property and
// holds one reference; the last release lets go of the library and the callback.

#include <cstdint>
#include <map>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/sgml_library.h"
#include "platform/com/unknown.h"

namespace vlk {

class CSGMLOpen;
class CVireonControl;
class ISgmlDocumentSite;

class CSGMLControl final : public kelto::CAutomationObject<CSGMLControl> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from sgml.members

    // The status flags of the SGML mode.
    static constexpr int32_t kPlainModeFlag = 59;
    static constexpr int32_t kMode2Flag = 63;
    static constexpr int32_t kOtherModeFlag = 69;
    static constexpr int32_t kMode3Flag = 70;

    CSGMLControl() : CSGMLControl(nullptr, nullptr) {}
    // `document` (not owned) answers the SGML mode and the IDocument interface until Detach.
    CSGMLControl(CVireonControl* owner, ISgmlDocumentSite* document);
    CSGMLControl(const CSGMLControl&) = delete;
    CSGMLControl& operator=(const CSGMLControl&) = delete;

    // Clears the owner and the document and drops the creator's reference.
    void Detach();
    // Creates the library, hands it a new callback object and keeps it: 1, or 0 with nothing
    // kept when the ProgID is not registered, the library cannot be made or lacks its interface,
    // or memory runs out.
    [[nodiscard]] int ConnectLibrary();
    // The control's status flags from the document's SGML mode (the argument is not read):
    // mode 2 sets 63, mode 3 sets 70, any other mode sets 69; the other two and 59 are cleared.
    void UpdateModeFlags(int16_t mode);
    int Init(CVireonControl* owner, ISgmlDocumentSite* document);

    // The same flags for the document's SGMLMode property, which sets 59 with 69 (plainFlag).
    static void ShowMode(CVireonControl& control, int16_t mode, bool plainFlag);

    bool IsConnected() const { return library_.Get() != nullptr; }
    CVireonControl* GetOwner() const { return owner_; }
    ISgmlDocumentSite* GetDocument() const { return document_; }
    plat::ISGMLLibrary* GetLibrary() const { return library_.Get(); }
    // The library's automation object (its slot 5 with 1) as an object value; Empty without a
    // library or when the library gives none.
    void GetLibraryObject(kelto::CMacroValue& result) const;
    // The document's tag list as the library last loaded it (the callback's LoadTagList): a
    // 32-bit value for each 16-bit key. It is the SGML object's own, apart from the document's
    // marks, and goes with it.
    std::map<uint16_t, int32_t>& TagList() { return tagList_; }

    // Every ISGML member: Empty, nothing changed.
    void AnswerEmpty(kelto::CMacroArgs& args, kelto::CMacroValue& result);

protected:
    // Lets go of the library and then of the callback object; the base deletes the object.
    void OnFinalRelease() override;

private:
    CVireonControl* owner_ = nullptr;        // null once detached
    ISgmlDocumentSite* document_ = nullptr;  // null once detached
    CSGMLOpen* callback_ = nullptr;          // one reference held
    plat::ComPtr<plat::ISGMLLibrary> library_;
    std::map<uint16_t, int32_t> tagList_;
};

}  // namespace vlk

#pragma once
// The operations the embedded-object automation objects run on the client item of an
// embedded-object frame: a verb, a conversion (to a static picture or to another class), an
// activation as another class, a refresh from the server, a link's source and settings and the
// break of a link. Each leaves
// its status in the item (CVadFrameInfo::GetStatus); ErrorCode maps it to the control's
// user-level code. A stack object for one call.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/connection_interfaces.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace vlk {

class CFrameController;
class CVadFrameInfo;

namespace ole_item_status {
inline constexpr int16_t kDone = 1;
inline constexpr int16_t kOutOfMemory = -1;
inline constexpr int16_t kCaught = -7;
inline constexpr int16_t kNoObject = -130;
inline constexpr int16_t kNotApplicable = -131;
inline constexpr int16_t kConvertFailed = -132;
inline constexpr int16_t kActivateAsFailed = -133;
inline constexpr int16_t kStaticVerb = -134;
inline constexpr int16_t kVerbFailed = -135;
inline constexpr int16_t kVerbUnavailable = -136;
inline constexpr int16_t kClassNotRegistered = -137;
inline constexpr int16_t kToContentFailed = -138;
inline constexpr int16_t kToIconFailed = -139;
inline constexpr int16_t kLinkSourceFailed = -140;
inline constexpr int16_t kNoIcon = -143;
inline constexpr int16_t kNoDispatch = -145;
}  // namespace ole_item_status

// The user-level code of an item status; 0 for success and statuses without one.
uint32_t OleItemErrorCode(int16_t status);

class COleItemOperations {
public:
    // The codes of the verb results the item keeps apart.
    static constexpr plat::HRESULT kVerbUnavailable = static_cast<plat::HRESULT>(0x800401EA);

    COleItemOperations(CFrameController* controller, CVadFrameInfo& item) : controller_(controller), item_(item) {}

    // Runs a verb: an item active in place elsewhere in the document is closed first; an
    // ActiveX control whose status cannot be read, or that may not be UI-activated, is left as it
    // is for a verb of 0 or below other than "properties" (1, nothing run), any other control
    // takes its frame's extent first; the frame
    // is scrolled into view and the control's "before in-place client" event fired; after the
    // verb ran the undo journal is cleared (the object's own edits cannot be undone with the
    // document's) and a link that updates itself is refreshed. 1 done; 0 with the status set (a
    // static item, an object that cannot be loaded, the verb's failure).
    int32_t DoVerb(int32_t verb);
    // Converts the item: an empty text succeeds with nothing changed; "Static" freezes the
    // object into its picture (a static item from then on); the item's own class only marks it
    // modified; another class takes the object (saved, then loaded as that class with its
    // picture fetched again; the old object stays when that fails). 1 / 0 with the status.
    int32_t ConvertToProgID(const char16_t* progId);
    // Activation as another class: the object, named by its full user type (none: refused),
    // loaded as that class as ConvertToProgID does; as the item's own class it is only marked
    // modified. 1 / 0 with the activate-as status.
    int32_t ActivateAsProgID(const char16_t* progId);
    // Fetches the presentation from the server (started and closed again when not running),
    // saves the object into its storage and fits the frame to the object's new size; nothing for
    // an icon, a static item or a locked link.
    void UpdateNow();
    // Freezes a linked item into its picture; nothing for other items.
    void BreakLink();

    // The link's source as its object names it (the whole display name; the sources here are
    // files, named by no item part). False with status -131 for an item that is not a link,
    // false when the object cannot be loaded or names none.
    bool GetLinkFileName(std::u16string& name);
    // Links the item to another file (its picture fetched from it, the frame redrawn): 1; 0 with
    // status -131 for an item that is not a link, -130 for an empty name or no controller, -140
    // when the new source gives no picture (the old link stays).
    int32_t SetLinkSource(const std::u16string& path);
    // The link settings of a linked item, each marking the document modified: an update flag
    // stored also while the link is locked (a locked link takes no changes); a lock. 1; 0 and
    // nothing changed for other items.
    int32_t SetAutoUpdate(bool on);
    int32_t SetLinkLock(bool on);

    // The item's object, loaded from its storage when it has none yet; false when it cannot be.
    bool EnsureObject();
    // The class of the item: its object's, else its storage's; false when neither tells.
    bool GetItemClass(plat::CLSID& clsid);
    // The object's IDispatch, the object loaded when needed (status 1); null without an object
    // (status 1 as well), -145 when it offers none.
    plat::ComPtr<plat::IDispatch> GetObjectDispatch();
    // The object's full user type: the object's, else its class's registered one, else the one
    // its storage records; empty when none tells (always for a static item). Without the
    // fallbacks of ole_helpers::GetUserTypeWithFallback: activation as another class needs a
    // real one.
    std::u16string GetUserType();
    // The object's verbs numbered 0 and above, in the object's order (the registry's for its
    // class when the object defers to them); false when the object cannot be loaded or gives no
    // verb list (a static object gives none).
    bool GetVerbs(std::vector<std::pair<int32_t, std::u16string>>& verbs);

private:
    // The verb's result as a status.
    static int16_t VerbStatus(plat::HRESULT hr);
    // Whether the item's class is registered as an ActiveX control.
    bool IsControlObject();
    // The object's miscellaneous status for the content aspect (the registry's when the object
    // leaves it to the registry); false when it cannot be read.
    bool ReadMiscStatus(uint32_t& status);
    // The container's rule for a control: UI activation as the item allows it
    // (CVadFrameInfo::CanUIActivate) and its frame has an extent.
    bool CanUIActivate(uint32_t status) const;
    // Closes an item of the document that is active in place.
    void CloseActiveItems();
    // Freezes the item into its picture.
    void Freeze();
    // The start of a conversion or activation as a class: status 1; false with the status for
    // a null text (no object) and a static item (does not apply).
    bool BeginClassChange(const char16_t* progId);
    // The item taken to the ProgID's class (nothing but the modified mark for its own class;
    // with needsUserType refused for an object without a user type); 0 with failure as the
    // status (out of memory: the caught status).
    int32_t ChangeClass(std::u16string_view progId, int16_t failure, bool needsUserType);

    CFrameController* controller_;
    CVadFrameInfo& item_;
};

}  // namespace vlk

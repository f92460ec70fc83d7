#pragma once
// The operations the embedded-object automation objects run on the client item of an
// embedded-object frame: a verb, a conversion (to a static picture or to another class), an
// activation as another class, a refresh from the server and the break of a link. Each leaves
// its status in the item (CVadFrameInfo::GetStatus); ErrorCode maps it to the control's
// user-level code. A stack object for one call.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/hresult.h"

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

    // Runs a verb: an item active in place elsewhere in the document is closed first, the frame
    // is scrolled into view and the control's "before in-place client" event fired; after the
    // verb ran the undo journal is cleared (the object's own edits cannot be undone with the
    // document's). 1 done; 0 with the status set (a static item, an object that cannot be
    // loaded, the verb's failure).
    int32_t DoVerb(int32_t verb);
    // Converts the item: an empty text succeeds with nothing changed; "Static" freezes the
    // object into its picture (a static item from then on); the item's own class only marks it
    // modified. Another class is not supported by the client item yet: 0 with the conversion
    // status. 1 / 0.
    int32_t ConvertToProgID(const char16_t* progId);
    // Activation as the item's own class marks it modified; as another class the client item
    // cannot yet: 0 with the activate-as status.
    int32_t ActivateAsProgID(const char16_t* progId);
    // Fetches the presentation from the server (started and closed again when not running),
    // saves the object into its storage and fits the frame to the object's new size; nothing for
    // an icon or a static item.
    void UpdateNow();
    // Whether the frame's item is a link; only links break (none can be made yet).
    void BreakLink();

    // The item's object, loaded from its storage when it has none yet; false when it cannot be.
    bool EnsureObject();
    // The class of the item: its object's, else its storage's; false when neither tells.
    bool GetItemClass(plat::CLSID& clsid);
    // The object's verbs numbered 0 and above, in the object's order; false when the object
    // cannot be loaded or gives no verb list (a static object gives none).
    bool GetVerbs(std::vector<std::pair<int32_t, std::u16string>>& verbs);

private:
    // The verb's result as a status.
    static int16_t VerbStatus(plat::HRESULT hr);
    // Closes an item of the document that is active in place.
    void CloseActiveItems();
    // Freezes the item into its picture.
    void Freeze();
    // The start of a conversion or activation as a class: status 1; false with the status for
    // a null text (no object) and a static item (does not apply).
    bool BeginClassChange(const char16_t* progId);

    CFrameController* controller_;
    CVadFrameInfo& item_;
};

}  // namespace vlk

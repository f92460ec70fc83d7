#pragma once
// The findings of the proofreading engine (interface IPelmoCheckedStrings, reached as
// IPelmoInterface.CheckedStrings): each captured from the focus string when the engine reports
// it, with its context before and after, and stored under a handle of the engine's choosing so
// that the host can list them afterwards and act on each one. The interface makes one on first
// use and releases it on Delete.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CIPelmoIf;
class CPelmoCheckedStringItem;
class CPelmoCheckedStrings;
class CVireonControl;

// The items by handle; a slot may be empty. It holds one reference on each item; an item it
// lets go of no longer reaches the collection (nor, through it, the interface).
class CPelmoItemArray {
public:
    // Handles at or above this add nothing: the array grows to the highest handle used.
    static constexpr int32_t kHandleLimit = 1 << 16;

    explicit CPelmoItemArray(CPelmoCheckedStrings& collection) : collection_(collection) {}
    ~CPelmoItemArray() { RemoveAll(); }
    CPelmoItemArray(const CPelmoItemArray&) = delete;
    CPelmoItemArray& operator=(const CPelmoItemArray&) = delete;

    CPelmoCheckedStrings& GetCollection() const { return collection_; }

    int32_t GetCount() const { return static_cast<int32_t>(slots_.size()); }
    // The item of the handle; null for an empty slot or a handle outside the array.
    CPelmoCheckedStringItem* GetAt(int32_t handle) const;
    // Stores the item at the handle (0 .. kHandleLimit - 1), taking over the reference; false
    // (the reference released) when the handle is outside that or the array cannot grow.
    [[nodiscard]] bool SetAt(int32_t handle, plat::ComPtr<kelto::CDispatchPart> reference, CPelmoCheckedStringItem& item);
    void RemoveAll();

private:
    struct Slot {
        CPelmoCheckedStringItem* item = nullptr;
        plat::ComPtr<kelto::CDispatchPart> reference;
    };

    CPelmoCheckedStrings& collection_;
    std::vector<Slot> slots_;
};

class CPelmoCheckedStrings final
    : public kelto::CAutomationObject<CPelmoCheckedStrings, CLiveControlDispatchPart<CPelmoCheckedStrings>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pelmo_checked_strings.members
    // The longest context kept before and after a finding, in code page 932 bytes.
    static constexpr int32_t kMaxContextBytes = 127;

    CPelmoCheckedStrings(CVireonControl& control, CIPelmoIf& owner);
    ~CPelmoCheckedStrings() override;
    CPelmoCheckedStrings(const CPelmoCheckedStrings&) = delete;
    CPelmoCheckedStrings& operator=(const CPelmoCheckedStrings&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    CVireonControl& GetControl() const { return control_; }
    // The interface; null once it let go of the collection.
    CIPelmoIf* GetOwner() const { return owner_; }

    // ---- IPelmoCheckedStrings ----
    // The number of slots (the highest handle used + 1), empty ones included.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add (Handle, PrecedingStringLength, FollowingStringLength): AddItem.
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Handle): the item with a new reference; the illegal-call error for an empty slot.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallRemoveAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Captures the focus string's span with up to `before` bytes of context before it and
    // `after` bytes after it under the handle: a new item, or the one there refilled. Nothing
    // happens for a negative handle, a paragraph not walked, or a span without a document start.
    void AddItem(int32_t handle, int32_t before, int32_t after);
    CPelmoItemArray& Items() { return items_; }
    // The interface lets go of the collection: every item is released, and the collection (which
    // the host may still hold) adds nothing any more.
    void Detach();

    // Keeps n bytes of the text in code page 932: the first n (fromStart) or the last n. A
    // double-byte character cut in two leaves a space in its kept half.
    static std::u16string TrimByBytes(std::u16string_view text, int32_t n, bool fromStart);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
    CIPelmoIf* owner_;  // null once detached
    CPelmoItemArray items_;
};

}  // namespace vlk

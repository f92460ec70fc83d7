#pragma once
// The source side of a drag-and-drop: the object a drag loop asks whether to go on and which
// cursor to show, and the effects and answers the loop and its targets use.

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace plat {

// Drop effects beyond DROPEFFECT_NONE (ole_interfaces.h).
inline constexpr uint32_t DROPEFFECT_COPY = 1;
inline constexpr uint32_t DROPEFFECT_MOVE = 2;
inline constexpr uint32_t DROPEFFECT_LINK = 4;
inline constexpr uint32_t DROPEFFECT_SCROLL = 0x80000000;

inline constexpr HRESULT DRAGDROP_S_CANCEL = MakeHResult(0x00040101);
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = MakeHResult(0x00040102);
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = MakeHResult(0x80040100);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = MakeHResult(0x80040101);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = MakeHResult(0x80040102);

// {00000121-0000-0000-C000-000000000046}
inline constexpr IID IID_IDropSource{0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IDropSource : public IUnknown {
public:
    // After each input of the drag: S_OK to go on, DRAGDROP_S_DROP to drop where the pointer is,
    // DRAGDROP_S_CANCEL to give up. keyState holds the mouse message's key bits (MK_*).
    [[nodiscard]] virtual HRESULT QueryContinueDrag(bool escapePressed, uint32_t keyState) = 0;
    // The effect a target offers now: DRAGDROP_S_USEDEFAULTCURSORS lets the loop show its cursor.
    [[nodiscard]] virtual HRESULT GiveFeedback(uint32_t effect) = 0;

protected:
    ~IDropSource() = default;
};

}  // namespace plat

#pragma once
// The input-method window messages, the input-language change and the change flags of
// WM_IME_COMPOSITION.

#include <cstdint>

namespace plat::ime {

constexpr uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
constexpr uint32_t WM_IME_ENDCOMPOSITION = 0x010E;
constexpr uint32_t WM_IME_COMPOSITION = 0x010F;  // lParam: the change flags below
constexpr uint32_t WM_IME_SETCONTEXT = 0x0281;   // lParam bit 31: the library shows its own window
constexpr uint32_t WM_IME_NOTIFY = 0x0282;
// The user switched the input language: wParam its character set, lParam the keyboard layout.
constexpr uint32_t WM_INPUTLANGCHANGE = 0x0051;

// Change flags of WM_IME_COMPOSITION (what the composition record holds anew).
constexpr uint32_t GCS_COMPREADSTR = 0x0001;
constexpr uint32_t GCS_COMPSTR = 0x0008;
constexpr uint32_t GCS_COMPATTR = 0x0010;
constexpr uint32_t GCS_CURSORPOS = 0x0080;
constexpr uint32_t GCS_DELTASTART = 0x0100;
constexpr uint32_t GCS_RESULTREADSTR = 0x0200;
constexpr uint32_t GCS_RESULTSTR = 0x0800;

}  // namespace plat::ime

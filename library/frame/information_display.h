#pragma once
// The status-bar and toolbox refreshes that many events end with.

namespace klib {

// DISPLAYINFORMATION_STBAR with the font, size and style all refreshed.
void ShowCharInformation();

// DISPLAYINFORMATION_CMBBX with all sixteen toolbox switches on.
void ShowInputStyleAll();

}  // namespace klib

#pragma once
// The font objects of the frame styles: IFont objects (CFontSetup) made for a frame style and
// filled from its text format. The document model keeps the maker and lends it to each frame
// controller it makes.

namespace vlk {

class CVireonControl;

// Gives the control's document model the maker: false when memory runs out (true with nothing
// done for a control without a model).
[[nodiscard]] bool InstallFrameStyleFonts(CVireonControl& control);

}  // namespace vlk

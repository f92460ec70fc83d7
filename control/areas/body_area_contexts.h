#pragma once
// The contexts of body text: the body itself and a text anchored at a position of the body.

#include "control/areas/text_area_context.h"

namespace vlk {

class CBodyAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
    // The base's Open, then the page-layout style that descriptor word B names.
    [[nodiscard]] int32_t Open() override;
};

class CAnchoredAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
};

}  // namespace vlk

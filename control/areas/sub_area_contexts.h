#pragma once
// The contexts of the areas with a format record of their own: the footnote area, a page
// decoration and the text of a layout box.

#include "control/areas/text_area_context.h"

namespace vlk {

class CFootnoteAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
};

class CHeaderFooterAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
};

class CLayoutBoxAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
};

}  // namespace vlk

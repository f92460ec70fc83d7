#pragma once
// The context through which the other subsystems read one text area: made for an area
// descriptor by the document model's factory and opened on its area.

#include <cstdint>

#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;
class CTextStore;
class ITextDocument;

class CTextAreaContext : public CAreaObject {
public:
    CTextAreaContext(ITextDocument& model, const AreaDescriptor& area) : model_(model), area_(area) {}

    // Binds the context to its area's text store, the style sheet and the font table; 0 when
    // any of them cannot be found.
    [[nodiscard]] virtual int32_t Open();

    const AreaDescriptor& GetAreaDescriptor() const { return area_; }
    CTextStore* GetTextStore() const { return store_; }
    CLayoutStyleSheet* GetStyleSheet() const { return styleSheet_; }
    CFontTable* GetFontTable() const { return fontTable_; }

private:
    ITextDocument& model_;
    AreaDescriptor area_;
    CTextStore* store_ = nullptr;
    CLayoutStyleSheet* styleSheet_ = nullptr;
    CFontTable* fontTable_ = nullptr;
};

// The kinds of area, one per descriptor kind.
class CBodyAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
};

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

class CAnchoredAreaContext final : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
};

}  // namespace vlk

#pragma once
// The hyperlink commands of IEdit: a hyperlink inserted at a position, and the one a position
// stands for turned back into its caption. The field handlers above the engine carry them out;
// the engine reaches them through its document site (IEditDocumentSite::HyperlinkCommands), and
// with none the members raise the not-implemented error.

#include <cstdint>
#include <string_view>

namespace vlk {

class CEditPublic;
class CTextPos;

class IEditHyperlinkCommands {
public:
    virtual ~IEditHyperlinkCommands() = default;

    // A hyperlink showing the caption, to the address and sub-address, at the position: 1 when
    // it is in place; 0 when the position refuses it or the text cannot take it (nothing changes).
    virtual int32_t InsertHyperlink(CEditPublic& edit, const CTextPos& position, std::u16string_view caption,
                                    std::u16string_view address, std::u16string_view subAddress) = 0;
    // The hyperlink the position stands for becomes its caption as plain text: 1, or 0 when
    // there is none.
    virtual int32_t CancelHyperlink(CEditPublic& edit, const CTextPos& position) = 0;
};

}  // namespace vlk

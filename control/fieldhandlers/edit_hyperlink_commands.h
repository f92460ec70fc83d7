#pragma once
// The IEdit hyperlink commands carried out by the hyperlink handler, registering the addresses in
// the document's hyperlink address table.

#include <functional>

#include "control/editing/edit_hyperlink_commands.h"

namespace vlk {

class CHyperlinkAddressTable;

class CEditHyperlinkCommands final : public IEditHyperlinkCommands {
public:
    // The document's address table, made on demand; null when it cannot be had.
    using AddressTableSource = std::function<CHyperlinkAddressTable*()>;

    explicit CEditHyperlinkCommands(AddressTableSource addresses) : addresses_(std::move(addresses)) {}

    int32_t InsertHyperlink(CEditPublic& edit, const CTextPos& position, std::u16string_view caption,
                            std::u16string_view address, std::u16string_view subAddress) override;
    int32_t CancelHyperlink(CEditPublic& edit, const CTextPos& position) override;

private:
    AddressTableSource addresses_;
};

}  // namespace vlk

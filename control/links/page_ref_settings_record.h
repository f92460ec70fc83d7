#pragma once
// The page-reference settings as the owner of their record in the document's edit style stream
// (tag 0x2003). The manager is made on first use, so the owner reaches it through the document:
// a save asks only for a manager already made, a load makes one when the record is there.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "control/core/shell/style_record_owner.h"

namespace vlk {

class CPageRefManager;

class CPageRefSettingsRecord final : public IStyleRecordOwner {
public:
    // The document's manager, made first when `create` is true; null when there is none.
    using ManagerOf = std::function<CPageRefManager*(bool create)>;

    explicit CPageRefSettingsRecord(ManagerOf manager) : manager_(std::move(manager)) {}

    // True when a manager exists and its settings or links differ from the defaults.
    [[nodiscard]] bool HasRecordData(uint16_t tag) const override;
    [[nodiscard]] int32_t WriteRecordBody(uint16_t tag, const StyleRecordContext& context,
                                          std::vector<uint8_t>& out) override;
    // The manager, when made, takes the built-in defaults.
    void ResetRecord(uint16_t tag, const StyleRecordContext& context) override;
    // 1, -7 when no manager can be made, or the manager's result.
    [[nodiscard]] int32_t ReadRecordBody(uint16_t tag, const StyleRecordContext& context,
                                         std::span<const uint8_t> body) override;

private:
    ManagerOf manager_;
};

}  // namespace vlk

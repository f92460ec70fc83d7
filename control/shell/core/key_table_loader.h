#pragma once
// Loads the accelerator tables of the control's key assignments. The host's key tables lie
// outside the control; without a loader every table id is taken as loaded.

#include <cstdint>

namespace vlk {

class IKeyTableLoader {
public:
    // Loads table id (never 0); false when the table cannot be loaded.
    [[nodiscard]] virtual bool LoadKeyTable(int32_t id) = 0;

protected:
    ~IKeyTableLoader() = default;
};

}  // namespace vlk

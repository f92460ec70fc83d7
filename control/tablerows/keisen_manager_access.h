#pragma once
// The document's ruled-line manager as the table engine reaches it: through the document's
// ruled-line query service (area object type 5), held for the time of one change.

#include <memory>

#include "control/keisen/keisen_edit_site.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CKeisenManager;
class CKeisenSearch;
class CVireonControl;

class CKeisenManagerAccess {
public:
    explicit CKeisenManagerAccess(CVireonControl& control);
    ~CKeisenManagerAccess();
    CKeisenManagerAccess(const CKeisenManagerAccess&) = delete;
    CKeisenManagerAccess& operator=(const CKeisenManagerAccess&) = delete;

    // Null when the document keeps no ruled-line objects.
    CKeisenManager* Get() const;

private:
    CKeisenSearch* service_ = nullptr;
};

// The manager's form of a layout key.
KeisenLayoutKey ToKeisenLayoutKey(const CALayoutKey& key);

}  // namespace vlk

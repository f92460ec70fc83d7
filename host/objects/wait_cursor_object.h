#pragma once
// The cursor objects that the engine procedure CREATECURSOR(shape, kind) makes: a cursor of that
// shape shows while its object lives. WAITCURSORS() answers how many live, so a script sees
// when start-up holds its wait cursor and when it lets it go.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CWaitCursorObject : public kelto::CAutomationObject<CWaitCursorObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CWaitCursorObject(int32_t shape, int32_t kind);
    ~CWaitCursorObject() override;
    CWaitCursorObject(const CWaitCursorObject&) = delete;
    CWaitCursorObject& operator=(const CWaitCursorObject&) = delete;

    void GetShape(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t shape_;
    int32_t kind_;
};

void CreateCursor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void WaitCursors(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost

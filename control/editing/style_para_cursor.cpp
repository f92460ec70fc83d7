/*
 * Manages the work object a paragraph cursor owns, with replacement and destruction both going
 * through SetKeisenWork, and reads attributes at the start of the paragraph group.
 */
#include "control/editing/style_para_cursor.h"

namespace vlk {

CStyleParaCursorEx::~CStyleParaCursorEx() { SetKeisenWork(nullptr); }

void CStyleParaCursorEx::SetKeisenWork(IKeisenParaWork* work) {
    // Without this return, setting the same object again would delete it and keep the dangling
    // pointer.
    if (keisenWork_ == work) return;
    if (keisenWork_ != nullptr) {
        keisenWork_->Finish();
        delete keisenWork_;
    }
    keisenWork_ = work;
}

int32_t CStyleParaCursorEx::GetParaAttr(uint16_t attribute, char16_t* out, int32_t capacity, int32_t& count) {
    count = 0;
    const int32_t first = GetTable().GetGroupFirstPara(GetCurrentPara());
    const int32_t start = GetTable().GetParaStart(first);
    int32_t result = 0;
    if (start == -1) {
        SetError(kErrorNoParaStart);
    } else if (GetTextAccessor() != nullptr && out != nullptr && capacity > 0) {
        result = GetTextAccessor()->GetAttrValue(start, attribute, out, capacity, count);
    }
    return result;
}

}  // namespace vlk

#pragma once
// The bases of the field handlers. A handler is built for the duration of one call on the
// document it works on and destroyed before the call returns.

#include <array>
#include <cstdint>

namespace vlk {

class CVireonControl;

class CFieldHandler {
public:
    explicit CFieldHandler(CVireonControl* context) : context_(context) {}
    virtual ~CFieldHandler() = default;
    CFieldHandler(const CFieldHandler&) = delete;
    CFieldHandler& operator=(const CFieldHandler&) = delete;

    CVireonControl* GetContext() const { return context_; }

private:
    CVireonControl* context_;  // borrowed; may be null
};

// The base of handlers whose field shows a result text: the field kind and the handler's
// working words, zero after construction.
class CTextFieldHandler : public CFieldHandler {
public:
    CTextFieldHandler(CVireonControl* context, uint16_t kind) : CFieldHandler(context), kind_(kind) {}

    uint16_t GetKind() const { return kind_; }

protected:
    std::array<int32_t, 5> words_{};

private:
    uint16_t kind_;
};

}  // namespace vlk

#pragma once
// Argument frames: a window of consecutive values on the runtime's value stack. A handler reads
// argument i with GetItem(i); positions at or beyond the count read as the shared read-only
// empty value. Outgoing late-bound calls build a frame from typed argument specs; the frame's
// destructor releases its values and returns the stack top to the frame's base.
//
// Also here: the current-argument position (CMacroArgScope), the typed argument specs of
// late-bound calls (CMacroArgSpec) and the module's scratch values.

#include <cstdint>
#include <span>

#include "common/macro_value.h"
#include "common/runtime/macro_error.h"

namespace kelto {

class CMacroArgSpec;
class CMacroString;

// The shared missing-argument value: empty, all-zero payload, never written.
const CMacroValue& MissingArgumentValue();

// Value stack: reserves n slots (growing the stack when needed) and answers the base of the
// new frame; pops the stack back to `base` (releasing the slots) when the top lies above it.
uint32_t ReserveValueStack(uint32_t count);
void PopValueStack(uint32_t base);

class CMacroArgs {
public:
    explicit CMacroArgs(uint16_t count);
    ~CMacroArgs() { PopValueStack(base_); }
    CMacroArgs(const CMacroArgs&) = delete;
    CMacroArgs& operator=(const CMacroArgs&) = delete;

    uint16_t GetCount() const { return count_; }
    uint32_t GetBase() const { return base_; }
    // Argument i, or the missing-argument value when i is not below the count.
    const CMacroValue* GetItem(uint32_t index) const;
    // The new value of a property put: the last argument (the missing-argument value when there
    // is none).
    const CMacroValue* GetPutValue() const { return GetItem(count_ > 0 ? count_ - 1u : 0u); }
    // The writable slot of argument i of a frame the caller filled; null when i is not below
    // the count.
    CMacroValue* GetItemAt(uint32_t index);
    // Copies argument i into `destination` (released first), with the current-argument
    // position naming it.
    void CopyItem(uint32_t index, CMacroValue* destination) const;
    // `destination` (released first) becomes a shallow copy of argument i resolved with
    // `kindMask`, with the current-argument position naming it.
    void GetItemResolved(CMacroValue* destination, uint32_t index, uint32_t kindMask) const;
    // Sets the count to `count` (never above the frame's own) and pops every value above the
    // frame's end, also those a callee left on the stack beyond the count.
    void Trim(uint16_t count);
    // Writes argument spec i into argument i.
    void SetFromSpecs(std::span<const CMacroArgSpec* const> specs);

private:
    uint32_t base_;
    uint16_t count_;
    [[maybe_unused]] uint16_t secondCount_;  // filled for the runtime, not read here
    [[maybe_unused]] void* reserved_ = nullptr;
};
static_assert(sizeof(CMacroArgs) == 16);

// Saves the current-argument position and names argument i until restored or destroyed.
class CMacroArgScope {
public:
    explicit CMacroArgScope(uint32_t index);
    ~CMacroArgScope() { Restore(); }
    CMacroArgScope(const CMacroArgScope&) = delete;
    CMacroArgScope& operator=(const CMacroArgScope&) = delete;

    void Restore() { SetCurrentArgPosition(saved_); }

private:
    MacroArgPosition saved_;
};

// A typed argument of a late-bound call, built on the caller's stack. Pointers in the payload
// must stay valid until the frame is filled.
class CMacroArgSpec {
public:
    CMacroArgSpec() { SetMissing(); }

    CMacroArgSpec& SetMissing();
    CMacroArgSpec& SetBool(int32_t value);
    CMacroArgSpec& SetShort(int32_t value);
    CMacroArgSpec& SetLong(int32_t value);
    CMacroArgSpec& SetDouble(double value);
    CMacroArgSpec& SetWide(const char16_t* text);
    CMacroArgSpec& SetString(const CMacroString& holder);
    CMacroArgSpec& SetObject(plat::IUnknown* object);
    CMacroArgSpec& SetArray(const MacroArray* array);
    CMacroArgSpec& SetValueRef(CMacroValue* value);
    CMacroArgSpec& SetUnknown(plat::IUnknown* object);
    // Any code with its sub-kind and payload, for the kinds without a builder of their own.
    CMacroArgSpec& SetRaw(uint32_t typeCode, uint32_t subKind, int64_t immediate);
    CMacroArgSpec& SetRawPointer(uint32_t typeCode, uint32_t subKind, const void* pointer);

    uint32_t GetTypeCode() const { return typeCode_; }
    uint32_t GetSubKind() const { return subKind_; }
    int32_t GetWord() const { return static_cast<int32_t>(payload_.immediate); }
    double GetDouble() const { return payload_.real; }
    const void* GetPointer() const { return payload_.pointer; }

private:
    uint32_t typeCode_ = 0;
    uint32_t subKind_ = 0;
    union {
        int64_t immediate;
        double real;
        const void* pointer;
    } payload_{};
};
static_assert(sizeof(CMacroArgSpec) == 16);

// Sub-kinds of code-10 specs.
namespace macro_spec {
inline constexpr uint32_t kDateWord = 1;    // payload points at a 32-bit date word
inline constexpr uint32_t kDateFromTime = 2;  // payload points at a std::time_t
inline constexpr uint32_t kArraySource = 2;   // sub-kind the array builder writes
}  // namespace macro_spec

// Writes `destination` from an argument spec without releasing its previous payload.
void SetFromSpec(CMacroValue* destination, const CMacroArgSpec& spec);

// Scratch values of late-bound calls. GetScratchValues(n) answers at least n values of the
// current scratch level; a CMacroScratchScope held for the length of one call moves the level
// up, so that calls made meanwhile get values of their own and never replace the ones the
// outer call is using.
CMacroValue* GetScratchValues(uint32_t count);
void SetValuesFromSpecs(CMacroValue* values, std::span<const CMacroArgSpec* const> specs);
void ClearScratchValues(uint32_t count);

class CMacroScratchScope {
public:
    // Takes at least `count` values of the current level and opens the next level.
    explicit CMacroScratchScope(uint32_t count);
    // Clears the values taken and closes the level.
    ~CMacroScratchScope();
    CMacroScratchScope(const CMacroScratchScope&) = delete;
    CMacroScratchScope& operator=(const CMacroScratchScope&) = delete;

    CMacroValue* Values() const { return values_; }
    CMacroValue& operator[](uint32_t index) const { return values_[index]; }

private:
    CMacroValue* values_;
    uint32_t count_;
};

}  // namespace kelto

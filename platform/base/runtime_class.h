#pragma once
// Run-time class information of the class library: every class that declares it has one
// record (its name, its base class's record and, for dynamically creatable classes, a
// function that makes a default-constructed object). Records are found by class name.
//
// In a class:        PLAT_DECLARE_DYNAMIC(CFoo)   or   PLAT_DECLARE_DYNCREATE(CFoo)
// In its .cpp file:  PLAT_IMPLEMENT_DYNAMIC(CFoo, CBase) or PLAT_IMPLEMENT_DYNCREATE(CFoo, CBase)
// (inside the class's namespace; the class name is the registered name).

#include <string_view>

namespace plat {

class CObject;

struct CRuntimeClass {
    std::string_view className;
    const CRuntimeClass* baseClass;  // null only for CObject
    CObject* (*createFunction)();    // null when the class is not dynamically creatable

    // A new default-constructed object; null when the class is not creatable or memory ran out.
    [[nodiscard]] CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass& base) const;

    // The registered class of that name; null when there is none.
    static const CRuntimeClass* FromName(std::string_view name);
    [[nodiscard]] static CObject* CreateObject(std::string_view name);
};

// Adds a class to the by-name lookup; the first registration of a name wins.
// Returns false when the name was already taken by another record.
[[nodiscard]] bool RegisterRuntimeClass(const CRuntimeClass& runtimeClass);

// Registers a record while static objects are constructed.
struct RuntimeClassRegistration {
    explicit RuntimeClassRegistration(const CRuntimeClass& runtimeClass) {
        // A static initialiser cannot report; a clashing name keeps the first class registered.
        static_cast<void>(RegisterRuntimeClass(runtimeClass));
    }
};

// Root of the class library's objects.
class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    static const CRuntimeClass& RuntimeClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass& runtimeClass) const;
};

}  // namespace plat

#define PLAT_DECLARE_DYNAMIC(ClassName)                 \
public:                                                 \
    static const ::plat::CRuntimeClass& RuntimeClass(); \
    const ::plat::CRuntimeClass* GetRuntimeClass() const override;

#define PLAT_DECLARE_DYNCREATE(ClassName) \
    PLAT_DECLARE_DYNAMIC(ClassName)       \
    static ::plat::CObject* CreateDefaultObject();

#define PLAT_IMPLEMENT_RUNTIME_CLASS_(ClassName, BaseName, createFunction)                                 \
    const ::plat::CRuntimeClass& ClassName::RuntimeClass() {                                               \
        static const ::plat::CRuntimeClass record{#ClassName, &BaseName::RuntimeClass(), createFunction};  \
        return record;                                                                                     \
    }                                                                                                      \
    const ::plat::CRuntimeClass* ClassName::GetRuntimeClass() const { return &ClassName::RuntimeClass(); } \
    [[maybe_unused]] const ::plat::RuntimeClassRegistration ClassName##_runtimeClassRegistration{          \
        ClassName::RuntimeClass()};

#define PLAT_IMPLEMENT_DYNAMIC(ClassName, BaseName) PLAT_IMPLEMENT_RUNTIME_CLASS_(ClassName, BaseName, nullptr)

#define PLAT_IMPLEMENT_DYNCREATE(ClassName, BaseName)                           \
    ::plat::CObject* ClassName::CreateDefaultObject() { return new ClassName; } \
    PLAT_IMPLEMENT_RUNTIME_CLASS_(ClassName, BaseName, &ClassName::CreateDefaultObject)

/*
 * Checks that the object factory turns a runtime class into a COM object, directly or through the
 * class registry, and turns each kind of failure into its HRESULT. The factory makes the object,
 * asks it for the interface wanted and drops it again if it does not answer. Small test classes
 * supply the cases: a widget with one interface, a creatable class that is no command target, and
 * one whose constructor throws. The count of live widgets, the exception selector and the app lock
 * are shared by the tests, so each test must leave them as it found them.
 */
#include "platform/base/ole_object_factory.h"

#include <gtest/gtest.h>

#include "platform/base/exceptions.h"
#include "platform/base/ole_app_lock.h"
#include "platform/com/class_registry.h"

namespace ole_object_factory_test {

constexpr plat::IID kIID_IWidget{0x44444444, 0x4444, 0x4444, {4, 4, 4, 4, 4, 4, 4, 4}};
constexpr plat::CLSID kCLSID_Widget{0x55555555, 0x5555, 0x5555, {5, 5, 5, 5, 5, 5, 5, 5}};

// The deliverable lock of the test's classes.
plat::COleAppLock appLock;

int widgetsAlive = 0;
// Differs from the other results in the exception table, so seeing it proves that the exception's
// own code came through.
constexpr plat::HRESULT kAccessDenied = plat::MakeHResult(0x80070005);

// An interface part without an identity or count of its own: all three IUnknown methods go to the
// outer object. Releasing the last reference through the part therefore destroys the widget, and
// the part with it.
class CWidgetPart : public plat::IUnknown {
public:
    explicit CWidgetPart(plat::CCmdTarget& outer) : outer_(outer) {}
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        return outer_.ExternalQueryInterface(iid, out);
    }
    uint32_t AddRef() override { return outer_.ExternalAddRef(); }
    uint32_t Release() override { return outer_.ExternalRelease(); }
    const plat::CCmdTarget& Outer() const { return outer_; }

private:
    plat::CCmdTarget& outer_;
};

class CWidget : public plat::CCmdTarget {
    PLAT_DECLARE_DYNCREATE(CWidget)

public:
    CWidget() { ++widgetsAlive; }
    ~CWidget() override { --widgetsAlive; }

    // Built before the constructor's body runs, which is fine because the part only stores the
    // reference.
    CWidgetPart part{*this};

protected:
    const plat::InterfaceMap& GetInterfaceMap() const override {
        // Ties the IID to the member `part`, with the base class's map behind it. The map is
        // static because it is returned by reference.
        static const plat::InterfaceMapEntry entries[] = {
            {&kIID_IWidget, &plat::InterfacePart<CWidget, &CWidget::part>}};
        static const plat::InterfaceMap map{&plat::CCmdTarget::BaseInterfaceMap(), entries};
        return map;
    }
};

// Creatable, but not a command target.
class CPlainObject : public plat::CObject {
    PLAT_DECLARE_DYNCREATE(CPlainObject)
};

// A command target whose constructor raises what `raising` says: 0 nothing, 1 the memory
// exception, 2 an OLE exception, 3 another class-library exception.
int raising = 0;

class CRaisingWidget : public plat::CCmdTarget {
    PLAT_DECLARE_DYNCREATE(CRaisingWidget)

public:
    CRaisingWidget() {
        if (raising == 1) throw plat::CMemoryException();
        if (raising == 2) throw plat::COleException(kAccessDenied);
        if (raising == 3) throw plat::CArchiveException();
    }
};

PLAT_IMPLEMENT_DYNCREATE(CWidget, plat::CCmdTarget)
PLAT_IMPLEMENT_DYNCREATE(CPlainObject, plat::CObject)
PLAT_IMPLEMENT_DYNCREATE(CRaisingWidget, plat::CCmdTarget)

TEST(OleObjectFactory, CreatesThroughTheRegistryByProgIdWithOneReferenceForTheCaller) {
    plat::COleObjectFactory factory(kCLSID_Widget, CWidget::RuntimeClass(), u"Test.Widget.1", appLock);
    ASSERT_TRUE(factory.UpdateRegistry(true));

    plat::ComPtr<plat::IUnknown> widget;
    // Registered as "Test.Widget.1" but asked for in lower case: the lookup ignores case.
    ASSERT_EQ(plat::TheClassRegistry().CreateInstance(u"test.widget.1", nullptr, kIID_IWidget,
                                                      reinterpret_cast<void**>(widget.Out())),
              plat::S_OK);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widgetsAlive, 1);
    // The cast holds because the interface map answers kIID_IWidget with the part itself.
    const CWidgetPart* part = static_cast<CWidgetPart*>(widget.Get());
    EXPECT_TRUE(part->Outer().IsKindOf(CWidget::RuntimeClass()));
    // A count of 1 means that the factory kept no reference, so the Reset below destroys the
    // widget.
    EXPECT_EQ(part->Outer().ReferenceCount(), 1u);
    widget.Reset();
    EXPECT_EQ(widgetsAlive, 0);

    ASSERT_TRUE(factory.UpdateRegistry(false));
    plat::CLSID clsid;
    EXPECT_EQ(plat::TheClassRegistry().ClsidFromProgId(u"Test.Widget.1", clsid), plat::REGDB_E_CLASSNOTREG);
}

TEST(OleObjectFactory, FailedCreationsLeaveNothingBehind) {
    plat::COleObjectFactory factory(kCLSID_Widget, CWidget::RuntimeClass(), u"", appLock);
    // Starts non-null, so the null check below proves that a failed call clears it.
    void* out = &factory;
    EXPECT_EQ(factory.CreateInstance(nullptr, plat::IID_IClassFactory, &out), plat::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(widgetsAlive, 0);  // the object without that interface went again

    // Any non-null outer object is refused; the factory merely serves as one at hand.
    plat::IUnknown* outer = &factory;
    EXPECT_EQ(factory.CreateInstance(outer, kIID_IWidget, &out), plat::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory.CreateInstance(nullptr, kIID_IWidget, nullptr), plat::E_POINTER);

    plat::COleObjectFactory plainFactory(kCLSID_Widget, CPlainObject::RuntimeClass(), u"", appLock);
    // The object can be made, but it is no command target and so cannot be asked for interfaces.
    EXPECT_EQ(plainFactory.CreateInstance(nullptr, plat::IID_IUnknown, &out), plat::E_UNEXPECTED);
    // This class yields no object at all, which the factory reports as lack of memory.
    plat::COleObjectFactory abstractFactory(kCLSID_Widget, plat::CCmdTarget::RuntimeClass(), u"", appLock);
    EXPECT_EQ(abstractFactory.CreateInstance(nullptr, plat::IID_IUnknown, &out), plat::E_OUTOFMEMORY);
}

TEST(OleObjectFactory, AConstructorsExceptionBecomesTheResult) {
    plat::COleObjectFactory factory(kCLSID_Widget, CRaisingWidget::RuntimeClass(), u"", appLock);
    const struct {
        int raise;
        plat::HRESULT expected;
    } cases[] = {{1, plat::E_OUTOFMEMORY}, {2, kAccessDenied}, {3, plat::E_UNEXPECTED},
                 {0, plat::E_NOINTERFACE}};  // made, but it answers no interface of its own
    for (const auto& c : cases) {
        // Must be set before the call, since the constructor reads it. The last case leaves it at
        // 0 again.
        raising = c.raise;
        void* out = &factory;
        EXPECT_EQ(factory.CreateInstance(nullptr, plat::IID_IUnknown, &out), c.expected) << c.raise;
        EXPECT_EQ(out, nullptr) << c.raise;
    }
}

TEST(OleObjectFactory, LockServerCountsAppLocks) {
    plat::COleObjectFactory factory(kCLSID_Widget, CWidget::RuntimeClass(), u"", appLock);
    EXPECT_EQ(factory.LockServer(true), plat::S_OK);
    EXPECT_EQ(factory.LockServer(true), plat::S_OK);
    // Exactly 2 only because the shared lock stood at 0 before this test.
    EXPECT_EQ(appLock.Count(), 2u);
    EXPECT_EQ(factory.LockServer(false), plat::S_OK);
    EXPECT_EQ(factory.LockServer(false), plat::S_OK);
    // One unlock more than there were locks: it still succeeds, and the count stays at 0.
    EXPECT_EQ(factory.LockServer(false), plat::S_OK);
    EXPECT_EQ(appLock.Count(), 0u) << "never below 0";

    void* out = nullptr;
    ASSERT_EQ(factory.QueryInterface(plat::IID_IClassFactory, &out), plat::S_OK);
    EXPECT_EQ(out, static_cast<plat::IClassFactory*>(&factory));
    // Gives back the reference that QueryInterface added; the factory itself is a local and ends
    // with the scope.
    factory.Release();
}

}  // namespace ole_object_factory_test

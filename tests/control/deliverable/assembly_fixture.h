#pragma once
// A control built whole through the deliverable's engine assembly, over the fixed metrics: the
// window's creation builds the engine and the window parts over the control's folders.

#include <gtest/gtest.h>

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/engine_assembly.h"
#include "control/core/shell/vireon_control.h"
#include "control/deliverable/engine_assembly.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/measuring_service.h"
#include "platform/win/windows.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk {

class DeliverableAssemblyTest : public ::testing::Test {
protected:
    DeliverableAssemblyTest() {
        plat::win::ResetWindows();
        SetEngineAssembly(&DeliverableEngineAssembly());
    }
    ~DeliverableAssemblyTest() override {
        SetEngineAssembly(nullptr);
        plat::win::ResetWindows();
    }

    // The control's window on a container window; the engine is built with it.
    void CreateWindow(CVireonControl& control) {
        const plat::win::WindowHandle parent =
            plat::win::CreateWindow({u"container", 0, {0, 0, 400, 300}, true, &plat::win::DefaultWindowProc});
        ASSERT_NE(parent, 0u);
        const plat::gfx::Rect position{0, 0, 300, 200};
        ASSERT_TRUE(control.CreateControlWindow(parent, position, position));
    }

    // A property of an automation object read by name: the object it answers (null for none)
    // or its number.
    static plat::IUnknown* GetObject(kelto::CDispatchPart& object, const char16_t* name) {
        kelto::CMacroValue result;
        Get(object, name, result);
        return result.GetType() == kelto::macro_type::kObject ? result.GetObject() : nullptr;
    }
    static int32_t GetLong(kelto::CDispatchPart& object, const char16_t* name) {
        kelto::CMacroValue result;
        Get(object, name, result);
        return result.ToLong();
    }
    static void Get(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& result) {
        kelto::CMacroArgs args(0);
        object.InvokeByDispid(object.GetDispidOfName(name), name, kelto::invoke_flag::kPropertyGet, args, result);
    }

    document_test::FixedDocumentEnvironment environment_;
    plat::FixedFontService fonts_;
    plat::FixedMeasuringService measuring_{fonts_};
    plat::ScopedFontService fontScope_{fonts_};
    plat::ScopedMeasuringService measuringScope_{measuring_};
};

}  // namespace vlk

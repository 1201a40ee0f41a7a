// Forms of the tests' own on real Windows controls, in process: what a definition's order of
// controls gives the dialog manager.
#include "../fixtures/DefinedForm.h"
#include "../fixtures/TabOrderForm.h"
#include "MessagePump.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>
#include <windows.h>

#include <string>

TEST_CASE("Tab moves the focus in the order of TabOrder, not of the definition") {
    const auto form = DefinedForm(TabOrderDefinition);
    REQUIRE(ShowActive(*form));
    Focus(form->Component<TEdit>("Edit1"));
    for (const char* next : {"Edit2", "Button1", "Edit1"}) {
        const std::string to = std::string("Tab to ") + next; // a char* would show its address
        INFO(to);
        PressKey(VK_TAB);
        auto& control = form->Component<TWinControl>(next);
        CHECK(PumpUntil([&control] { return control.Focused(); }));
    }
}

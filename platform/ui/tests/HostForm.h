// A form that shows the one control under test.
#pragma once

#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Menus.h"
#include "platform/ui/testing/UiTest.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {

class THostedTest : public TUiTest
{
protected:
    template <class T>
    T& Shown()
    {
        auto& control = Form.Make<T>();
        Form.SetClientSize(400, 300);
        Form.SetLayout(control);
        ShowAndWait(Form);
        return control;
    }

    template <class T>
    struct TShownUnfocused
    {
        T& Control;
        TEdit& Elsewhere;
    };

    /// The control under test above an edit that holds the focus, for tests of what taking the focus changes.
    template <class T>
    TShownUnfocused<T> ShownUnfocused()
    {
        auto& control = Form.Make<T>();
        auto& elsewhere = Form.Make<TEdit>();
        Form.SetClientSize(400, 300);
        Form.SetLayout(Column({Grow(control), elsewhere}));
        ShowAndWait(Form);
        elsewhere.SetFocus();
        return {control, elsewhere};
    }

    TNotifyEvent Logs(const std::string& AEntry)
    {
        return [this, AEntry] { Log.push_back(AEntry); };
    }

    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    /// Where Shift+F10 opens the control's context menu, as its OnContextPopup hears it; nothing when no menu opens.
    std::optional<TPoint> KeyboardMenuPointOf(TWinControl& AControl)
    {
        auto& menu = Form.Make<TPopupMenu>();
        menu.Items().Add("miAny", "Any", {});
        AControl.SetPopupMenu(&menu);
        std::optional<TPoint> asked;
        AControl.OnContextPopup = [&](TPoint APos, bool&) { asked = APos; };
        SendKey(AControl, vkF10, {ssShift});
        const bool open = menu.IsOpen();
        menu.CloseMenu();
        AControl.OnContextPopup = nullptr;
        AControl.SetPopupMenu(nullptr);
        return open ? asked : std::nullopt;
    }

    std::vector<std::string> Log;
    TForm Form;
};

using testing::ElementsAre;
using testing::IsEmpty;

} // namespace Kelm::Testing

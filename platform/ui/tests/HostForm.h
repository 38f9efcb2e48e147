// A form that shows the one control under test.
#pragma once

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

    TNotifyEvent Logs(const std::string& AEntry)
    {
        return [this, AEntry] { Log.push_back(AEntry); };
    }

    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    std::vector<std::string> Log;
    TForm Form;
};

using testing::ElementsAre;
using testing::IsEmpty;

} // namespace Kelm::Testing

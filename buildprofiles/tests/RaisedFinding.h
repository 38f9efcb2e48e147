// The finding of the EAnvilorError that an action throws; a test failure when it throws none.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.Findings.h"

#include <gtest/gtest.h>

#include <functional>

namespace Kelm::Anvilor {

inline TFinding RaisedFinding(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const EAnvilorError& error) {
        EXPECT_TRUE(error.HasFinding()) << error.what();
        return error.Finding();
    }
    ADD_FAILURE() << "nothing raised";
    return {};
}

} // namespace Kelm::Anvilor

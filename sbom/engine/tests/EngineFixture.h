// The base of tests that run engine code in the test's own process.
#pragma once

#include "platform/os/Environment.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/log/SbomLog.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <utility>

namespace Kelm::Sbom {

// Gives the engine the state of a fresh load on a machine without IDE, registry or data folder, and records its log.
class TEngineTest : public testing::Test
{
protected:
    TEngineTest()
    {
        ResetEngine();
        LOG.SetSink([this](TLogLevel ALevel, std::string_view AText) {
            FLog.push_back(fmt::format("{}{}", LogLevelPrefix(ALevel), AText));
        });
    }

    ~TEngineTest() override
    {
        LOG.SetSink(nullptr);
        ResetEngine();
    }

    static void ResetEngine()
    {
        ResetConfig();
        ResetDataFolders();
        ResetBDSRoot();
    }

    // The lines since the last call, with "Warning: " or "Error: " in front, and "~" for the temporary folder.
    TStringArray TakeLog()
    {
        for (auto& line : FLog)
            line = ReplaceAll(line, FTemp.Path(), "~");
        return std::exchange(FLog, {});
    }

    TTempFolder FTemp;

private:
    TScopedEnvironmentVariable FAppData{"APPDATA", FTemp / "AppData"};
    TScopedEnvironmentVariable FProgramData{"ProgramData", FTemp / "ProgramData"};
    TScopedEnvironmentVariable FBds{"BDS", std::nullopt};
    TStringArray FLog;
};

} // namespace Kelm::Sbom

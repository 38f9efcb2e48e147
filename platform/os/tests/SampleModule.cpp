// A module that uses what tends to keep modules mapped: templates with static data, exceptions, a thread.
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/tests/SampleLibrary.h"
#include "platform/runtime/Export.h"

#include <memory>
#include <thread>

namespace {

int Calls = 0;

[[gnu::constructor]] void MarkLoading()
{
    if (const auto mark = Kelm::FindEnvironmentVariable("KELM_SAMPLE_MARK"))
        Kelm::AppendFileBytes(*mark, "loaded");
}

} // namespace

KELM_EXPORT int CountCall()
{
    try {
        std::thread([step = std::make_shared<int>(1)] { Calls += *step; }).join();
        throw Kelm::Exception(std::to_string(Calls));
    } catch (const Kelm::Exception& error) {
        return std::stoi(error.what());
    }
}

KELM_EXPORT const char* Text(const char* AName)
{
    return SampleText(AName);
}

KELM_EXPORT void GetPath(std::string& APath)
{
    APath = Kelm::OwnModulePath();
}

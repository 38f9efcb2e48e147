/*
 * Replays the stored inputs of the fuzz targets as ordinary tests, one test per target.
 */
#include "fuzz/Targets.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"

#include <gtest/gtest.h>

namespace Kelm::Fuzz {
namespace {

using FuzzCorpus = testing::TestWithParam<TTargets::value_type>;

TEST_P(FuzzCorpus, Replays)
{
    const auto& [name, target] = GetParam();
    int accepted = 0;
    for (const auto& file : ListFiles(KELM_FUZZ_CORPUS "/" + name))
        EXPECT_NO_THROW(accepted += Fuzz::Run(target, ReadFileBytes(file))) << file;
    // Run turns a refusal into false, so without this a target that refuses every seed, or has
    // none, would pass.
    EXPECT_GT(accepted, 0) << "no seed gets through the reader";
}

INSTANTIATE_TEST_SUITE_P(, FuzzCorpus, testing::ValuesIn(AllTargets()),
                         [](const auto& AInfo) { return AInfo.param.first; });

} // namespace
} // namespace Kelm::Fuzz

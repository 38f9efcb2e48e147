// libFuzzer's entry point. KELM_FUZZ_TARGET names the target.
#include "fuzz/Targets.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    // Looked up on the first input and kept for later ones; a missing or unknown name throws here.
    static const auto target = [] {
        const char* name = std::getenv("KELM_FUZZ_TARGET");
        const auto targets = Kelm::Fuzz::AllTargets();
        Kelm::Fuzz::Require(name && targets.contains(name), "KELM_FUZZ_TARGET must name a folder of fuzz/corpus");
        return targets.at(name);
    }();
    // The result is dropped: a refused input is as normal as an accepted one.
    Kelm::Fuzz::Run(target, {reinterpret_cast<const char*>(AData), ASize});
    return 0;
}

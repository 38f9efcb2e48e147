// Every benchmark's entry point. A benchmark that fails throws; catching it here lets the scratch folders and child
// processes of the run go as their owners end, where an uncaught exception would abort and leave them behind.
#include "bench/support/Bench.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <exception>

int main()
{
    int result = 0;
    try {
        Kelm::Bench::RunBenchmark();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The benchmark failed: %s\n", Kelm::DescribeException(error).c_str());
        result = 1;
    }
    Kelm::Testing::RunProgramEndHandlers();
    return result;
}

/*
 * Starts a server program and blocks until its first line of output is complete, then takes the
 * port from it.
 */
#include "platform/mcp/testing/ServerProcess.h"

#include "platform/runtime/Exceptions.h"

namespace Kelm::Testing {

TServerProcess::TServerProcess(std::string AProgram, std::vector<std::string> AArguments)
    : FProcess({.Program = AProgram, .Arguments = std::move(AArguments), .SeparateErrors = true, .PipeInput = true})
{
    TProcessOutput printed;
    while (printed.Output.find('\n') == std::string::npos) {
        const auto more = FProcess.Read(std::chrono::minutes(2));
        if (!more || (more->Output.empty() && more->Errors.empty()))
            throw Exception(AProgram + " did not start listening: " + printed.Errors);
        printed.Output += more->Output;
        printed.Errors += more->Errors;
    }
    // The conversion stops at the line break, so later output that came along does no harm.
    FPort = std::stoi(printed.Output);
}

} // namespace Kelm::Testing

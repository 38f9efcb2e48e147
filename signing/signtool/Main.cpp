// signtool: signs and verifies Windows programs as Windows' signtool does, over osslsigncode. The secrets of its
// arguments may come through an inherited pipe (see Kelm.Inkseal.SecretHandOver.h).
#include "platform/os/Environment.h"
#include "platform/os/StopSignals.h"
#include "platform/runtime/Text.h"
#include "signing/shared/Kelm.Inkseal.SecretHandOver.h"
#include "signing/signtool/Kelm.SignTool.Run.h"

#include <unistd.h>

#include <cstdio>

namespace {

std::string ReadAll(int ADescriptor)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t count; (count = read(ADescriptor, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(count));
    close(ADescriptor);
    return bytes;
}

} // namespace

int main()
{
    using namespace Kelm;
    const TStopSignals stop([](int) { SignTool::StopSignTool(); });
    auto arguments = ProgramArguments();
    if (const auto descriptor = TryStrToInt(GetEnvironmentVariable(Inkseal::SecretsVariable))) {
        SetEnvironmentVariable(Inkseal::SecretsVariable, std::nullopt);
        if (!Inkseal::RestoreSecrets(arguments, Inkseal::DecodeSecrets(ReadAll(*descriptor)))) {
            std::puts("SignTool Error: The secrets of the command line could not be read.");
            return 1;
        }
    }
    return SignTool::RunSignTool(arguments);
}

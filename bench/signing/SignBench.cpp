// What signing a large program through inkseal_sign_file costs beside osslsigncode's own sign and verify, both with a
// timestamp from the same loopback service.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "signing/core/Kelm.Inkseal.Settings.h"
#include "signing/tests/support/InksealTestSettings.h"
#include "tests/support/SigningFixtures.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Runs = 5;
constexpr std::size_t ProgramMiB = 256;

/// A Windows program of the given size, most of it data in its own section.
std::string BuildLargeProgram(const TScratchFolder& AFolder)
{
    const auto blob = AFolder.Path("blob.bin");
    RunChecked("dd", {"if=/dev/urandom", "of=" + blob, "bs=1M", "count=" + std::to_string(ProgramMiB), "status=none"});
    // The assembler copies the blob straight into .rdata, so the compiler never has to parse 256
    // MiB of data as C source. The doubled braces are fmt's escape for single ones.
    const auto source = AFolder.Write("large.c", fmt::format("__asm__(\".section .rdata\\n.incbin \\\"{}\\\"\\n\");\n"
                                                             "int main(void) {{ return 0; }}\n",
                                                             blob));
    const auto program = AFolder.Path("large.exe");
    RunChecked("x86_64-w64-mingw32-gcc", {"-o", program, source});
    return program;
}

// Turns a nonzero exit code into an exception that carries the program's output, so that a failed
// sign or verify ends the benchmark instead of counting as a quick run.
void Require(const TProcessResult& AResult)
{
    if (AResult.ExitCode != 0)
        throw Exception(AResult.Output);
}

} // namespace

// The settings are saved before the workbench starts on the same user folder. The workbench and
// its client are declared after the timestamp server and the scratch folder, so they are gone
// before what they depend on.
void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    UsePrivateUserFolders(folder);
    const TTestPki pki(folder);
    const TTimestampServer timestamps(pki);
    pki.TrustRoot();
    auto settings = PfxSigningSettings(pki, timestamps.Url());
    settings.SignToolPath = BinPath("signtool");
    settings.Save();

    const auto original = BuildLargeProgram(folder);
    const auto copy = folder.Path("copy.exe");
    const auto signWithOsslsigncode = [&] {
        // Both sides make this copy within their timed part, so its cost is in both figures, and
        // each run begins with the unsigned program whatever the last one did to the copy.
        CopyFile(original, copy, TIfExists::ieReplace);
        const auto out = folder.Path("signed.exe");
        // Without the last run's output, verify can only see what this run's sign has written.
        DeleteFile(out);
        // The password goes in as the first inherited input, which the child opens as descriptor
        // 3, the next after stderr. That keeps it off the command line.
        Require(RunAndCapture({.Program = "osslsigncode",
                               .Arguments = {"sign", "-pkcs12", pki.SignerPfx(), "-readpass", "/dev/fd/3", "-h",
                                             "sha256", "-ts", timestamps.Url(), "-in", copy, "-out", out},
                               .InheritedInputs = {std::string(TTestPki::PfxPassword)}}));
        // One root serves for both chains, since the timestamp server is built from the same test
        // PKI as the signer.
        Require(RunAndCapture({.Program = "osslsigncode",
                               .Arguments = {"verify", "-CAfile", pki.RootCertificate(), "-TSA-CAfile",
                                             pki.RootCertificate(), "-in", out}}));
    };

    const TChildWorkbench workbench({.UserFolder = folder.Path()});
    TMcpClient client(workbench.Port());
    const auto signThroughTheTool = [&] {
        CopyFile(original, copy, TIfExists::ieReplace);
        const auto reply = client.CallTool("inkseal_sign_file", TJson::Object({{"filePath", copy}}));
        if (!reply.Json()["signed"].AsBool())
            throw Exception(reply.Text);
    };
    // Taking turns, so that a machine whose disk gets busier meanwhile slows both alike.
    const auto [yardstick, ours] = MedianMillisecondsInTurns(signWithOsslsigncode, signThroughTheTool, Runs);
    fmt::print("Signing a {} MiB program, verified and stamped on loopback:\n", ProgramMiB);
    // The factor is a ceiling on our median: if the yardstick takes 3,000 ms, the tool may take up
    // to 6,000 ms.
    ReportAtMost({"inkseal_sign_file", ours}, 2.0, {"osslsigncode sign + verify", yardstick});
}

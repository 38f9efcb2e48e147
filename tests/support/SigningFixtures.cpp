#include "tests/support/SigningFixtures.h"

#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Process.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Text.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Kelm::Testing {
namespace {

constexpr std::string_view TimestampConfig = R"([ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = {0}/tsa.serial
crypto_device = builtin
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
)";

void OpenSsl(const std::vector<std::string>& AArguments)
{
    RunChecked("openssl", AArguments);
}

/// A key and a certificate issued by AIssuer, or self-signed without one.
void MakeCertificate(const std::string& AFolder, const std::string& AName, const std::string& ASubject,
                     const std::string& AExtensions, const std::string& AIssuer = {})
{
    const auto base = AFolder + "/" + AName;
    WriteBytes(base + ".ext", AExtensions);
    if (AIssuer.empty()) {
        OpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out", base + ".crt",
                 "-days", "30", "-subj", ASubject, "-extensions", "v3", "-config", base + ".ext"});
        return;
    }
    OpenSsl(
        {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out", base + ".csr", "-subj", ASubject});
    const auto issuer = AFolder + "/" + AIssuer;
    OpenSsl({"x509", "-req", "-in", base + ".csr", "-CA", issuer + ".crt", "-CAkey", issuer + ".key", "-CAcreateserial",
             "-out", base + ".crt", "-days", "30", "-extfile", base + ".ext", "-extensions", "v3"});
}

constexpr std::string_view RequestSection = "[req]\ndistinguished_name=dn\n[dn]\n[v3]\n";

} // namespace

std::string RunChecked(const std::string& AProgram, const std::vector<std::string>& AArguments)
{
    const auto result = RunAndCapture({.Program = AProgram, .Arguments = AArguments});
    EXPECT_EQ(result.ExitCode, 0) << AProgram << " " << Join(AArguments, " ") << "\n" << result.Output;
    return result.Output;
}

TTestPki::TTestPki(const TScratchFolder& AFolder) : FFolder(AFolder.Path("pki"))
{
    ForceDirectories(FFolder);
    const std::string codeSigning =
        "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n";
    MakeCertificate(FFolder, "root", "/CN=Kelm Test Root",
                    std::string(RequestSection) + "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign\n");
    MakeCertificate(FFolder, "signer", "/CN=Kelm Test Signer", "[v3]\n" + codeSigning, "root");
    MakeCertificate(FFolder, "tsa", "/CN=Kelm Test Timestamps",
                    "[v3]\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                    "extendedKeyUsage=critical,timeStamping\n",
                    "root");
    MakeCertificate(FFolder, "untrusted", "/CN=Kelm Untrusted Signer", std::string(RequestSection) + codeSigning);
    for (const auto* name : {"signer", "untrusted"})
        OpenSsl({"pkcs12", "-export", "-in", Path(std::string(name) + ".crt"), "-inkey",
                 Path(std::string(name) + ".key"), "-out", Path(std::string(name) + ".pfx"), "-passout",
                 "pass:" + std::string(PfxPassword)});
    WriteBytes(Path("tsa.serial"), "01\n");
    WriteBytes(Path("tsa.cnf"), fmt::format(fmt::runtime(TimestampConfig), FFolder));
    OpenSsl({"x509", "-in", SignerCertificate(), "-outform", "der", "-out", Path("signer.der")});
    FSignerThumbprint = UpperCase(HashHex(haSha1, ReadBytes(Path("signer.der"))));
}

TSoftToken::TSoftToken(const TScratchFolder& AFolder, const TTestPki& APki)
{
    const auto tokens = AFolder.Path("tokens");
    ForceDirectories(tokens);
    const auto config = AFolder.Write("softhsm2.conf", "directories.tokendir = " + tokens +
                                                           "\n"
                                                           "objectstore.backend = file\n");
    SetEnvironmentVariable("SOFTHSM2_CONF", config);
    const std::string label(Label), pin(Pin);
    RunChecked("softhsm2-util", {"--init-token", "--free", "--label", label, "--pin", pin, "--so-pin", "87654321"});
    OpenSsl({"pkcs8", "-topk8", "-nocrypt", "-in", APki.SignerKey(), "-out", APki.Path("signer.p8")});
    RunChecked("softhsm2-util",
               {"--import", APki.Path("signer.p8"), "--token", label, "--label", "signer", "--id", "01", "--pin", pin});
    RunChecked("pkcs11-tool",
               {"--module", "/usr/lib/softhsm/libsofthsm2.so", "--token-label", label, "--login", "--pin", pin,
                "--write-object", APki.Path("signer.der"), "--type", "cert", "--id", "01", "--label", "signer"});
}

namespace {

int ListenOnLoopback(int& APort)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ADD_FAILURE() << "no loopback port";
    APort = ntohs(address.sin_port);
    return listener;
}

std::string ReadRequest(int AConnection)
{
    std::string request;
    char buffer[4096];
    for (;;) {
        const auto headerEnd = request.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            const auto lengthAt = FindText(request.substr(0, headerEnd), "content-length:");
            const auto length = lengthAt == std::string::npos
                                    ? 0
                                    : std::stoul(request.substr(lengthAt + 15, headerEnd - lengthAt - 15));
            if (request.size() >= headerEnd + 4 + length)
                return request.substr(headerEnd + 4, length);
        }
        pollfd ready{AConnection, POLLIN, 0};
        if (poll(&ready, 1, 10'000) <= 0)
            return {};
        const auto count = read(AConnection, buffer, sizeof buffer);
        if (count <= 0)
            return {};
        request.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace

TTimestampServer::TTimestampServer(const TTestPki& APki)
    : FConfig(APki.Path("tsa.cnf")), FKey(APki.Path("tsa.key")), FCertificate(APki.Path("tsa.crt")),
      FChain(APki.RootCertificate()), FFolder(APki.Path(""))
{
    FListener = ListenOnLoopback(FPort);
    FSilentListener = ListenOnLoopback(FSilentPort);
    FThread = std::thread([this] { Serve(); });
}

TTimestampServer::~TTimestampServer()
{
    FStopping = true;
    FThread.join();
    close(FListener);
    close(FSilentListener);
}

std::string TTimestampServer::Url() const
{
    return fmt::format("http://127.0.0.1:{}/tsa", FPort);
}

std::string TTimestampServer::Silent() const
{
    return fmt::format("http://127.0.0.1:{}/", FSilentPort);
}

std::string TTimestampServer::Refused()
{
    int port = 0;
    close(ListenOnLoopback(port));
    return fmt::format("http://127.0.0.1:{}/", port);
}

void TTimestampServer::Serve()
{
    std::vector<int> held; // the silent service's callers wait until the test ends
    while (!FStopping) {
        pollfd ready[] = {{FListener, POLLIN, 0}, {FSilentListener, POLLIN, 0}};
        if (poll(ready, 2, 50) <= 0)
            continue;
        if (ready[1].revents)
            held.push_back(accept4(FSilentListener, nullptr, nullptr, SOCK_CLOEXEC));
        if (ready[0].revents)
            if (const int connection = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC); connection >= 0) {
                Answer(connection);
                close(connection);
            }
    }
    for (const int connection : held)
        close(connection);
}

void TTimestampServer::Answer(int AConnection)
{
    const auto query = ReadRequest(AConnection);
    const auto queryFile = FFolder + "/query.tsq", replyFile = FFolder + "/reply.tsr";
    WriteBytes(queryFile, query);
    const auto result =
        RunAndCapture({.Program = "openssl",
                       .Arguments = {"ts", "-reply", "-config", FConfig, "-queryfile", queryFile, "-inkey", FKey,
                                     "-signer", FCertificate, "-chain", FChain, "-out", replyFile}});
    const auto reply = result.ExitCode == 0 ? ReadBytes(replyFile) : std::string();
    const auto answer = fmt::format("HTTP/1.0 {}\r\nContent-Type: application/timestamp-reply\r\n"
                                    "Content-Length: {}\r\nConnection: close\r\n\r\n",
                                    reply.empty() ? "500 Internal Server Error" : "200 OK", reply.size()) +
                        reply;
    ++FRequests;
    (void)!write(AConnection, answer.data(), answer.size());
}

TPrivateKeyring::TPrivateKeyring(const TScratchFolder& AFolder)
    : FPreviousAddress(GetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"))
{
    const auto data = AFolder.Path("keyring-data");
    ForceDirectories(data);
    SetEnvironmentVariable("XDG_DATA_HOME", data);
    // The session lasts as long as its shell reads from us; the daemon belongs to it and goes with it.
    FSession = std::make_unique<TChildProcess>(
        TProcessOptions{.Program = "dbus-run-session",
                        .Arguments = {"--", "sh", "-c",
                                      "gnome-keyring-daemon --unlock --components=secrets <&3 >/dev/null; "
                                      "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null"},
                        .SeparateErrors = true,
                        .PipeInput = true,
                        .InheritedInputs = {"keyring password"}});
    std::string address;
    while (!Contains(address, "\n"))
        if (const auto piece = FSession->Read(std::chrono::seconds(10)); piece)
            address += piece->Output;
        else
            break;
    SetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS", Trim(address));
    // The daemon makes and unlocks its login keyring after it has answered.
    const auto loginReady = [] {
        const auto reply = RunAndCapture(
            {.Program = "dbus-send",
             .Arguments = {"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                           "/org/freedesktop/secrets/aliases/default", "org.freedesktop.DBus.Properties.Get",
                           "string:org.freedesktop.Secret.Collection", "string:Locked"}});
        return reply.ExitCode == 0 && Contains(reply.Output, "boolean false");
    };
    EXPECT_TRUE(SleepUntil(loginReady, std::chrono::seconds(10))) << "no login keyring";
}

TPrivateKeyring::~TPrivateKeyring()
{
    FSession->CloseInput();
    FSession->Wait(std::chrono::seconds(10));
    SetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS",
                           FPreviousAddress.empty() ? std::nullopt : std::optional(FPreviousAddress));
}

void TPrivateKeyring::Lock()
{
    RunChecked("dbus-send",
               {"--session", "--print-reply", "--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
                "org.freedesktop.Secret.Service.Lock", "array:objpath:/org/freedesktop/secrets/collection/login"});
}

std::string BuildWindowsProgram(const TScratchFolder& AFolder, std::string_view AName)
{
    const auto source = AFolder.Write(std::string(AName) + ".c", "int main(void) { return 0; }\n");
    const auto program = AFolder.Path(std::string(AName) + ".exe");
    RunChecked("x86_64-w64-mingw32-gcc", {"-o", program, source});
    return program;
}

} // namespace Kelm::Testing

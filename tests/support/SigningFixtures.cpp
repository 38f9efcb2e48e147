/*
 * Gives signing tests their counterparts on the local machine: certificates, a software token,
 * loopback servers, a private keyring and a small Windows program. TTestPki comes first, because
 * the token and both servers work with its files. A request passes from the listener's thread
 * through TLoopbackHttpServer::Answer to the server's handler, and the reply goes back over the
 * same connection, one connection at a time. External programs such as openssl and osslsigncode do
 * the cryptography. TSoftToken and TPrivateKeyring set environment variables for the whole
 * process, so tests that use them affect whatever else runs in it.
 */
#include "tests/support/SigningFixtures.h"

#include "platform/os/Certificates.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/Registry.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Kelm::Testing {
namespace {

// The configuration for "openssl ts". fmt replaces {0} with the PKI folder, so any other brace
// added to this text would be read as a placeholder too.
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
    // All files of a certificate share this base and differ in their extension; the callers rely
    // on the names .key and .crt.
    const auto base = AFolder + "/" + AName;
    WriteBytes(base + ".ext", AExtensions);
    // Here the .ext file is the complete configuration of "openssl req", so AExtensions must begin
    // with RequestSection.
    if (AIssuer.empty()) {
        OpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out", base + ".crt",
                 "-days", "30", "-subj", ASubject, "-extensions", "v3", "-config", base + ".ext"});
        return;
    }
    // Here the subject and key go into a request first. The .ext file is only read for its v3
    // section when the issuer signs, so "[v3]" is all it needs as a head.
    OpenSsl(
        {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out", base + ".csr", "-subj", ASubject});
    const auto issuer = AFolder + "/" + AIssuer;
    // The issuer's .crt and .key must exist already. -CAcreateserial makes the issuer's serial
    // file when the first certificate is signed.
    OpenSsl({"x509", "-req", "-in", base + ".csr", "-CA", issuer + ".crt", "-CAkey", issuer + ".key", "-CAcreateserial",
             "-out", base + ".crt", "-days", "30", "-extfile", base + ".ext", "-extensions", "v3"});
}

// "openssl req" insists on a section for the distinguished name, which can stay empty because
// -subj gives the subject. The text ends in the head of v3, so extension lines appended to it fall
// into that section.
constexpr std::string_view RequestSection = "[req]\ndistinguished_name=dn\n[dn]\n[v3]\n";

} // namespace

// A failure is recorded for the running test but does not stop the caller, which goes on with
// whatever output there is. The message holds the command and its output, so the first failure in
// a chain of steps is the one to read.
std::string RunChecked(const std::string& AProgram, const std::vector<std::string>& AArguments)
{
    const auto result = RunAndCapture({.Program = AProgram, .Arguments = AArguments});
    EXPECT_EQ(result.ExitCode, 0) << AProgram << " " << Join(AArguments, " ") << "\n" << result.Output;
    return result.Output;
}

// The root is made first, since its key signs "signer" and "tsa". "untrusted" has the same code
// signing extensions as "signer" but is self-signed, so the two differ in whether they lead to the
// root and not in what they may be used for.
TTestPki::TTestPki(const TScratchFolder& AFolder) : FFolder(AFolder.Path("pki"))
{
    ForceDirectories(FFolder);
    const std::string codeSigning =
        "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n";
    MakeCertificate(FFolder, "root", "/CN=Kelm Test Root",
                    std::string(RequestSection) + "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign\n");
    MakeCertificate(FFolder, "signer", "/CN=Kelm Test Signer", "[v3]\n" + codeSigning, "root");
    // Timestamping demands an extended key usage that is critical and holds timeStamping alone;
    // openssl refuses to sign replies with a certificate that lacks this.
    MakeCertificate(FFolder, "tsa", "/CN=Kelm Test Timestamps",
                    "[v3]\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                    "extendedKeyUsage=critical,timeStamping\n",
                    "root");
    MakeCertificate(FFolder, "untrusted", "/CN=Kelm Untrusted Signer", std::string(RequestSection) + codeSigning);
    // Only the two code signers are needed as PKCS #12 files. The timestamp server reads the tsa's
    // key and certificate directly.
    for (const auto* name : {"signer", "untrusted"})
        OpenSsl({"pkcs12", "-export", "-in", Path(std::string(name) + ".crt"), "-inkey",
                 Path(std::string(name) + ".key"), "-out", Path(std::string(name) + ".pfx"), "-passout",
                 "pass:" + std::string(PfxPassword)});
    // openssl counts the serial numbers of its timestamps on from the one in this file.
    WriteBytes(Path("tsa.serial"), "01\n");
    WriteBytes(Path("tsa.cnf"), fmt::format(fmt::runtime(TimestampConfig), FFolder));
    // A thumbprint is the SHA-1 of the certificate's DER form; hashing the PEM text would give
    // another value. TSoftToken needs signer.der as well.
    OpenSsl({"x509", "-in", SignerCertificate(), "-outform", "der", "-out", Path("signer.der")});
    FSignerThumbprint = UpperCase(HashHex(haSha1, ReadBytes(Path("signer.der"))));
}

// A step of its own and not part of the constructor, so a test can also look at signatures whose
// root is not in the store.
void TTestPki::TrustRoot() const
{
    const auto store = CertificateStoreFolder("Root");
    ForceDirectories(store);
    CopyFile(RootCertificate(), CombinePath(store, "root.crt"));
}

// Builds the token in steps that depend on each other: configuration, empty token, private key,
// certificate. The key and the certificate get the same id, 01, by which PKCS #11 clients find the
// pair.
TSoftToken::TSoftToken(const TScratchFolder& AFolder, const TTestPki& APki)
{
    const auto tokens = AFolder.Path("tokens");
    ForceDirectories(tokens);
    const auto config = AFolder.Write("softhsm2.conf", "directories.tokendir = " + tokens +
                                                           "\n"
                                                           "objectstore.backend = file\n");
    // Must be set before the first tool runs: the SoftHSM library finds its token folder through
    // this variable, in this process and in the programs it starts.
    SetEnvironmentVariable("SOFTHSM2_CONF", config);
    const std::string label(Label), pin(Pin);
    RunChecked("softhsm2-util", {"--init-token", "--free", "--label", label, "--pin", pin, "--so-pin", "87654321"});
    // softhsm2-util imports keys in PKCS #8 form.
    OpenSsl({"pkcs8", "-topk8", "-nocrypt", "-in", APki.SignerKey(), "-out", APki.Path("signer.p8")});
    RunChecked("softhsm2-util",
               {"--import", APki.Path("signer.p8"), "--token", label, "--label", "signer", "--id", "01", "--pin", pin});
    // The import above brought in the key alone; the certificate is an object of its own.
    RunChecked("pkcs11-tool",
               {"--module", "/usr/lib/softhsm/libsofthsm2.so", "--token-label", label, "--login", "--pin", pin,
                "--write-object", APki.Path("signer.der"), "--type", "cert", "--id", "01", "--label", "signer"});
}

// Removes the certificate object only. The key with the same id stays, which leaves a token that
// can sign but does not say for whom.
void TSoftToken::RemoveCertificate() const
{
    RunChecked("pkcs11-tool",
               {"--module", "/usr/lib/softhsm/libsofthsm2.so", "--token-label", std::string(Label), "--login", "--pin",
                std::string(Pin), "--delete-object", "--type", "cert", "--id", "01"});
}

namespace {

// Takes the text between the colon and the end of the line. For "content-length: 12" at the start,
// the name has 14 characters and the line ends at 18, so 3 characters from position 15 are cut out
// and trimmed to "12". The last header has no line end within AHead; substr then stops at the end
// of the text. A missing header gives an empty string.
std::string HeaderValue(std::string_view AHead, std::string_view AName)
{
    const auto at = FindText(AHead, std::string(AName) + ":");
    if (at == std::string::npos)
        return {};
    const auto end = AHead.find("\r\n", at);
    return Trim(AHead.substr(at + AName.size() + 1, end - at - AName.size() - 1));
}

// Collects bytes until the head and the announced body are complete, since a request may arrive in
// several pieces. Gives nothing when the peer closes early, stays silent or sends a first line of
// fewer than two words.
std::optional<TLoopbackRequest> ReadHttpRequest(int AConnection)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        if (const auto headEnd = bytes.find("\r\n\r\n"); headEnd != std::string::npos) {
            // A view into bytes, which the append below may move in memory. It is therefore made
            // anew in each round and not kept across a read.
            const auto head = std::string_view(bytes).substr(0, headEnd);
            // Without a usable length the body counts as empty, so a plain GET is complete at its
            // blank line.
            const auto length = TryStrToInt64(HeaderValue(head, "content-length")).value_or(0);
            // The 4 is the blank line's "\r\n\r\n": a head of 60 bytes and a body of 12 need 76
            // bytes.
            if (bytes.size() >= headEnd + 4 + static_cast<std::size_t>(length)) {
                const auto firstLine = head.substr(0, head.find("\r\n"));
                const auto parts = Split(firstLine, ' ');
                if (parts.size() < 2)
                    return std::nullopt;
                return TLoopbackRequest{parts[0], parts[1], HeaderValue(head, "authorization"),
                                        bytes.substr(headEnd + 4, static_cast<std::size_t>(length))};
            }
        }
        pollfd ready{AConnection, POLLIN, 0};
        // The ten seconds apply to each wait for data, not to the whole request.
        if (poll(&ready, 1, 10'000) <= 0)
            return std::nullopt;
        const auto count = read(AConnection, buffer, sizeof buffer);
        // Zero means that the peer has closed the connection, a negative count that reading
        // failed.
        if (count <= 0)
            return std::nullopt;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace

// The thread uses FAccept and FListening at once, so both must be complete before it starts. The
// order of the declarations in the class decides that, not the order of this list.
TLoopbackListener::TLoopbackListener(TAccept AAccept)
    : FAccept(std::move(AAccept)), FListening(ListenOnLoopback()), FThread([this] { Listen(); })
{}

// Listen sees the flag after at most 50 ms of waiting, or once the current call of FAccept has
// returned. The join must come before the members go, because the thread still uses them until
// then.
TLoopbackListener::~TLoopbackListener()
{
    FStopping = true;
    FThread.join();
}

std::string TLoopbackListener::Url() const
{
    return fmt::format("http://127.0.0.1:{}", FListening.Port);
}

// FAccept runs on this thread, so connections are served strictly one after another and a slow
// handler holds up the next client.
void TLoopbackListener::Listen()
{
    while (!FStopping) {
        pollfd ready{FListening.Socket.Get(), POLLIN, 0};
        // The short timeout is there for FStopping: an accept that waits without end would keep
        // the destructor from finishing.
        if (poll(&ready, 1, 50) <= 0)
            continue;
        // FAccept becomes the owner of the descriptor and has to close it. SOCK_CLOEXEC keeps it
        // out of programs started meanwhile, which would otherwise hold the connection open after
        // it was closed here.
        if (const int connection = accept4(FListening.Socket.Get(), nullptr, nullptr, SOCK_CLOEXEC); connection >= 0)
            FAccept(connection);
    }
}

// The listener may deliver a request as soon as it exists, so FHandler must be set before it. The
// handler runs on the listener's thread and not on the test's.
TLoopbackHttpServer::TLoopbackHttpServer(THandler AHandler)
    : FHandler(std::move(AHandler)), FListener([this](int AConnection) { Answer(AConnection); })
{}

void TLoopbackHttpServer::Answer(int AConnection)
{
    // Takes over the descriptor, so the connection ends on every way out of this method.
    const TFileDescriptor connection(AConnection);
    // Stays in force when no complete request could be read; the handler is not called then.
    TLoopbackResponse response{.Status = 400};
    if (const auto request = ReadHttpRequest(AConnection))
        response = FHandler(*request);
    // Counts unreadable requests too, and does so before the reply is sent, so a client that has
    // its answer finds itself counted.
    ++FRequests;
    // Content-Length is the body's size in bytes, and the connection closes after one reply, so a
    // client need not expect a second one.
    const auto answer = fmt::format("HTTP/1.0 {} Status\r\nContent-Type: {}\r\nContent-Length: {}\r\n"
                                    "Connection: close\r\n\r\n",
                                    response.Status, response.ContentType, response.Body.size()) +
                        response.Body;
    (void)!write(AConnection, answer.data(), answer.size());
}

TTimestampServer::TTimestampServer(const TTestPki& APki)
    : FServer([&APki, folder = APki.Path("")](const TLoopbackRequest& ARequest) {
          // The same two files serve every request, which works because the listener handles one
          // at a time. APki is captured by reference and must outlive the server.
          const auto queryFile = folder + "/query.tsq", replyFile = folder + "/reply.tsr";
          WriteBytes(queryFile, ARequest.Body);
          const auto result =
              RunAndCapture({.Program = "openssl",
                             .Arguments = {"ts", "-reply", "-config", APki.Path("tsa.cnf"), "-queryfile", queryFile,
                                           "-inkey", APki.Path("tsa.key"), "-signer", APki.Path("tsa.crt"), "-chain",
                                           APki.RootCertificate(), "-out", replyFile}});
          // openssl's own message becomes the body, so the reason shows up at the client.
          if (result.ExitCode != 0)
              return TLoopbackResponse{.Status = 500, .Body = result.Output};
          return TLoopbackResponse{.Body = ReadBytes(replyFile), .ContentType = "application/timestamp-reply"};
      })
{}

std::string TTimestampServer::Silent() const
{
    return fmt::format("http://127.0.0.1:{}/", FSilent.Port());
}

// Nothing here listens on the port, unlike the one that Url names.
std::string TTimestampServer::Refused()
{
    return fmt::format("http://127.0.0.1:{}/", FreePort());
}

TSigningServer::TSigningServer(const TTestPki& APki)
    : FPki(APki), FServer([this](const TLoopbackRequest& ARequest) { return Answer(ARequest); })
{}

// Records where the test modules lie under the local machine's registry root. The paths start from
// the folder of the built programs, so they hold wherever the build tree is.
void TSigningServer::Register() const
{
    constexpr std::string_view key = "Software\\Quarnel Systems\\Kelm Inkseal";
    WriteRegistryString(TRegistryRoot::rrLocalMachine, key, "BrassquillDll",
                        CombinePath(ExtractFileDir(BinPath("")), "../tests/modules/Brassquill.so"));
    WriteRegistryString(TRegistryRoot::rrLocalMachine, key, "InstallDir",
                        CombinePath(ExtractFileDir(BinPath("")), "../tests/buildhost"));
    WriteRegistryString(TRegistryRoot::rrLocalMachine, key, "Version", "1.0 (test)");
}

// The order of the checks is the server's policy: the info call answers anyone, everything after
// it needs the token, and signing also needs the right alias. Without the token even an unknown
// target gets 401 and not 404.
TLoopbackResponse TSigningServer::Answer(const TLoopbackRequest& ARequest) const
{
    if (ARequest.Target == "/api/v1/info")
        return {.Body = TJson::Object({{"name", "Kelm Inkseal Server (test)"},
                                       {"time", FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss\"Z\"", NowUtc())}})
                            .ToString()};
    if (ARequest.Authorization != "Bearer " + std::string(Token))
        return {.Status = 401, .Body = "The sign token is not valid."};
    if (ARequest.Target == "/api/v1/certificates") {
        // A server names the end of a certificate's validity in UTC, as ISO 8601.
        const auto validTo = ReadCertificate(ReadBytes(FPki.SignerCertificate())).value().ValidTo.value();
        // ValidTo counts as local time here and is shifted to UTC: 14:00 at two hours ahead of UTC
        // becomes 12:00 with a Z. The quotes in the pattern keep T and Z as plain letters.
        const auto validToUtc = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss\"Z\"", ToUtc(FromLocal(validTo)));
        // Both entries describe the same certificate and differ only in alias and rights. The
        // second may be discovered but not used: a request to sign with it gets 403 below.
        const auto entry = [&](std::string_view AAlias, TJson ARights) {
            return TJson::Object({{"alias", AAlias},
                                  {"subject", "Kelm Test Signer"},
                                  {"issuer", "Kelm Test Root"},
                                  {"sha1", FPki.SignerThumbprint()},
                                  {"validTo", validToUtc},
                                  {"keyType", "software"},
                                  {"rights", std::move(ARights)}});
        };
        return {.Body =
                    TJson::Object({{"certificates", TJson::Array({entry(Alias, TJson::Array({"discover", "sign"})),
                                                                  entry("Kelm-Audit", TJson::Array({"discover"}))})}})
                        .ToString()};
    }
    // The query must be exactly this and end the target; a further parameter after the alias makes
    // it count as foreign.
    const bool ours = ARequest.Target.ends_with("?certificate=" + std::string(Alias));
    // Has to come before the next check, which answers 404 to whatever does not begin with
    // "/api/v1/sign?", this call included.
    if (ARequest.Target.starts_with("/api/v1/sign-test"))
        return ours ? TLoopbackResponse{.Body = "{\"signed\":true}"} : TLoopbackResponse{.Status = 403};
    if (!ARequest.Target.starts_with("/api/v1/sign?"))
        return {.Status = 404, .Body = "No such API."};
    if (!ours)
        return {.Status = 403, .Body = "The login has no right to sign with this alias."};
    // Each signature gets a folder of its own, so no file of an earlier request can be taken for
    // the result.
    const TTempFolder work("kelm-signing-server");
    const auto request = work.Write("request.p7", ARequest.Body);
    // The password travels through descriptor 3, which InheritedInputs fills, and so does not
    // appear among the program's arguments.
    const auto result = RunAndCapture({.Program = "osslsigncode",
                                       .Arguments = {"sign", "-pkcs12", FPki.SignerPfx(), "-readpass", "/dev/fd/3",
                                                     "-h", "sha256", "-in", request, "-out", work / "signature.p7"},
                                       .InheritedInputs = {std::string(TTestPki::PfxPassword)}});
    if (result.ExitCode != 0)
        return {.Status = 500, .Body = result.Output};
    return {.Body = ReadBytes(work / "signature.p7")};
}

TPrivateKeyring::TPrivateKeyring(const TScratchFolder& AFolder)
    : FPreviousAddress(GetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"))
{
    const auto data = AFolder.Path("keyring-data");
    ForceDirectories(data);
    // gnome-keyring keeps its keyring files below this folder; an empty one makes it start without
    // the keyrings of the user who runs the tests.
    SetEnvironmentVariable("XDG_DATA_HOME", data);
    // The daemon's control socket lies in the runtime folder: a shared one would let a keyring of a test beside this
    // one take our password and leave our bus without a secret service.
    const auto runtime = AFolder.Path("keyring-runtime");
    ForceDirectories(runtime);
    // The XDG rules want a runtime folder that only its owner can enter, so the permissions are
    // replaced and not just extended.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    // The session lasts as long as its shell reads from us; the daemon belongs to it and goes with it.
    FSession = std::make_unique<TChildProcess>(
        TProcessOptions{.Program = "dbus-run-session",
                        .Arguments = {"--", "sh", "-c",
                                      "gnome-keyring-daemon --unlock --components=secrets <&3 >/dev/null; "
                                      "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null"},
                        .Environment = {"XDG_RUNTIME_DIR=" + std::string(runtime)},
                        .SeparateErrors = true,
                        .PipeInput = true,
                        .InheritedInputs = {"keyring password"}});
    // The shell prints the address after the command that starts the keyring daemon has returned,
    // so a full line also means that this step is over. It may come in pieces, hence the loop up
    // to the line break; no further output ends the loop as well.
    std::string address;
    while (!Contains(address, "\n"))
        if (const auto piece = FSession->Read(std::chrono::seconds(10)); piece)
            address += piece->Output;
        else
            break;
    // From here on this process and the programs it starts talk to the private bus; the check
    // below depends on it.
    SetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS", Trim(address));
    // The daemon makes and unlocks its login keyring after it has answered.
    const auto loginReady = [] {
        // Asks for the Locked property of the default collection. As long as there is no such
        // collection the call fails, and a locked one answers "boolean true", so both conditions
        // are needed.
        const auto reply = RunAndCapture(
            {.Program = "dbus-send",
             .Arguments = {"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                           "/org/freedesktop/secrets/aliases/default", "org.freedesktop.DBus.Properties.Get",
                           "string:org.freedesktop.Secret.Collection", "string:Locked"}});
        return reply.ExitCode == 0 && Contains(reply.Output, "boolean false");
    };
    EXPECT_TRUE(SleepUntil(loginReady, std::chrono::seconds(10))) << "no login keyring";
}

// Closing the input ends the cat that keeps the session's shell alive, and with it the session.
// The old address is put back only after the wait.
TPrivateKeyring::~TPrivateKeyring()
{
    FSession->CloseInput();
    FSession->Wait(std::chrono::seconds(10));
    // An empty address stands for a variable that was not set, so it is removed again rather than
    // left behind as an empty value.
    SetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS",
                           FPreviousAddress.empty() ? std::nullopt : std::optional(FPreviousAddress));
}

// Locks the login keyring that the constructor waited for, so that a test can see how its code
// meets a locked store.
void TPrivateKeyring::Lock()
{
    RunChecked("dbus-send",
               {"--session", "--print-reply", "--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
                "org.freedesktop.Secret.Service.Lock", "array:objpath:/org/freedesktop/secrets/collection/login"});
}

// Cross-compiles a program that does nothing but return 0, which gives a test a genuine Windows
// executable. Needs the MinGW compiler; if it fails, the test is marked as failed and the path is
// returned all the same.
std::string BuildWindowsProgram(const TScratchFolder& AFolder, std::string_view AName)
{
    const auto source = AFolder.Write(std::string(AName) + ".c", "int main(void) { return 0; }\n");
    const auto program = AFolder.Path(std::string(AName) + ".exe");
    RunChecked("x86_64-w64-mingw32-gcc", {"-o", program, source});
    return program;
}

} // namespace Kelm::Testing

// What tests of code signing need: certificates made with openssl, a SoftHSM token, a loopback timestamp service and
// a Windows program built with MinGW. Each lives in a scratch folder and is gone with it.
#pragma once

#include "platform/mcp/testing/RawConnection.h"
#include "platform/os/Process.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Kelm::Testing {

/// A root, a code-signing certificate issued by it (key, certificate, PFX), a timestamping certificate, and a
/// self-signed code-signing PFX that nobody trusts. Both PFX files have the password PfxPassword.
class TTestPki
{
public:
    static constexpr std::string_view PfxPassword = "pfx \"geheim\" }}]";

    explicit TTestPki(const TScratchFolder& AFolder);

    std::string Path(std::string_view AName) const { return FFolder + "/" + std::string(AName); }
    std::string RootCertificate() const { return Path("root.crt"); }
    std::string SignerPfx() const { return Path("signer.pfx"); }
    std::string SignerCertificate() const { return Path("signer.crt"); }
    std::string SignerKey() const { return Path("signer.key"); }
    std::string UntrustedPfx() const { return Path("untrusted.pfx"); }
    /// Upper-case SHA-1 of the signer's certificate.
    const std::string& SignerThumbprint() const { return FSignerThumbprint; }
    /// Puts the root into this user's store "Root", which signtool's verification trusts.
    void TrustRoot() const;

private:
    std::string FFolder;
    std::string FSignerThumbprint;
};

/// A SoftHSM token with the signer's key and certificate (id 01), reachable through p11-kit as module "softhsm2".
/// Sets SOFTHSM2_CONF for this process and its children.
class TSoftToken
{
public:
    static constexpr std::string_view Label = "Kelm Test Token";
    static constexpr std::string_view Pin = "12}}]34";

    TSoftToken(const TScratchFolder& AFolder, const TTestPki& APki);

    /// Leaves the key alone on the token, as when its certificate was handed out as a file.
    void RemoveCertificate() const;
};

struct TLoopbackRequest
{
    std::string Method;
    std::string Target; ///< Path and query.
    std::string Authorization;
    std::string Body;
};

struct TLoopbackResponse
{
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/octet-stream";
};

/// A free loopback port whose connections its own thread hands to AAccept, one at a time, until it is destroyed.
class TLoopbackListener
{
public:
    using TAccept = std::function<void(int AConnection)>;

    explicit TLoopbackListener(TAccept AAccept);
    ~TLoopbackListener();
    TLoopbackListener(const TLoopbackListener&) = delete;
    TLoopbackListener& operator=(const TLoopbackListener&) = delete;

    /// "http://127.0.0.1:<port>".
    std::string Url() const;

private:
    void Listen();

    TAccept FAccept;
    TLoopbackSocket FListening;
    std::atomic<bool> FStopping = false;
    std::thread FThread;
};

/// A small HTTP/1.0 server on a free loopback port, one request at a time, each answered by the handler on the
/// server's thread.
class TLoopbackHttpServer
{
public:
    using THandler = std::function<TLoopbackResponse(const TLoopbackRequest&)>;

    explicit TLoopbackHttpServer(THandler AHandler);

    std::string Url() const { return FListener.Url(); }
    int Requests() const { return FRequests; }

private:
    void Answer(int AConnection);

    THandler FHandler;
    std::atomic<int> FRequests = 0;
    TLoopbackListener FListener;
};

/// An RFC 3161 service on a loopback port: each request is answered by `openssl ts -reply`. Silent() gives an address
/// whose service accepts and never answers; Refused() one where nobody listens.
class TTimestampServer
{
public:
    explicit TTimestampServer(const TTestPki& APki);

    std::string Url() const { return FServer.Url() + "/tsa"; }
    std::string Silent() const;
    static std::string Refused();
    int Requests() const { return FServer.Requests(); }

private:
    TLoopbackHttpServer FServer;
    TSilentListener FSilent;
};

/// The test's Kelm Inkseal Server on a loopback port: it takes one sign token, knows the alias Alias, whose signatures
/// osslsigncode makes with the signer's PFX, and an alias that the login may only see. Register() makes the stand-in
/// client (signing/testing) the installed one, as the Buildhost setup would.
class TSigningServer
{
public:
    static constexpr std::string_view Token = "kelm-test.s3cret";
    static constexpr std::string_view Alias = "Kelm-Test";

    explicit TSigningServer(const TTestPki& APki);

    std::string Url() const { return FServer.Url(); }
    int Requests() const { return FServer.Requests(); }
    void Register() const;

private:
    TLoopbackResponse Answer(const TLoopbackRequest& ARequest) const;

    const TTestPki& FPki;
    TLoopbackHttpServer FServer;
};

/// A session bus of its own (dbus-run-session) with an unlocked keyring of gnome-keyring-daemon, which this process
/// and its children reach through DBUS_SESSION_BUS_ADDRESS. Its files lie in the scratch folder.
class TPrivateKeyring
{
public:
    explicit TPrivateKeyring(const TScratchFolder& AFolder);
    ~TPrivateKeyring();
    TPrivateKeyring(const TPrivateKeyring&) = delete;
    TPrivateKeyring& operator=(const TPrivateKeyring&) = delete;

    void Lock();

private:
    std::unique_ptr<TChildProcess> FSession;
    std::string FPreviousAddress;
};

/// A small Windows x64 program, built by MinGW.
std::string BuildWindowsProgram(const TScratchFolder& AFolder, std::string_view AName);

/// Runs a program and fails the test when it does not exit 0; its output.
std::string RunChecked(const std::string& AProgram, const std::vector<std::string>& AArguments);

} // namespace Kelm::Testing

/*
 * Runs the credential functions against a private keyring. The first test stores, replaces, reads
 * and deletes entries and exchanges some with secret-tool, so both sides must find an entry by the
 * same attribute. The second locks the keyring and then points to a bus that is not there; each
 * has to give its own error code, as "no entry" would mislead a caller.
 */
#include "platform/os/Credentials.h"
#include "platform/os/Environment.h"
#include "platform/os/Process.h"
#include "tests/support/SigningFixtures.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

TEST(Credentials, AreSharedWithOtherProgramsOfTheSession)
{
    const Testing::TScratchFolder folder;
    Testing::UsePrivateUserFolders(folder);
    const Testing::TPrivateKeyring keyring(folder);
    EXPECT_FALSE(HasCredential("Kelm:test"));
    EXPECT_FALSE(DeleteCredential("Kelm:test"));
    StoreCredential("Kelm:test", "token", "first");
    // A second store under the same name replaces the first. The bytes C3 A4 are ä in UTF-8, which
    // has to come back unchanged.
    StoreCredential("Kelm:test", "token", "second \xC3\xA4");
    EXPECT_TRUE(HasCredential("Kelm:test"));
    EXPECT_FALSE(HasCredential("kelm:test")) << "names keep their case";
    EXPECT_EQ(ReadCredential("Kelm:test"), "second \xC3\xA4");
    EXPECT_EQ(Testing::RunChecked("secret-tool", {"lookup", "target", "Kelm:test"}), "second \xC3\xA4");

    // This entry has a target but no user name, and must be readable all the same. printf adds no
    // line break that would become part of the secret.
    RunAndCapture({.Program = "sh", .Arguments = {"-c", "printf other | secret-tool store --label=x target Kelm:cli"}});
    EXPECT_EQ(ReadCredential("Kelm:cli"), "other");
    EXPECT_TRUE(DeleteCredential("Kelm:test"));
    EXPECT_FALSE(HasCredential("Kelm:test"));
}

TEST(Credentials, AnUnreachableOrLockedStoreIsAnErrorAndNeverNoEntry)
{
    const Testing::TScratchFolder folder;
    Testing::UsePrivateUserFolders(folder);
    {
        const Testing::TPrivateKeyring keyring(folder);
        StoreCredential("Kelm:kept", "token", "t");
        const_cast<Testing::TPrivateKeyring&>(keyring).Lock();
        EXPECT_TRUE(HasCredential("Kelm:kept")) << "a locked entry still exists";
        try {
            // This name was not stored, yet false would be a guess while the keyring is locked.
            HasCredential("Kelm:other");
            ADD_FAILURE() << "no error";
        } catch (const ECredentialError& error) {
            EXPECT_EQ(error.ErrorCode, ErrorAccessDenied);
        }
        EXPECT_THROW(StoreCredential("Kelm:other", "token", "t"), ECredentialError);
    }
    // The bus has gone; GLib's way would be to end this process for it.
    EXPECT_FALSE(Testing::SleepUntil([] { return false; }, std::chrono::seconds(1)));
    // Nothing listens at this path, so a connection cannot be made.
    const TScopedEnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.Path("no-bus"));
    try {
        HasCredential("Kelm:kept");
        ADD_FAILURE() << "no error";
    } catch (const ECredentialError& error) {
        EXPECT_EQ(error.ErrorCode, ErrorNoSuchLogonSession);
    }
}

} // namespace
} // namespace Kelm

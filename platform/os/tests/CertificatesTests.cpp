/*
 * Checks how certificates are read from bytes, how thumbprints are normalized and how stored
 * certificates are paired with their private keys. The fixture gives each test private user
 * folders and a small PKI; the tests copy its files into a store folder and then enumerate that
 * store. Keys come from key files or from a PKCS#11 soft token, which joins a test where its local
 * object is constructed. Listings made before and after such a change show which copy of a
 * certificate wins.
 */
#include "platform/os/Certificates.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "tests/support/SigningFixtures.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

using ::testing::Contains;

class Certificates : public ::testing::Test
{
protected:
    // The body runs once both members are built, so the folder exists, and before a test asks for
    // a store folder, so that the tests' stores lie in private user folders.
    Certificates() { Testing::UsePrivateUserFolders(FFolder); }

    Testing::TScratchFolder FFolder;
    // Built in the scratch folder, so it must be declared after it: members are initialized in the
    // order of their declaration.
    Testing::TTestPki FPki{FFolder};
};

TEST_F(Certificates, DescribesACertificateFromDerAndPem)
{
    // Both encodings are of the same signer, so one set of expectations has to hold for DER and
    // for PEM.
    for (const auto& bytes :
         {Testing::ReadBytes(FPki.Path("signer.der")), Testing::ReadBytes(FPki.SignerCertificate())}) {
        const auto certificate = ReadCertificate(bytes);
        ASSERT_TRUE(certificate);
        EXPECT_EQ(certificate->Subject, "Kelm Test Signer");
        EXPECT_EQ(certificate->Issuer, "Kelm Test Root");
        EXPECT_EQ(certificate->Thumbprint, FPki.SignerThumbprint());
        EXPECT_TRUE(certificate->IsCodeSigning);
        // This is the object identifier for code signing, the usage that IsCodeSigning reports as
        // a flag.
        EXPECT_THAT(certificate->ExtendedKeyUsage, ::testing::ElementsAre("1.3.6.1.5.5.7.3.3"));
        EXPECT_THAT(certificate->KeyUsage, ::testing::ElementsAre("digitalSignature"));
        EXPECT_EQ(certificate->PublicKeyAlgorithm, "RSA");
        EXPECT_EQ(certificate->PublicKeyBits, 2048u);
        EXPECT_FALSE(certificate->IsCA);
        EXPECT_FALSE(certificate->IsSelfIssued);
        // The dates are optional; && stops before an absent one would be dereferenced.
        EXPECT_TRUE(certificate->ValidFrom && certificate->ValidTo && *certificate->ValidFrom < *certificate->ValidTo);
    }
    const auto root = ReadCertificate(Testing::ReadBytes(FPki.RootCertificate()));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->IsCA && root->IsSelfIssued);
    // Bytes that hold no certificate give an empty result and no exception.
    EXPECT_FALSE(ReadCertificate("no certificate"));
}

TEST_F(Certificates, AThumbprintAsCopiedFromADialogMatchesTheStoredForm)
{
    const auto stored = FPki.SignerThumbprint();
    std::string spaced;
    // Puts the pairs of digits in lower case and a blank or a colon after each in turn: A1B2C3D4
    // becomes "a1 b2:c3 d4:", with the separator at the end left in.
    for (std::size_t i = 0; i < stored.size(); i += 2)
        spaced += LowerCase(stored.substr(i, 2)) + (i % 4 == 0 ? " " : ":");
    EXPECT_EQ(NormalizeThumbprint(spaced), stored) << spaced;
    // U+200E is the invisible left-to-right mark, which copied text can carry in front unseen.
    EXPECT_EQ(NormalizeThumbprint("\u200e" + stored), stored);
    // Neither dashes, blanks nor z are hexadecimal digits, so nothing remains.
    EXPECT_EQ(NormalizeThumbprint("-- zz --"), "");
}

TEST_F(Certificates, ListsTheFolderAndTheTokensWithTheirKeys)
{
    const auto folder = CertificateStoreFolder("MY");
    ForceDirectories(folder);
    // The prefixes a- and b- go with the order that is expected below: the signer at index 0 and
    // the root, which gets no key file, at index 1.
    CopyFile(FPki.SignerCertificate(), CombinePath(folder, "a-signer.crt"));
    CopyFile(FPki.SignerKey(), CombinePath(folder, "a-signer.key"));
    CopyFile(FPki.RootCertificate(), CombinePath(folder, "b-root.cer"));
    EXPECT_TRUE(EnumStoredCertificates("Root").empty());
    {
        const auto list = EnumStoredCertificates("MY");
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].ProviderName, KeyFileProvider);
        EXPECT_EQ(list[0].ContainerName, CombinePath(folder, "a-signer.key"));
        EXPECT_FALSE(list[1].HasPrivateKey);
    }
    // The token offers the signer's certificate a second time, with a key of its own; a listing
    // that did not merge the two would have three entries.
    const Testing::TSoftToken token(FFolder, FPki);
    auto list = EnumStoredCertificates("MY");
    ASSERT_EQ(list.size(), 2u) << "the store holds the signer once, with the key it found first";
    EXPECT_EQ(list[0].ContainerName, CombinePath(folder, "a-signer.key"));

    EXPECT_THAT(EnumKeyProviders(), Contains("softhsm2"));
    EXPECT_EQ(EnumKeyProviders().back(), KeyFileProvider);
    // The provider is listed as softhsm2 but asked for as SoftHSM2, so its name is matched without
    // regard to case. In the key's URI %20 stands for a blank and %01 for an id of the single byte
    // 1.
    EXPECT_THAT(EnumProviderKeys("SoftHSM2"), ::testing::ElementsAre("pkcs11:token=Kelm%20Test%20Token;id=%01"));
    EXPECT_THAT(EnumProviderKeys(KeyFileProvider), ::testing::ElementsAre(CombinePath(folder, "a-signer.key")));
    EXPECT_TRUE(EnumProviderKeys("no such provider").empty());
    EXPECT_THAT(KeyProviderModule("softhsm2").value_or(""), ::testing::EndsWith("libsofthsm2.so"));
    // Key files are read without a PKCS#11 module, so there is no path to give.
    EXPECT_FALSE(KeyProviderModule(KeyFileProvider));

    // Without its key file the folder's certificate has no key, and the token's entry has to take
    // over.
    DeleteFile(CombinePath(folder, "a-signer.key"));
    list = EnumStoredCertificates("MY");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Thumbprint, FPki.SignerThumbprint());
    EXPECT_TRUE(list[0].HasPrivateKey) << "the token's copy, which has the key, in place of the file's";
    EXPECT_EQ(list[0].ProviderName, "softhsm2");
    EXPECT_EQ(list[0].ContainerName, "pkcs11:token=Kelm%20Test%20Token;id=%01");
}

TEST_F(Certificates, ACertificateFileFindsItsKeyOnAToken)
{
    const auto folder = CertificateStoreFolder("MY");
    ForceDirectories(folder);
    CopyFile(FPki.SignerCertificate(), CombinePath(folder, "signer.crt"));
    CopyFile(FPki.RootCertificate(), CombinePath(folder, "root.crt"));
    const Testing::TSoftToken token(FFolder, FPki);
    // The key stays on the token while its certificate goes, so the certificate file has to be
    // matched with a key that has no certificate beside it.
    token.RemoveCertificate();
    const auto list = EnumStoredCertificates("MY");
    ASSERT_EQ(list.size(), 2u);
    // The root is expected first, as root.crt sorts before signer.crt.
    EXPECT_EQ(list[1].Thumbprint, FPki.SignerThumbprint());
    EXPECT_TRUE(list[1].HasPrivateKey);
    EXPECT_EQ(list[1].ProviderName, "softhsm2");
    EXPECT_EQ(list[1].ContainerName, "pkcs11:token=Kelm%20Test%20Token;id=%01");
    EXPECT_FALSE(list[0].HasPrivateKey) << "the root's key is nowhere";
}

TEST_F(Certificates, TheMachineStoreIsItsOwnFolderWithoutTokens)
{
    const auto machine = CertificateStoreFolder("MY", TStoreLocation::slLocalMachine);
    EXPECT_NE(machine, CertificateStoreFolder("MY"));
    ForceDirectories(machine);
    CopyFile(FPki.SignerCertificate(), CombinePath(machine, "signer.crt"));
    CopyFile(FPki.SignerKey(), CombinePath(machine, "signer.key"));
    // The token is there to show that a listing of the machine's store leaves it out.
    const Testing::TSoftToken token(FFolder, FPki);

    const auto list = EnumStoredCertificates("MY", TStoreLocation::slLocalMachine);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ContainerName, CombinePath(machine, "signer.key"));
    EXPECT_THAT(EnumProviderKeys(KeyFileProvider, TStoreLocation::slLocalMachine),
                ::testing::ElementsAre(CombinePath(machine, "signer.key")));
    EXPECT_TRUE(EnumProviderKeys("softhsm2", TStoreLocation::slLocalMachine).empty());
    // The user's own folder has no key file; the one in the machine's folder must not show up
    // here.
    EXPECT_TRUE(EnumProviderKeys(KeyFileProvider).empty());
    EXPECT_EQ(EnumStoredCertificates("MY").size(), 1u) << "the user's store holds only the token";
}

} // namespace
} // namespace Kelm

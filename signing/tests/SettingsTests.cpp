/*
 * Checks how the signing settings are loaded, saved and validated, and how certificate expiry
 * dates, server addresses and diagnostic output become text. The fixture redirects the user
 * folders into a scratch folder, so the tests that save and load work on a private settings file,
 * while the plain tests further down need none. The display language is shared state behind Loc,
 * so the tests that switch it set it back through a scope guard. Failing saves are provoked with a
 * damaged key file or a TWriteFault and judged by the host log or the bytes on disk.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/ScopeGuard.h"
#include "signing/core/Kelm.Inkseal.Certificates.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"
#include "signing/core/Kelm.Inkseal.Secrets.h"
#include "signing/core/Kelm.Inkseal.ServerCheck.h"
#include "signing/core/Kelm.Inkseal.Settings.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm::Inkseal {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class Settings : public ::testing::Test
{
protected:
    // Members are constructed before this body runs, so FFolder exists by the time the user
    // folders are pointed at it. This has to come before the first load or save, or the test would
    // work on the real user's settings.
    Settings() { Testing::UsePrivateUserFolders(FFolder); }

    // Goes around Save, so a test can supply wrong value types, unknown names or JSON that is no
    // object.
    void WriteFile(std::string_view AText) { Testing::WriteBytes(SettingsFileName(), AText); }

    Testing::TScratchFolder FFolder;
};

TEST_F(Settings, LoadsTheFileOverTheDefaults)
{
    // The fresh folder holds no file yet, and a load without a file gives the defaults instead of
    // failing.
    EXPECT_EQ(LoadInksealSettings(), TInksealSettings::Defaults());
    // One file mixes good and odd values to show that each field is judged by itself. The provider
    // name is padded and in the wrong case, yet it is still recognised.
    WriteFile(R"({"provider": "  AZURETRUSTEDSIGNING ", "timeoutSeconds": "300", "verifyAfterSign": 0,
                  "tokenSha1": 12, "inksealServerAuth": "clientCertificate", "inksealServerTimeout": 60})");
    const auto settings = LoadInksealSettings();
    EXPECT_EQ(settings.Provider, ispAzureTrustedSigning);
    // The quoted "300" does not arrive as 300, and the number 0 does not switch VerifyAfterSign
    // off. The number 12, in contrast, is accepted for a text field and becomes "12".
    EXPECT_EQ(settings.TimeoutSeconds, 180);
    EXPECT_TRUE(settings.VerifyAfterSign);
    EXPECT_EQ(settings.TokenSha1, "12");
    EXPECT_EQ(settings.InksealServerAuth, isaClientCertificate);
    EXPECT_EQ(settings.InksealServerTimeout, 60);
    // A key that the file lacks keeps its default.
    EXPECT_EQ(settings.TimestampUrl, DefaultTimestampUrls);
    WriteFile(R"({"provider": "somethingElse"})");
    // An unknown provider name falls back to the hardware token.
    EXPECT_EQ(LoadInksealSettings().Provider, ispHardwareToken);
    // This is valid JSON, but its root is an array, so no setting can be taken from it.
    WriteFile("[1, 2]");
    EXPECT_EQ(LoadInksealSettings(), TInksealSettings::Defaults());
}

TEST_F(Settings, RoundTripsWithTheSecretsProtected)
{
    auto settings = TInksealSettings::Defaults();
    settings.Provider = ispInksealServer;
    // The non-ASCII character here and the outer blanks of the next password must come back
    // exactly, so secrets may be neither trimmed nor re-encoded on their way through protection.
    settings.TokenPin = "pin \xC3\xA4 1234";
    settings.CertFilePassword = " file password ";
    settings.InksealServerUrl = "https://sign.example";
    settings.InksealServerTimeout = 600;
    settings.AdditionalParams = "/v";
    settings.Save();
    EXPECT_EQ(LoadInksealSettings(), settings);
    // Looks at the raw bytes, because a load gives the secrets back in clear and could not show
    // whether the file holds them in clear too.
    const auto file = Testing::ReadBytes(SettingsFileName());
    EXPECT_THAT(file, Not(HasSubstr("1234")));
    EXPECT_THAT(file, Not(HasSubstr("file password")));
    const auto json = TJson::Parse(file);
    // The member count and the first name pin the layout of the file, so writing one more setting
    // means changing the 20 here.
    EXPECT_EQ(json.Members().size(), 20u);
    EXPECT_EQ(json.Members().front().Name, "provider");
    EXPECT_EQ(json["provider"].AsString(), "inksealServer");

    // An empty secret stays empty instead of becoming a protected blob. Blank text and text that
    // is not Base64 unprotect to an empty string without an exception.
    EXPECT_EQ(ProtectString("", "x"), "");
    EXPECT_EQ(UnprotectString("   "), "");
    EXPECT_EQ(UnprotectString("not base64 !"), "");
    EXPECT_EQ(UnprotectString(json["tokenPinProtected"].AsString()), settings.TokenPin);
    // The description passed for a secret stays readable inside the decoded blob. A failed decode
    // becomes an empty string and so shows up as an ordinary mismatch.
    EXPECT_THAT(Base64Decode(json["tokenPinProtected"].AsString()).value_or(""),
                HasSubstr("KELM Inkseal - token password"));
    EXPECT_THAT(Base64Decode(json["certFilePasswordProtected"].AsString()).value_or(""),
                HasSubstr("KELM Inkseal - file password"));
}

TEST_F(Settings, ASecretThatCannotBeProtectedIsReportedNotSilentlyDropped)
{
    Testing::TTestHost host;
    // Five bytes do not make a usable key file, so protecting a secret fails while writing the
    // settings file still works.
    Testing::WriteBytes(CombinePath(AppDataFolder(), "Kelm", "protection.key"), "short");
    auto settings = TInksealSettings::Defaults();
    settings.CertFilePassword = "file password";
    settings.Save();
    const auto json = TJson::Parse(Testing::ReadBytes(SettingsFileName()));
    // The save goes through with an empty value, so neither the clear password nor a broken blob
    // reaches the file.
    EXPECT_EQ(json["certFilePasswordProtected"].AsString(), "");
    const auto log = Join(host.EnglishLog(), "\n");
    EXPECT_THAT(log, HasSubstr("Could not protect the file password - it is not stored, enter it again (EOSError: The "
                               "key file"));
    // The token PIN was never set, so there was nothing to protect and nothing to report about it.
    EXPECT_THAT(log, Not(HasSubstr("token password")));
}

TEST_F(Settings, AFailureOfTheSystemShowsInTheWindowsLanguageAndLogsInEnglish)
{
    Testing::TTestHost host;
    const auto key = CombinePath(AppDataFolder(), "Kelm", "protection.key");
    Testing::WriteBytes(key, "short");
    // The capture reads the language before the next line changes it, and the guard puts it back
    // even if the test ends early.
    const TScopeGuard language([run = Loc::IsGerman()] { Loc::SetGerman(run); });
    Loc::SetGerman(true);
    auto settings = TInksealSettings::Defaults();
    settings.CertFilePassword = "file password";
    settings.Save();
    {
        // The fault lives only inside these braces. The save before it met only the damaged key,
        // and this one also fails to create the file, so both kinds of message end up in one log.
        const TWriteFault diskFull(1);
        settings.Save();
    }
    const auto shown = Join(host.Log(), "\n");
    EXPECT_THAT(shown, HasSubstr("Das Dateikennwort ließ sich nicht schützen - es ist nicht gespeichert, bitte erneut "
                                 "eingeben (EOSError: Die Schlüsseldatei \"" +
                                 key + "\" ist beschädigt)"));
    EXPECT_THAT(shown, HasSubstr("Die Konfiguration ließ sich nicht speichern (EFCreateError): Die Datei \"" +
                                 SettingsFileName() +
                                 "\" lässt sich nicht anlegen. Auf dem Gerät ist kein Speicherplatz mehr verfügbar"));
    // The same messages are read again in English, although German was set when the errors arose.
    // The system's inner error text must therefore be carried in both languages too, not just the
    // sentence around it.
    const auto log = Join(host.EnglishLog(), "\n");
    EXPECT_THAT(log, HasSubstr("(EOSError: The key file \"" + key + "\" is damaged)"));
    EXPECT_THAT(log, HasSubstr("Could not save the configuration (EFCreateError): Cannot create file \"" +
                               SettingsFileName() + "\". No space left on device"));
    EXPECT_THAT(log, Not(HasSubstr("ließ")));
}

TEST_F(Settings, AnInterruptedSaveKeepsTheOldFile)
{
    auto settings = TInksealSettings::Defaults();
    settings.TokenPin = "old";
    settings.Save();
    const auto before = Testing::ReadBytes(SettingsFileName());
    settings.TokenPin = "new";
    // Lets the save fail at step 1, then at step 2 and so on, until one runs through without the
    // fault firing. That covers each write step without the test knowing how many there are.
    for (int step = 1;; ++step) {
        const TWriteFault fault(step);
        settings.Save();
        if (!fault.Fired())
            break;
        // After each interrupted save the old file must be there byte for byte, neither truncated
        // nor partly new.
        EXPECT_EQ(Testing::ReadBytes(SettingsFileName()), before) << "step " << step;
    }
    // The loop ends only after an undisturbed save, so the new PIN must now be in place.
    EXPECT_EQ(LoadInksealSettings().TokenPin, "new");
}

TEST(SettingsValidation, ChecksTheSourcesAndTheServer)
{
    // Applies one change to fresh defaults and returns the English error, which is empty when the
    // settings are valid. Starting from new defaults each time keeps the cases independent.
    const auto validate = [](auto AChange) {
        auto settings = TInksealSettings::Defaults();
        AChange(settings);
        Loc::TBilingual error;
        settings.Validate(error);
        return error.English;
    };
    EXPECT_THAT(validate([](auto& s) { s.TimeoutSeconds = 0; }), HasSubstr("greater than 0"));
    // The defaults do not validate as they stand. The hardware token source also wants a
    // certificate, which the next case supplies as a thumbprint.
    EXPECT_THAT(validate([](auto&) {}), HasSubstr("hardware token/HSM"));
    EXPECT_EQ(validate([](auto& s) {
                  s.TokenSha1 = "AB";
                  s.TimestampUrl = "";
              }),
              "");
    // The address list holds only a separator and blanks, so it counts as empty. The hardware
    // token case above accepts an empty list, but this provider does not.
    EXPECT_THAT(validate([](auto& s) {
                    s.Provider = ispAzureTrustedSigning;
                    s.AzureDlib = s.AzureMetadata = "x";
                    s.TimestampUrl = " ; ";
                }),
                HasSubstr("requires a timestamp service"));
    // Passing 4000 as the overall timeout keeps it above the largest server timeout allowed, 3600,
    // so that only the range check can object.
    const auto server = [&](int ATimeout, int AServerTimeout, std::string AUrl = "https://s") {
        return validate([&](auto& s) {
            s.Provider = ispInksealServer;
            s.InksealServerUrl = AUrl;
            s.InksealServerAlias = "alias";
            s.TimeoutSeconds = ATimeout;
            s.InksealServerTimeout = AServerTimeout;
        });
    };
    for (const int timeout : {9, 3601, -1})
        EXPECT_THAT(server(4000, timeout), HasSubstr("between 10 and 3600")) << timeout;
    // Zero is accepted although it lies outside 10 to 3600, and both ends of the range belong to
    // it.
    for (const int timeout : {0, 10, 3600})
        EXPECT_EQ(server(4000, timeout), "") << timeout;
    // With a server timeout of 0, an overall 120 is refused and 121 accepted, so the overall
    // timeout has to be strictly longer.
    EXPECT_THAT(server(120, 0), HasSubstr("must be longer"));
    EXPECT_EQ(server(121, 0), "");
    EXPECT_THAT(server(4000, 0, "https://s/base/api/v1/"), HasSubstr("without /api"));
    // Plain HTTP to localhost is a valid address in itself, but a client certificate is presented
    // in the TLS handshake and therefore needs https.
    EXPECT_THAT(validate([](auto& s) {
                    s.Provider = ispInksealServer;
                    s.InksealServerUrl = "http://localhost:8080";
                    s.InksealServerAuth = isaClientCertificate;
                    s.InksealServerClientCert = "AB";
                }),
                HasSubstr("needs an https://"));
    // The text splits at its semicolons into four pieces. Two are empty and dropped, and the other
    // two lose their outer blanks.
    EXPECT_EQ(TInksealSettings{.TimestampUrl = " http://a ;; http://b ;"}.TimestampUrls(),
              (std::vector<std::string>{"http://a", "http://b"}));
}

TEST(CertificateName, GivesTheExpiryInTheWindowsLanguage)
{
    // Checks the wording of each language in turn.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    Loc::SetGerman(false);
    TKelmCertificate valid;
    valid.Subject = "Kelm Test Signer";
    // Next year keeps the certificate valid whenever the test runs, and a day of 29 cannot be
    // mistaken for a month.
    valid.ValidTo = TDateTime{Now().Year + 1, 1, 29};
    auto expired = valid;
    expired.ValidTo = TDateTime{2020, 3, 4};
    const auto year = std::to_string(Now().Year + 1);
    EXPECT_EQ(valid.DisplayName(), "Kelm Test Signer  (valid until " + year + "-01-29)");
    EXPECT_EQ(expired.DisplayName(), "Kelm Test Signer  [expired 2020-03-04]");
    Loc::SetGerman(true);
    EXPECT_EQ(valid.DisplayName(), "Kelm Test Signer  (gültig bis 29.01." + year + ")");
    EXPECT_EQ(expired.DisplayName(), "Kelm Test Signer  [abgelaufen 04.03.2020]");
}

TEST(ServerCertificate, ShowsAnIsoExpiryAsTheWindowsWriteADateAndAnyOtherAsPrinted)
{
    // Leaves English set for later tests, whichever language the last case used.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    // The time and the offset are dropped and a leading blank is ignored. A date with slashes is
    // not in ISO form, so it stays as printed in both languages.
    const struct
    {
        std::string_view Printed, English, German;
    } cases[] = {
        {"2027-01-29T12:00:00Z", "2027-01-29", "29.01.2027"},
        {" 2027-01-29T14:00:00+02:00", "2027-01-29", "29.01.2027"},
        {"2027-01-29", "2027-01-29", "29.01.2027"},
        {"29/01/2027", "29/01/2027", "29/01/2027"},
        {"", "", ""},
    };
    for (const auto& each : cases) {
        Loc::SetGerman(false);
        EXPECT_EQ(ValidToText(each.Printed), each.English) << each.Printed;
        Loc::SetGerman(true);
        EXPECT_EQ(ValidToText(each.Printed), each.German) << each.Printed;
    }
}

TEST(ServerAddress, AdmitsPlainHttpOnlyToTheLoopbackHost)
{
    // The scheme is compared without regard to case, and an IPv6 host may stand in brackets with a
    // port behind it. With https the host need not be the local one.
    for (const auto* url : {"http://localhost:1", "HTTP://127.0.0.1/x", "http://[::1]:5/", "https://sign.example",
                            "https://[::1]:443/path"})
        EXPECT_TRUE(IsValidServerUrl(url)) << url;
    // A host read before the "@" of user information would let the token leave the machine in clear.
    for (const auto* url :
         {"http://localhost:1@evil.example", "http://localhost@evil.example/", "http://user:pw@localhost",
          "http://evil.example", "https://[::1", "https://:443", "ftp://localhost", ""})
        EXPECT_FALSE(IsValidServerUrl(url)) << url;
    for (const auto* url : {"https://s/api", "https://s/api/", "https://s/base/api/v1"})
        EXPECT_TRUE(HasApiPath(url)) << url;
    // Only a whole path segment counts, so neither "apis" nor a host called "api" is taken for the
    // API path.
    for (const auto* url : {"https://s/apis", "https://s", "https://api"})
        EXPECT_FALSE(HasApiPath(url)) << url;
    EXPECT_EQ(StripTrailingSlashes("  https://s/// "), "https://s");
}

TEST(ServerAddress, FindsTheLibrarysLastDiagnosticLine)
{
    // The name is matched without regard to case, and the blanks around the line are removed. Of
    // the two matching lines the later one wins, and the unrelated line after it is passed over.
    EXPECT_EQ(LastBrassquillLine("a\n  brassquill: first\nBrassquill: last one \nother\n"), "Brassquill: last one");
    EXPECT_EQ(LastBrassquillLine("nothing\n"), "");
}

} // namespace
} // namespace Kelm::Inkseal

// A caught error's message in the windows' language beside the English that logs and agents keep.
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/runtime/ScopeGuard.h"

#include <gtest/gtest.h>

#include <functional>

namespace Kelm {
namespace {

// Runs every case with English windows and then with German ones: the shown half may change
// between the passes, the English half must not.
TEST(ErrorText, AGermanWindowShowsTheGermanFormOfAnErrorAndTheEnglishStays)
{
    const struct
    {
        // A function and not an exception object, because the cases throw different types; the
        // catch below takes them all as std::exception.
        std::function<void()> Throw;
        std::string English, German;
    } cases[] = {
        {[] { throw Exception("Disk full", "Datenträger voll"); }, "Disk full", "Datenträger voll"},
        {[] { throw EOSError(OsText(OsWordings::RegistryDamaged, {"/a/registry.json"}), ErrorInvalidData); },
         "The registry file \"/a/registry.json\" is damaged",
         "Die Registrierungsdatei \"/a/registry.json\" ist beschädigt"},
        // Without a German form of its own, a message of the platform is read back.
        {[] { throw Exception("Sign token: Could not store the credential Kelm/A: the keyring is locked"); },
         "Sign token: Could not store the credential Kelm/A: the keyring is locked",
         "Sign token: Die Anmeldeinformation Kelm/A lässt sich nicht speichern: der Schlüsselbund ist gesperrt"},
        {[] { throw std::runtime_error("Not from the platform"); }, "Not from the platform", "Not from the platform"},
    };
    // The language outlives a test, so it is set back however this one ends.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    for (const bool german : {false, true}) {
        Loc::SetGerman(german);
        for (const auto& [raise, inEnglish, inGerman] : cases) {
            try {
                raise();
            } catch (const std::exception& error) {
                // The shown text comes first in the pair, the English second.
                EXPECT_EQ(Loc::ErrorText(error), (Loc::TBilingual{german ? inGerman : inEnglish, inEnglish}));
                // This call gets the bare message without the exception object, and its English
                // must still be the same.
                EXPECT_EQ(Loc::ErrorText(error.what()).English, inEnglish);
            }
        }
    }
}

TEST(ErrorText, AnErrorThatTheSuiteThrowsCarriesTheShownTextOnlyInAGermanIde)
{
    // The pair never changes; the result depends on the language at the moment of the call, so the
    // first check needs English windows at the start.
    const Loc::TBilingual text{"Die Datei existiert bereits.", "The file exists already."};
    const TScopeGuard english([] { Loc::SetGerman(false); });
    EXPECT_EQ(Loc::GermanOf(text), "");
    Loc::SetGerman(true);
    EXPECT_EQ(Loc::GermanOf(text), "Die Datei existiert bereits.");
}

} // namespace
} // namespace Kelm

// The machine's signing settings as most tests want them: the test PKI's signer PFX with its password, and a
// timestamp service.
#pragma once

#include "signing/core/Kelm.Inkseal.Settings.h"
#include "tests/support/SigningFixtures.h"

namespace Kelm::Testing {

inline Inkseal::TInksealSettings PfxSigningSettings(const TTestPki& APki, std::string ATimestampUrl)
{
    auto settings = Inkseal::TInksealSettings::Defaults();
    settings.Provider = Inkseal::ispCertificateFile;
    settings.TokenCertFile = APki.SignerPfx();
    settings.CertFilePassword = std::string(TTestPki::PfxPassword);
    settings.TimestampUrl = std::move(ATimestampUrl);
    return settings;
}

} // namespace Kelm::Testing

/*
 * Decides once whether the user interface is German and hands the answer to Loc. The IDE's
 * preferred languages come first; the LANGUAGE variable counts only when they give nothing.
 */
#include "common/ide/Kelm.OTAHelper.UILanguage.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/Environment.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Text.h"

namespace Kelm {
namespace {

/// The variable by which users override the language of a program: "de_DE:en".
std::string LocaleOverride()
{
    // Brings the variable into the form that NormalizeLanguage cuts: "de_DE:en" becomes
    // "de-DE,en".
    return ReplaceAll(ReplaceAll(GetEnvironmentVariable("LANGUAGE"), ":", ","), "_", "-");
}

std::string DetectLanguage()
{
    const auto services = IdeService<IOTAServices>();
    const auto language = NormalizeLanguage(services ? services->GetIDEPreferredUILanguages() : "");
    return language.empty() ? NormalizeLanguage(LocaleOverride()) : language;
}

} // namespace

std::string NormalizeLanguage(std::string_view ALanguages)
{
    // Without a comma or hyphen, find gives npos and substr keeps everything: "DE" becomes "de",
    // and an empty list stays empty.
    const auto first = TrimView(ALanguages.substr(0, ALanguages.find(',')));
    return LowerCase(first.substr(0, first.find('-')));
}

bool IsGermanUI()
{
    static const bool isGerman = [] {
        std::string language;
        // After a failure the language stays empty, which counts as not German for the rest of the
        // module's life.
        CatchFailure([&] { language = DetectLanguage(); });
        return language == "de";
    }();
    return isGerman;
}

bool ApplyUILanguage()
{
    Loc::SetGerman(IsGermanUI());
    return IsGermanUI();
}

} // namespace Kelm

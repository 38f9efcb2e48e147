// The exports that move settings packages out of and into the data folder.
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/exports/ExportFrame.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/settings/SettingsBundle.h"

using namespace Kelm;
using namespace Kelm::Sbom;

namespace {

// Gives each expected kind of failure its own result code and wording. Other exceptions pass
// through to Guarded in the caller and become erEngineError.
std::int32_t Import(const std::string& ASource, const TSettingsParts& AParts, TSettingsImportMode AMode, bool ABackup)
{
    // Resets the configuration on every way out, failures included, because an import that breaks
    // off while writing may already have replaced some settings. It is declared before the try
    // block, so it runs after a handler has logged its reason.
    const TScopeGuard reload(ResetConfig);
    try {
        TSettingsBundle(GetDataDir()).ImportFrom(ASource, AParts, AMode, ABackup);
        return erDone;
    } catch (const ESettingsBundleInvalid& error) {
        return Refuse(erSettingsInvalid, Format(LogLines::SettingsNotImportedUnchanged.English, error.what()));
    } catch (const EArgumentException& error) {
        return Refuse(erInvalidArguments, Format(LogLines::SettingsNotImportedUnchanged.English, error.what()));
    } catch (const ESettingsBundleWrite& error) {
        return Refuse(erSettingsFailed, Format(LogLines::SettingsImportFAILEDPartsMay.English, error.Message()));
    }
}

} // namespace

std::int32_t SBOM_ExportSettings(const char16_t* ATarget, const char16_t* AParts) noexcept
{
    return Guarded(LogLines::SettingsExportError, [&]() -> std::int32_t {
        const auto target = ToUtf8(ATarget);
        // Trimming serves only this test for blank text. The target goes on to ExportTo as it was
        // given, with any spaces around it.
        if (TrimView(target).empty())
            return Refuse(erInvalidArguments, LogLines::SettingsNOTExportedNoTarget.English);
        const auto parts = ParseSettingsParts(ToUtf8(AParts));
        if (!parts)
            return Refuse(erInvalidArguments, Format(LogLines::SettingsNotExported.English, parts.Error));
        // Only a failed write is handled here, with its own code. Anything else thrown reaches
        // Guarded.
        try {
            TSettingsBundle(GetDataDir()).ExportTo(target, parts.Value);
            return erDone;
        } catch (const ESettingsBundleWrite& error) {
            return Refuse(erSettingsFailed, Format(LogLines::SettingsNotExported.English, error.Message()));
        }
    });
}

std::int32_t SBOM_ImportSettings(const char16_t* ASource, const char16_t* AParts, const char16_t* AMode,
                                 std::int32_t ABackup) noexcept
{
    return Guarded(LogLines::SettingsImportError, [&] {
        const auto source = ToUtf8(ASource);
        if (TrimView(source).empty())
            return Refuse(erInvalidArguments, LogLines::SettingsNOTImportedNoPackage.English);
        // Here no text means the parts that the package holds, not all of them.
        const auto partNames = Trim(ToUtf8(AParts));
        // A default TParsed stands for "no choice made" and has to count as a success in the check
        // below, or an import without part names would be refused.
        const auto parts = partNames.empty() ? TParsed<TSettingsParts>() : ParseSettingsParts(partNames);
        const auto mode = ParseImportMode(ToUtf8(AMode));
        // Both texts are parsed before either is judged, but one reason is logged. If the parts
        // and the mode are both wrong, the parts' error is the one reported.
        if (!parts || !mode)
            return Refuse(erInvalidArguments,
                          Format(LogLines::SettingsNOTImported.English, (parts ? mode.Error : parts.Error)));
        // Any ABackup other than 0 asks for a backup, negative numbers included.
        return Import(source, parts.Value, mode.Value, ABackup != 0);
    });
}

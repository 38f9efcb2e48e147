/*
 * Gives plug-ins one interface to the host's menu, registry and log. It keeps no state of its own:
 * each call goes straight to the registry, the logger or the menu callback, which must outlive its
 * use. The single-language log calls mark their text as untranslated, while LogBoth supplies both
 * forms.
 */
#include "host/services/Kelm.Main.MainFunctions.h"

#include "host/services/Kelm.Main.Logging.h"
#include "host/services/Kelm.Main.PluginInterfaceRegistry.h"

namespace Kelm {

TKelmMainFunctions::TKelmMainFunctions(TPluginInterfaceRegistry& ARegistry, TKelmLogger& ALogger,
                                       TAddMenuItem AAddMenuItem)
    : FRegistry(ARegistry), FLogger(ALogger), FAddMenuItem(std::move(AAddMenuItem))
{}

TMenuItem* TKelmMainFunctions::AddMenuItem(std::string_view ACaption)
{
    // Null without a callback, and also when the callback has no menu left, so a caller must check
    // before using the item.
    return FAddMenuItem ? FAddMenuItem(ACaption) : nullptr;
}

void TKelmMainFunctions::RegisterInterface(const TRef<IInterface>& AIntf)
{
    FRegistry.Add(AIntf);
}

void TKelmMainFunctions::UnregisterInterface(const TRef<IInterface>& AIntf)
{
    FRegistry.Remove(AIntf);
}

// A plug-in that logs through these has given its line in one language only.
void TKelmMainFunctions::LogDebug(std::string_view ASource, std::string_view AMessage)
{
    FLogger.Post(ASource, Loc::Untranslated(AMessage), TKelmLogLevel::llDebug);
}

void TKelmMainFunctions::LogInfo(std::string_view ASource, std::string_view AMessage)
{
    FLogger.Post(ASource, Loc::Untranslated(AMessage), TKelmLogLevel::llInfo);
}

void TKelmMainFunctions::LogWarning(std::string_view ASource, std::string_view AMessage)
{
    FLogger.Post(ASource, Loc::Untranslated(AMessage), TKelmLogLevel::llWarning);
}

void TKelmMainFunctions::LogError(std::string_view ASource, std::string_view AMessage)
{
    FLogger.Post(ASource, Loc::Untranslated(AMessage), TKelmLogLevel::llError);
}

void TKelmMainFunctions::LogBoth(TKelmLogLevel ALevel, std::string_view ASource, std::string_view AShown,
                                 std::string_view AEnglish)
{
    // The shown text comes first, then the English one. Both have the same type, so a swap would
    // compile unnoticed.
    FLogger.Post(ASource, {std::string(AShown), std::string(AEnglish)}, ALevel);
}

std::string TKelmMainFunctions::EnglishLine(std::string_view ALine)
{
    return FLogger.EnglishLine(ALine);
}

void TKelmMainFunctions::LogOutput(std::string_view ASource, std::string_view AOutput, std::size_t ANumber,
                                   std::string_view ALine)
{
    // Source and output name together identify an output. Its numbers must rise from call to call,
    // because the logger reports discarded lines as a range from first to last.
    FLogger.PostOutput(ASource, {std::string(AOutput), ANumber}, ALine);
}

} // namespace Kelm

// The plug-ins' door to the host's menu, registry and log.
#pragma once

#include "host/contract/Kelm.Plugin.Contracts.h"

#include <functional>

namespace Kelm {

// Forward declarations are enough here, since the class keeps both by reference; code that calls
// into them needs their headers.
class TKelmLogger;
class TPluginInterfaceRegistry;

class TKelmMainFunctions : public TInterfacedObject<IKelmMainFunctions, IKelmBilingualLog, IKelmOutputLog>
{
public:
    using TAddMenuItem = std::function<TMenuItem*(std::string_view ACaption)>;

    /// AAddMenuItem is empty for a host without a menu.
    TKelmMainFunctions(TPluginInterfaceRegistry& ARegistry, TKelmLogger& ALogger, TAddMenuItem AAddMenuItem);

    TMenuItem* AddMenuItem(std::string_view ACaption) override;
    void RegisterInterface(const TRef<IInterface>& AIntf) override;
    void UnregisterInterface(const TRef<IInterface>& AIntf) override;
    void LogDebug(std::string_view ASource, std::string_view AMessage) override;
    void LogInfo(std::string_view ASource, std::string_view AMessage) override;
    void LogWarning(std::string_view ASource, std::string_view AMessage) override;
    void LogError(std::string_view ASource, std::string_view AMessage) override;
    void LogBoth(TKelmLogLevel ALevel, std::string_view ASource, std::string_view AShown,
                 std::string_view AEnglish) override;
    std::string EnglishLine(std::string_view ALine) override;
    void LogOutput(std::string_view ASource, std::string_view AOutput, std::size_t ANumber,
                   std::string_view ALine) override;

private:
    // The registry and the logger are borrowed, not owned. Both must outlive this object, which
    // lives as long as the last reference that someone holds to it.
    TPluginInterfaceRegistry& FRegistry;
    TKelmLogger& FLogger;
    // May be empty, and calling an empty std::function throws std::bad_function_call, so it has to
    // be tested before a call. Being const, it keeps the value given at construction.
    const TAddMenuItem FAddMenuItem;
};

} // namespace Kelm

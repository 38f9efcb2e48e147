// What the host and its plug-ins agree on. There is no version number: a GUID and the order of its operations are the
// whole agreement, so neither may change once published.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/runtime/Method.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

class TMenuItem;

/// Finds the first registered object that answers a GUID: the IDE's services, then the host's, then the plug-ins'.
/// Any thread.
using TGetInterface = TMethod<TRef<IInterface>(const TGuid&)>;

/// The two exports that make a module a plug-in.
using TInitPlugin = void(const TGetInterface&);
using TShutdown = void();

struct IKelmMainFunctions : virtual IInterface
{
    static constexpr TGuid Iid{"{0A5B3C7D-8E1F-4926-A4B0-6D3E9C2F7A15}"};

    /// A new entry of the "Kelm" menu, above "About Kelm...". The menu owns it; the plug-in may free it
    /// earlier. Main thread only; everything below may be called from any thread.
    virtual TMenuItem* AddMenuItem(std::string_view ACaption) = 0;

    /// Offers a service to the other plug-ins. It must be unregistered before its module is unloaded.
    virtual void RegisterInterface(const TRef<IInterface>& AIntf) = 0;
    virtual void UnregisterInterface(const TRef<IInterface>& AIntf) = 0;

    virtual void LogDebug(std::string_view ASource, std::string_view AMessage) = 0;
    virtual void LogInfo(std::string_view ASource, std::string_view AMessage) = 0;
    virtual void LogWarning(std::string_view ASource, std::string_view AMessage) = 0;
    virtual void LogError(std::string_view ASource, std::string_view AMessage) = 0;
};

enum class TKelmLogLevel { llDebug, llInfo, llWarning, llError };

/// The log in two languages: the Kelm tab shows a line in the windows' language, and agents read it in English.
/// Any thread.
struct IKelmBilingualLog : virtual IInterface
{
    static constexpr TGuid Iid{"{3F7C2A91-6D4E-4B58-9E1A-C2B85D7F0364}"};

    virtual void LogBoth(TKelmLogLevel ALevel, std::string_view ASource, std::string_view AShown,
                         std::string_view AEnglish) = 0;
    /// A line of the Kelm tab as an agent reads it: its English form, or the line itself when it has no other.
    virtual std::string EnglishLine(std::string_view ALine) = 0;
};

/// The lines of a program's output that a plug-in passes on to the log, at level info. When the log cannot deliver
/// them in time, or the Kelm tab keeps only its newest lines, these are the lines that go, never those that the suite
/// writes itself, and a note says which lines of which output went. Any thread.
struct IKelmOutputLog : virtual IInterface
{
    static constexpr TGuid Iid{"{9B41E6D3-2C7A-4F05-8D1E-5A36C0B7E482}"};

    /// AOutput names the output as the note does ("tms build"); ANumber is the line's place in it, from 1.
    virtual void LogOutput(std::string_view ASource, std::string_view AOutput, std::size_t ANumber,
                           std::string_view ALine) = 0;
};

struct TKelmModuleInfo
{
    std::string Name;
    std::string Version;
    std::string Company;
    std::string Copyright;
    std::string Description;
    std::string Comments;
    std::string FilePath;
};

struct TKelmPluginServiceInfo
{
    TKelmModuleInfo Host;
    std::vector<TKelmModuleInfo> Plugins; ///< In load order.
};

/// Any thread.
struct IKelmPluginService : virtual IInterface
{
    static constexpr TGuid Iid{"{485E34F0-B260-49A3-AADB-4D901D876019}"};

    virtual TKelmPluginServiceInfo GetPluginInfos() = 0;
};

/// Tells work that an agent started from work that a person started. Any thread.
struct IKelmAutomation : virtual IInterface
{
    static constexpr TGuid Iid{"{5DB4316B-2B93-4B54-A046-5621C8147823}"};

    /// Automation is active for as long as one of these holds is alive.
    [[nodiscard]] virtual TRef<IInterface> BeginAutomation() = 0;
    virtual bool IsAutomationActive() = 0;
};

} // namespace Kelm

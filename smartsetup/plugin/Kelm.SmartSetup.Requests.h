// What the products window asks of the plug-in: the answers to its JSON requests (servers, credentials, SBOM list),
// for which tms runs on the main thread, and the details of a product for its menu and hint. Main thread only.
#pragma once

#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"
#include "smartsetup/engine/Kelm.SmartSetup.ProductMeta.h"
#include "smartsetup/engine/Kelm.SmartSetup.Refresh.h"

#include <functional>
#include <set>

namespace Kelm::SmartSetup {

class TProductRequests
{
public:
    /// AResolveFolder gives the TMS SmartSetup folder, detecting it on first need.
    TProductRequests(TRef<ISmartSetupRefresher> ARefresher, TRef<ISmartSetupActions> AActions,
                     std::function<std::string()> AResolveFolder);

    std::string HandleRequest(const std::string& ARequest);
    std::string ProductMetaJson(const std::string& AProductId);

    /// Runs tms with the request time-out; the output, with the secret masked, is the message.
    static bool RunTmsRequest(std::string_view AFolder, const TTmsArgs& AArgs, bool ALogOutput,
                              std::string_view ASecret, std::string& AMessage);
    static std::string DetailsMarkdown(const TProductInfo& AProduct, const IProductMeta* AMeta,
                                       std::string_view AFolder);

private:
    void LogRefusalOnce(const std::string& AProductId, std::string_view ATarget, const Loc::TBilingual& AReason);

    const TRef<ISmartSetupRefresher> FRefresher;
    const TRef<ISmartSetupActions> FActions;
    const std::function<std::string()> FResolveFolder;
    /// "id|target", ignoring case: each refusal is logged once while the plug-in lives.
    std::set<std::string> FRefusalsLogged;
};

/// The text shown and logged when no folder is configured and none can be detected.
Loc::TBilingual NoFolderMessage();

} // namespace Kelm::SmartSetup

/*
 * Passes the calls of other plug-ins on to the signing run and to the project settings. Reasons
 * leave here in English only, and the operations behind it turn standard exceptions into outcomes
 * or error texts.
 */
#include "signing/run/Kelm.Inkseal.Service.h"

#include "signing/run/Kelm.Inkseal.ProjectConfig.h"
#include "signing/run/Kelm.Inkseal.Signer.h"

namespace Kelm::Inkseal {
namespace {

// Holds no data of its own; each call works on the settings as they are at that moment.
class TInksealService : public TInterfacedObject<IInksealProjectConfig, IInksealUnattended, IInksealService>
{
public:
    bool IsConfigured(std::string& AReason) override
    {
        Loc::TBilingual reason;
        const bool configured = InksealIsConfigured(reason);
        AReason = reason.English; // Other plug-ins answer agents with it.
        return configured;
    }

    // This route hands back no reason; it is found in the log and in the published outcome.
    TInksealOutcome SignFile(const std::string& AFileName, const std::string& ADescription,
                             const std::string& AUrl) override
    {
        return InksealSignFile(AFileName, ADescription, AUrl);
    }

    TInksealOutcome SignFileUnattended(const std::string& AFileName, const std::string& ADescription,
                                       const std::string& AUrl, std::string& AReason) override
    {
        AReason.clear();
        return InksealSignFileUnattended(AFileName, ADescription, AUrl, AReason);
    }

    // The namespace is needed: a plain GetConfig would find this method first and call itself
    // without end. The same holds for SetConfig below.
    std::string GetConfig(const std::string& AProject) override { return Inkseal::GetConfig(AProject); }

    std::string SetConfig(const std::string& AProject, const std::string& AChanges) override
    {
        return Inkseal::SetConfig(AProject, AChanges);
    }
};

} // namespace

TRef<IInksealService> NewInksealService()
{
    return MakeRef<TInksealService>();
}

} // namespace Kelm::Inkseal

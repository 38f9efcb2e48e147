// The options pages "SBOM.Project Defaults.Supplier" and "...Manufacturer": the organisation a new project takes over,
// edited in the shared organisation frame. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "platform/ui/Labels.h"
#include "sbom/engine/environment/SbomConfig.h"

namespace Kelm::Sbom {

class TfrmSBOMEntityFrame;

class TfrmSbomDefaultsEntityFrame : public TBaseFrame, public IKelmOptionsFrame
{
public:
    void LoadSettings() override;
    void SaveSettings() override;
    bool ValidateContents(std::string& AError) override;

    TLabel& lblIntro = Make<TLabel>("lblIntro");
    TfrmSBOMEntityFrame& FEntityFrame;

protected:
    /// AEntity is the organisation of the project defaults that the page edits.
    TfrmSbomDefaultsEntityFrame(TComponent* AOwner, TSBOMSupplier TSBOMProjectDefaults::*AEntity);
    /// Each descendant calls it at the end of its constructor, when its class name is known.
    void Localize(const std::string& AIntro);

private:
    TSBOMSupplier TSBOMProjectDefaults::*FEntity;
};

class TfrmSbomSupplierDefaultsFrame : public TfrmSbomDefaultsEntityFrame
{
public:
    explicit TfrmSbomSupplierDefaultsFrame(TComponent* AOwner);
};

class TfrmSbomManufacturerDefaultsFrame : public TfrmSbomDefaultsEntityFrame
{
public:
    explicit TfrmSbomManufacturerDefaultsFrame(TComponent* AOwner);
};

} // namespace Kelm::Sbom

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
    explicit TfrmSbomDefaultsEntityFrame(TComponent* AOwner);

    void LoadSettings() override;
    void SaveSettings() override;
    bool ValidateContents(std::string& AError) override;

    virtual std::string IntroText() const = 0;
    virtual TSBOMSupplier EntityOf(const TSBOMProjectDefaults& ADefaults) const = 0;
    virtual void StoreEntity(TSBOMProjectDefaults& ADefaults, const TSBOMSupplier& AEntity) const = 0;

    TLabel& lblIntro = Make<TLabel>("lblIntro");
    TfrmSBOMEntityFrame& FEntityFrame;

protected:
    /// Each descendant calls it at the end of its constructor, when its class name and intro are known.
    void Localize();
};

class TfrmSbomSupplierDefaultsFrame : public TfrmSbomDefaultsEntityFrame
{
public:
    explicit TfrmSbomSupplierDefaultsFrame(TComponent* AOwner);
    std::string IntroText() const override;
    TSBOMSupplier EntityOf(const TSBOMProjectDefaults& ADefaults) const override { return ADefaults.Supplier; }
    void StoreEntity(TSBOMProjectDefaults& ADefaults, const TSBOMSupplier& AEntity) const override
    {
        ADefaults.Supplier = AEntity;
    }
};

class TfrmSbomManufacturerDefaultsFrame : public TfrmSbomDefaultsEntityFrame
{
public:
    explicit TfrmSbomManufacturerDefaultsFrame(TComponent* AOwner);
    std::string IntroText() const override;
    TSBOMSupplier EntityOf(const TSBOMProjectDefaults& ADefaults) const override { return ADefaults.Manufacturer; }
    void StoreEntity(TSBOMProjectDefaults& ADefaults, const TSBOMSupplier& AEntity) const override
    {
        ADefaults.Manufacturer = AEntity;
    }
};

} // namespace Kelm::Sbom

// Edits the static metadata of a product: description, namespace, publisher, licence and ecosystem. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"

#include <functional>

namespace Kelm::Sbom {

struct TSBOMStaticMetadata
{
    std::string Description;
    std::string Namespace;
    std::string Publisher;
    std::string License;
    std::string Ecosystem;

    bool operator==(const TSBOMStaticMetadata&) const = default;
};

class TfrmSBOMMetadataFrame : public TBaseFrame
{
public:
    explicit TfrmSBOMMetadataFrame(TComponent* AOwner);

    /// The licences and ecosystems of the SBOM settings; the owner calls it once.
    void InitCombos();
    /// Each value trimmed.
    TSBOMStaticMetadata GetMetadata() const;
    void SetMetadata(const TSBOMStaticMetadata& AData);

    std::function<void()> OnChanged;

    TMemo& memDescription = Labeled<TMemo>(*this, {"lblDescription", "Description:"}, "memDescription");
    TEdit& edtNamespace = Labeled<TEdit>(*this, {"lblNamespace", "Namespace:"}, "edtNamespace");
    TEdit& edtPublisher = Labeled<TEdit>(*this, {"lblPublisher", "Publisher:"}, "edtPublisher");
    TComboBox& cmbLicense = Labeled<TComboBox>(*this, {"lblLicense", "License:"}, "cmbLicense");
    TComboBox& cmbEcosystem = Labeled<TComboBox>(*this, {"lblEcosystem", "Ecosystem:"}, "cmbEcosystem");

private:
    void ControlChanged() const;
};

} // namespace Kelm::Sbom

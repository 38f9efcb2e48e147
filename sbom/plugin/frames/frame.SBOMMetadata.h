// Edits the static metadata of a product: description, namespace, publisher, licence and ecosystem. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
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

    TLabel& lblDescription = Make<TLabel>("lblDescription", "Description:");
    TMemo& memDescription = Make<TMemo>("memDescription");
    TLabel& lblNamespace = Make<TLabel>("lblNamespace", "Namespace:");
    TEdit& edtNamespace = Make<TEdit>("edtNamespace");
    TLabel& lblPublisher = Make<TLabel>("lblPublisher", "Publisher:");
    TEdit& edtPublisher = Make<TEdit>("edtPublisher");
    TLabel& lblLicense = Make<TLabel>("lblLicense", "License:");
    TComboBox& cmbLicense = Make<TComboBox>("cmbLicense");
    TLabel& lblEcosystem = Make<TLabel>("lblEcosystem", "Ecosystem:");
    TComboBox& cmbEcosystem = Make<TComboBox>("cmbEcosystem");

private:
    void ControlChanged() const;
};

} // namespace Kelm::Sbom

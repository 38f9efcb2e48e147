// Edits an organisation, a supplier or a manufacturer: its name, web addresses and contacts. The owner decides where
// the record comes from and goes; it hears of every change through OnChanged, also of those that SetEntity makes.
// Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/StringGrid.h"
#include "sbom/engine/document/Tools.global.Records.h"

#include <functional>

namespace Kelm::Sbom {

class TfrmSBOMEntityFrame : public TBaseFrame
{
public:
    explicit TfrmSBOMEntityFrame(TComponent* AOwner);

    /// Trimmed; blank URLs and contacts of two blank cells are left out.
    TSBOMSupplier GetEntity() const;
    /// As stored, with one empty row in a grid that gets nothing.
    void SetEntity(const TSBOMSupplier& AEntity);

    std::function<void()> OnChanged;

    TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name:"}, "edtName");
    TStringGrid& grdURLs = Labeled<TStringGrid>(*this, {"lblURLs", "URLs:"}, "grdURLs");
    TButton& btnAddUrl = Make<TButton>("btnAddUrl", "+");
    TButton& btnDelUrl = Make<TButton>("btnDelUrl", "-");
    TStringGrid& grdContacts = Labeled<TStringGrid>(*this, {"lblContacts", "Contacts:"}, "grdContacts");
    TButton& btnAddContact = Make<TButton>("btnAddContact", "+");
    TButton& btnDelContact = Make<TButton>("btnDelContact", "-");

private:
    void Changed() const;
};

} // namespace Kelm::Sbom

// Edits a list of external references, type and URL, with a drop-down of the configured types on the type cell. The
// security-contact types are left out of the drop-down: their own fields edit them. A type of CycloneDX shows by its
// caption in the windows' language, and a caption typed or chosen is stored as the type; any other type shows and
// stays as written. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Labels.h"
#include "platform/ui/StringGrid.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"

#include <functional>

namespace Kelm::Sbom {

class TfrmSBOMExternalRefsFrame : public TBaseFrame
{
public:
    explicit TfrmSBOMExternalRefsFrame(TComponent* AOwner);

    /// Rows with a URL; a blank type becomes "other".
    std::vector<TSBOMExternalRef> GetRefs() const;
    void SetRefs(const std::vector<TSBOMExternalRef>& ARefs);

    /// Never while the frame fills its own controls.
    std::function<void()> OnChanged;

    TLabel& lblHint = Make<TLabel>("lblHint", "Type (vcs, website, issue-tracker ...) and URL:");
    TStringGrid& grdRefs = Make<TStringGrid>("grdRefs");
    TButton& btnAddRef = Make<TButton>("btnAddRef", "+");
    TButton& btnDelRef = Make<TButton>("btnDelRef", "-");
    TComboBox& cmbRefType = Make<TComboBox>("cmbRefType");

private:
    void FillTypes();
    void SelectCell(int ACol, int ARow);
    void TypeChanged();
    void Changed() const;
    void FitTypeColumn();

    bool FLoading = false;
    TWordCaptions FTypes{ExternalReferenceTypeWords()};
};

} // namespace Kelm::Sbom

// "External Module": creates or edits one module of the data folder's ExternalModules folder, its SBOM and the side
// file that names its libraries. Both files are written on OK and keep their names when the module is renamed; only
// the component, its purl and the references to it change. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/ListBox.h"

namespace Kelm::Sbom {

class TfrmExternalModuleEdit : public TBaseDialog
{
public:
    /// True when the user confirmed with OK and both files were written.
    static bool Edit(const std::string& ACdxFile, const std::string& AMetaFile);
    /// Asks for the package name; the SBOM path of the module saved, or nothing.
    static std::optional<std::string> NewModule();

    TfrmExternalModuleEdit(std::string ACdxFile, std::string AMetaFile);

    TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name:"}, "edtName");
    TEdit& edtVersion = Labeled<TEdit>(*this, {"lblVersion", "Version:"}, "edtVersion");
    TComboBox& cmbType = Labeled<TComboBox>(*this, {"lblType", "Type:"}, "cmbType");
    TEdit& edtPublisher = Labeled<TEdit>(*this, {"lblPublisher", "Publisher:"}, "edtPublisher");
    TEdit& edtCopyright = Labeled<TEdit>(*this, {"lblCopyright", "Copyright:"}, "edtCopyright");
    TComboBox& cmbLicense = Labeled<TComboBox>(*this, {"lblLicense", "License:"}, "cmbLicense");
    TMemo& memDescription = Labeled<TMemo>(*this, {"lblDescription", "Description:"}, "memDescription");
    TListBox& lstFiles = Labeled<TListBox>(*this, {"lblFiles", "Files:"}, "lstFiles");
    TButton& btnAddFile = Make<TButton>("btnAddFile", "Add...");
    TButton& btnRemoveFile = Make<TButton>("btnRemoveFile", "Remove");
    TCheckBox& chkIsExternal =
        Make<TCheckBox>("chkIsExternal", "Provided by the environment, not shipped with the product (isExternal)");
    TButton& btnImport = Make<TButton>("btnImport", "Import SBOM...");

private:
    void SetHints();
    void FillLicenseList();
    /// Raises when the SBOM cannot be read or holds no object.
    void LoadModule(const std::string& AFile);
    void FillFromDocument(const TJson& ADocument);

    void btnAddFileClick();
    void btnRemoveFileClick();
    void btnImportClick();
    /// Writes both files once the name is set and no other module uses it.
    bool Accept() override;
    bool SaveModule();
    void WriteDocument();
    void PatchDocument(TJson& ADocument) const;
    void ApplyFieldsToComponent(TJson& AComponent) const;
    std::string BuildPurl() const;

    std::string FCdxFile;
    std::string FMetaFile;
    bool FOpenAfterSave = false;
    std::string FImportedRaw;
};

} // namespace Kelm::Sbom

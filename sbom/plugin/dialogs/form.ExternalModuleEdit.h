// "External Module": creates or edits one module of the data folder's ExternalModules folder, its SBOM and the side
// file that names its libraries. Both files are written on OK and keep their names when the module is renamed; only
// the component, its purl and the references to it change. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"

namespace Kelm::Sbom {

class TfrmExternalModuleEdit : public TBaseForm
{
public:
    /// True when the user confirmed with OK and both files were written.
    static bool Edit(const std::string& ACdxFile, const std::string& AMetaFile);
    /// Asks for the package name; the SBOM path of the module saved, or nothing.
    static std::optional<std::string> NewModule();

    TfrmExternalModuleEdit(std::string ACdxFile, std::string AMetaFile);

    TLabel& lblName = Make<TLabel>("lblName", "Name:");
    TEdit& edtName = Make<TEdit>("edtName");
    TLabel& lblVersion = Make<TLabel>("lblVersion", "Version:");
    TEdit& edtVersion = Make<TEdit>("edtVersion");
    TLabel& lblType = Make<TLabel>("lblType", "Type:");
    TComboBox& cmbType = Make<TComboBox>("cmbType");
    TLabel& lblPublisher = Make<TLabel>("lblPublisher", "Publisher:");
    TEdit& edtPublisher = Make<TEdit>("edtPublisher");
    TLabel& lblCopyright = Make<TLabel>("lblCopyright", "Copyright:");
    TEdit& edtCopyright = Make<TEdit>("edtCopyright");
    TLabel& lblLicense = Make<TLabel>("lblLicense", "License:");
    TComboBox& cmbLicense = Make<TComboBox>("cmbLicense");
    TLabel& lblDescription = Make<TLabel>("lblDescription", "Description:");
    TMemo& memDescription = Make<TMemo>("memDescription");
    TLabel& lblFiles = Make<TLabel>("lblFiles", "Files:");
    TListBox& lstFiles = Make<TListBox>("lstFiles");
    TButton& btnAddFile = Make<TButton>("btnAddFile", "Add...");
    TButton& btnRemoveFile = Make<TButton>("btnRemoveFile", "Remove");
    TCheckBox& chkIsExternal =
        Make<TCheckBox>("chkIsExternal", "Provided by the environment, not shipped with the product (isExternal)");
    TButton& btnImport = Make<TButton>("btnImport", "Import SBOM...");
    TButton& btnOK = Make<TButton>("btnOK", "OK");
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");

private:
    void SetHints();
    void FillLicenseList();
    /// Raises when the SBOM cannot be read or holds no object.
    void LoadModule(const std::string& AFile);
    void FillFromDocument(const TJson& ADocument);

    void btnAddFileClick();
    void btnRemoveFileClick();
    void btnImportClick();
    void FormCloseQuery(bool& ACanClose);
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

// Edits the options that matter most, one node of the configuration tree at a time. Main thread only.
#pragma once

#include "platform/ide/ProjectOptions.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"

#include <map>

namespace Kelm {
class TCustomEdit;
}

namespace Kelm::Workbench {

class TProject;

class TProjectOptionsDialog : public TForm
{
public:
    explicit TProjectOptionsDialog(TProject& AProject);

    /// Shows the dialog, and on OK writes what was changed.
    void Execute();

private:
    struct TField
    {
        std::string Property;
        /// Between the entries of a value that continues the inherited one; 0 for any other value.
        char Separator;
        TCustomEdit* Edit;
    };

    void ListNodes(TProject& AProject);
    void AddField(std::vector<TLayoutItem>& AGrid, const std::string& ACaption, const char* AProperty,
                  char ASeparator = 0);
    std::string StoredText(int ANode, const TField& AField) const;
    void ShowNode(int ANode);
    void KeepEntries();
    void WriteEntries() const;

    TComboBox& FNodeList = Make<TComboBox>("NodeList");
    std::vector<TRef<IOTABuildConfiguration>> FNodes;
    std::vector<TField> FFields;
    int FShownNode = 0;
    /// By node and field, the texts that differ from the project's.
    std::map<std::pair<int, const TField*>, std::string> FEntries;
};

} // namespace Kelm::Workbench

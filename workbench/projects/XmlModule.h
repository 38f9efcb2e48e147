// The base of projects and groups: a module whose own file is MSBuild XML. The tree is the model, so what we do not
// understand survives a save. Main thread only.
#pragma once

#include "platform/runtime/Xml.h"
#include "workbench/modules/IdeModule.h"

namespace Kelm {
class TCaseBlindCache;
}

namespace Kelm::Workbench {

class TXmlModule : public TIdeModule
{
public:
    /// The root element. Call `MarkModified` after changing the tree, and keep no element: a reload replaces them all.
    TXmlElement Xml() const { return FXml.Root(); }
    std::string Folder() const;
    /// The full path, as spelled on disk, of a file that the XML names.
    std::string Resolve(std::string_view AStoredPath) const;
    /// The same, for the many files of one pass over the XML.
    std::string Resolve(std::string_view AStoredPath, TCaseBlindCache& ACache) const;
    /// The elements of that name in all item groups.
    std::vector<TXmlElement> Items(std::string_view AName) const;
    /// The text of the first property of that name, whatever its condition.
    std::string FirstProperty(std::string_view AName) const;

    std::vector<const TDiskFile*> Files() const override;
    bool IsModified() const override { return FXmlModified || TIdeModule::IsModified(); }
    /// The project file and the program source apart.
    std::vector<std::string> UnsavedFiles() const override;
    void MarkModified() override;

    /// The tree has been replaced by the file's.
    TSignal<> OnReloaded;

protected:
    /// Reads the file, or starts a new tree when AIsNew. Throws with the file's name when it is missing or malformed.
    TXmlModule(TModuleList& AList, const std::string& APath, bool AIsNew);

    const TDiskFile& XmlFile() const { return FFile; }
    void WriteXml(const std::string& APath);

    void WriteFiles(bool AAlsoUnmodified) override;
    void ReadFiles() override;

private:
    void ReadXml();

    TDiskFile FFile;
    TXmlDocument FXml{"Project"};
    bool FXmlModified = false;
};

} // namespace Kelm::Workbench

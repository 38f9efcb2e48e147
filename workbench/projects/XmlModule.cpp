/*
 * Keeps an MSBuild XML tree in memory beside the disk file it belongs to, and answers questions
 * about paths, items and properties from that tree. The constructor and ReadFiles load it through
 * ReadXml; MarkModified flags a change to the tree, and WriteFiles passes a due write on to
 * WriteXml. The flag covers the tree alone: the rest of the module is left to TIdeModule, so the
 * overrides for reading, writing and listing unsaved files call the base as well.
 */
#include "workbench/projects/XmlModule.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

TXmlDocument ParseProjectFile(const std::string& APath, std::string_view ABytes)
{
    try {
        auto document = TXmlDocument::Parse(ABytes);
        // Thrown inside the try block on purpose: the handler below then puts the file's path in
        // front of this reason just as it does for a parser error.
        if (!SameText(document.Root().Name(), "Project"))
            throw TrError<EXmlError>("its root element is not <Project>", "das Wurzelelement ist nicht <Project>");
        return document;
    } catch (const EXmlError& error) {
        // An error without a German text lends its what() to the German message, which would
        // otherwise end after the colon.
        const auto germanReason = error.GermanMessage.empty() ? std::string(error.what()) : error.GermanMessage;
        throw EXmlError(Format("%s is not a valid project file: %s", APath, error.what()),
                        Format("%s ist keine gültige Projektdatei: %s", APath, germanReason));
    }
}

} // namespace

TXmlModule::TXmlModule(TModuleList& AList, const std::string& APath, bool AIsNew) : TIdeModule(AList), FFile(APath)
{
    if (!AIsNew) {
        ReadXml();
        return;
    }
    // A new tree exists in memory only. Nothing is written here, and FXmlModified stays false.
    Xml().SetAttribute("xmlns", "http://schemas.microsoft.com/developer/msbuild/2003");
    Xml().AddChild("PropertyGroup").AddChild("ProjectGuid").SetText(TGuid::New().ToString());
}

std::string TXmlModule::Folder() const
{
    return ExtractFileDir(FFile.Path());
}

std::string TXmlModule::Resolve(std::string_view AStoredPath) const
{
    return ExpandFileNameCase(AStoredPath, Folder());
}

std::string TXmlModule::Resolve(std::string_view AStoredPath, TCaseBlindCache& ACache) const
{
    return ACache.ExpandFileNameCase(AStoredPath, Folder());
}

std::vector<TXmlElement> TXmlModule::Items(std::string_view AName) const
{
    std::vector<TXmlElement> items;
    for (const auto& group : Xml().Children("ItemGroup"))
        std::ranges::copy(group.Children(AName), std::back_inserter(items));
    return items;
}

std::string TXmlModule::FirstProperty(std::string_view AName) const
{
    // The first group that has the property decides, even if its text is blank, so an empty result
    // does not tell a blank property from a missing one.
    for (const auto& group : Xml().Children("PropertyGroup"))
        if (const auto property = group.Child(AName))
            return Trim(property.Text());
    return {};
}

std::vector<const TDiskFile*> TXmlModule::Files() const
{
    if (Editor())
        return {&FFile, &Editor()->File()};
    return {&FFile};
}

std::vector<std::string> TXmlModule::UnsavedFiles() const
{
    auto files = TIdeModule::UnsavedFiles();
    if (FXmlModified)
        files.insert(files.begin(), FFile.Path());
    return files;
}

void TXmlModule::MarkModified()
{
    FXmlModified = true;
    Changed();
}

void TXmlModule::WriteXml(const std::string& APath)
{
    // The write goes through a local file object that replaces FFile only on success. If Write
    // throws, the module keeps its old path and its modified flag.
    TDiskFile file(APath);
    file.Write(FXml.ToBytes());
    FFile = std::move(file);
    FXmlModified = false;
    Changed();
}

void TXmlModule::WriteFiles(bool AAlsoUnmodified)
{
    TIdeModule::WriteFiles(AAlsoUnmodified);
    if (FFile.IsDueForWrite(FXmlModified, AAlsoUnmodified))
        WriteXml(FFile.Path());
}

void TXmlModule::ReadFiles()
{
    // A changed file is always reread. A modified tree is reread even if the disk file is the
    // same, which is how its edits are dropped.
    if (FFile.ChangedOnDisk() || (FXmlModified && FFile.IsKnown())) {
        ReadXml();
        OnReloaded.Emit();
        Changed();
    }
    TIdeModule::ReadFiles();
}

void TXmlModule::ReadXml()
{
    const auto bytes = FFile.Read();
    // If parsing throws, the assignment, Accept and the reset of the flag do not run, so the
    // previous tree stays in use.
    FXml = ParseProjectFile(FFile.Path(), bytes);
    FFile.Accept(bytes);
    FXmlModified = false;
}

} // namespace Kelm::Workbench

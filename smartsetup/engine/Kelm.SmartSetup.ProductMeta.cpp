/*
 * Loads a product's tmsbuild.yaml into plain fields once, in the constructor, and answers later
 * calls from those fields. The documentation address and the help file come from the product's own
 * text, so each is checked during loading and gets a refusal value beside its raw text. Missing or
 * oddly shaped parts of the YAML read as empty and do not raise errors. `OpenProductMeta` throws
 * when the file is missing or cannot be read, whereas the Try variants turn that into a result.
 */
#include "smartsetup/engine/Kelm.SmartSetup.ProductMeta.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/yaml/uKvYaml.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"

#include <algorithm>

namespace Kelm::SmartSetup {
namespace {

using namespace Yaml;

// A path that is absent, or whose value does not read as text, gives an empty string, so callers
// cannot tell it from a blank value.
std::string TextAt(const TkvYamlBase& ARoot, std::string_view APath)
{
    return Trim(ARoot.GetByPath(APath).TryGet<std::string>().value_or(""));
}

/// Characters that no Windows path may hold, which tms's files are written for.
bool HasInvalidPathCharacters(std::string_view APath)
{
    return std::any_of(APath.begin(), APath.end(), [](char c) {
        // Without the cast, the bytes of non-ASCII UTF-8 letters would be negative where char is
        // signed and would count as control characters. The colon in the list also refuses drive
        // paths such as "C:/x.chm".
        return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
    });
}

TMetaTargetRefusal CheckDocsUrl(std::string_view AUrl)
{
    if (AUrl.empty())
        return TMetaTargetRefusal::trNone;
    for (const std::string_view scheme : {"http://", "https://"})
        if (StartsWithText(AUrl, scheme) && AUrl.size() > scheme.size())
            return TMetaTargetRefusal::trNone;
    return TMetaTargetRefusal::trScheme;
}

/// Containment is decided on resolved paths compared exactly, so that neither a link nor another letter case leads
/// out of the product folder.
TMetaTargetRefusal CheckHelpFile(const std::string& AProductDir, const std::string& AHelpFile, std::string& AFull)
{
    AFull.clear();
    if (AHelpFile.empty())
        return TMetaTargetRefusal::trNone;
    // A relative product folder would make the result depend on the current directory, so it must
    // expand to an absolute path.
    if (HasInvalidPathCharacters(AHelpFile) || !IsAbsolutePath(ExpandFileName(AProductDir)))
        return TMetaTargetRefusal::trInvalidPath;
    const auto full = ExpandFileName(AHelpFile, ExpandFileName(AProductDir));
    // The second test refuses a value such as ".", which names the product folder itself and not a
    // file in it.
    if (!IsRealPathInside(full, AProductDir) || SameFile(full, AProductDir))
        return TMetaTargetRefusal::trOutsideProduct;
    // The extension is taken from the resolved path, so a link called help.pdf is judged by the
    // file it leads to. That same resolved path is what gets stored.
    const auto resolved = RealPath(full);
    for (const std::string_view extension : {".chm", ".pdf", ".htm", ".html"})
        if (SameText(ExtractFileExt(resolved), extension)) {
            AFull = resolved;
            return TMetaTargetRefusal::trNone;
        }
    return TMetaTargetRefusal::trExtension;
}

// The product folder is fixed at construction, and all YAML values are read there. Of the getters,
// only `HelpFilePath` goes back to the disk.
class TProductMeta : public TInterfacedObject<IProductMeta>
{
public:
    explicit TProductMeta(std::string_view AProductDir) : FProductDir(ExcludeTrailingPathDelimiter(AProductDir))
    {
        const auto path = CombinePath(FProductDir, "tmsbuild.yaml");
        if (!FileExists(path)) {
            const auto missing = Loc::FormatBoth("Meta.NotFound", "%s not found", path);
            throw EFileNotFoundException(missing.English, Loc::GermanOf(missing));
        }
        const auto text = ReadUtf8TextFile(path, FEncodingFlawed);
        const TkvYamlMap root(text);
        Read(root);
    }

    std::string Id() const override { return FId; }
    std::string Name() const override { return FName; }
    // Gives the address only if it passed the check; `RawDocsUrl` still returns a refused one, for
    // example to show it.
    std::string DocsUrl() const override { return FDocsRefusal == TMetaTargetRefusal::trNone ? FDocsUrl : ""; }
    std::string RawDocsUrl() const override { return FDocsUrl; }
    TMetaTargetRefusal DocsRefusal() const override { return FDocsRefusal; }
    std::string HelpFile() const override { return FHelpFile; }
    std::string HelpFilePath() const override
    {
        // Existence is tested at each call, because the file may appear or vanish after loading.
        // An empty result with no refusal therefore means that no help file is named or that it is
        // not there now.
        return !FHelpFileFull.empty() && FileExists(FHelpFileFull) ? FHelpFileFull : "";
    }
    TMetaTargetRefusal HelpFileRefusal() const override { return FHelpFileRefusal; }
    std::string VersionFile() const override { return FVersionFile; }
    std::vector<TProductDependency> Dependencies() const override { return FDependencies; }
    std::vector<TProductFramework> Frameworks() const override { return FFrameworks; }
    std::vector<std::string> PackageNames() const override { return FPackages; }
    bool EncodingFlawed() const override { return FEncodingFlawed; }
    // The version file is not considered: metadata that holds nothing else still counts as empty.
    bool IsEmpty() const override
    {
        return FId.empty() && FName.empty() && FDocsUrl.empty() && FHelpFile.empty() && FDependencies.empty() &&
               FFrameworks.empty() && FPackages.empty();
    }

private:
    void Read(const TkvYamlMap& ARoot)
    {
        FId = TextAt(ARoot, "application.id");
        FName = TextAt(ARoot, "application.name");
        FDocsUrl = TextAt(ARoot, "application.docs");
        FVersionFile = TextAt(ARoot, "application.version file");
        FHelpFile = TextAt(ARoot, "help.file");
        // Both checks work on the fields filled just above, so they must follow those reads.
        FDocsRefusal = CheckDocsUrl(FDocsUrl);
        FHelpFileRefusal = CheckHelpFile(FProductDir, FHelpFile, FHelpFileFull);
        ReadDependencies(ARoot.GetChild("dependencies"));
        ReadFrameworks(ARoot.GetChild("supported frameworks"));
        ReadPackages(ARoot.GetChild("packages"));
    }

    /// Each entry, under its trimmed name if that is not empty, of the maps that make up the sequence ANode.
    template <typename TEach>
    static void ForEachNamedEntry(const TkvYamlRec& ANode, TEach AEach)
    {
        // Nodes of another shape are skipped silently. An item "- abc: 1.0" calls AEach with "abc"
        // and the node of 1.0, and an item with several keys calls it once for each.
        if (const auto* items = ANode.Exists() ? ANode.TryGetSeq() : nullptr)
            for (const auto& item : *items)
                if (const auto* map = item.Value.TryGetMap())
                    for (const auto& entry : *map)
                        if (auto name = Trim(entry.Name); !name.empty())
                            AEach(std::move(name), entry.Value);
    }

    void ReadDependencies(const TkvYamlRec& ANode)
    {
        ForEachNamedEntry(ANode, [this](std::string AId, const auto& AVersion) {
            // A dependency without a readable version is kept with an empty one.
            FDependencies.push_back({std::move(AId), Trim(AVersion.template TryGet<std::string>().value_or(""))});
        });
    }

    void ReadFrameworks(const TkvYamlRec& ANode)
    {
        const auto* frameworks = ANode.Exists() ? ANode.TryGetMap() : nullptr;
        if (!frameworks)
            return;
        for (const auto& entry : *frameworks) {
            // A framework counts as supported by its name alone; when no map follows, the IDE
            // limits and platforms stay empty.
            TProductFramework framework{entry.Name, {}, {}, {}};
            if (entry.Value.Exists() && entry.Value.TryGetMap()) {
                const auto& value = entry.Value.Value();
                framework.IdeSince = value.GetByPath("ide since").TryGet<std::string>().value_or("");
                framework.IdeUntil = value.GetByPath("ide until").TryGet<std::string>().value_or("");
                const auto platforms = value.GetByPath("platforms");
                if (const auto* items = platforms.Exists() ? platforms.TryGetSeq() : nullptr)
                    for (const auto& item : *items)
                        if (auto name = Trim(item.Value.TryGet<std::string>().value_or("")); !name.empty())
                            framework.Platforms.push_back(std::move(name));
            }
            FFrameworks.push_back(std::move(framework));
        }
    }

    void ReadPackages(const TkvYamlRec& ANode)
    {
        ForEachNamedEntry(ANode, [this](std::string AName, const auto&) { FPackages.push_back(std::move(AName)); });
    }

    const std::string FProductDir;
    std::string FId;
    std::string FName;
    std::string FDocsUrl;
    TMetaTargetRefusal FDocsRefusal = TMetaTargetRefusal::trNone;
    std::string FHelpFile;
    // The resolved path that `CheckHelpFile` accepted; empty when no help file is named or the
    // name was refused.
    std::string FHelpFileFull;
    TMetaTargetRefusal FHelpFileRefusal = TMetaTargetRefusal::trNone;
    std::string FVersionFile;
    std::vector<TProductDependency> FDependencies;
    std::vector<TProductFramework> FFrameworks;
    std::vector<std::string> FPackages;
    bool FEncodingFlawed = false;
};

} // namespace

// The id becomes a single path segment, so one that could lead elsewhere is refused: ".." would
// give the tms folder itself. The empty result makes `TryOpenProductMeta` return false without an
// error.
std::string ProductFolder(std::string_view ATmsFolder, std::string_view AProductId)
{
    if (!IsSafeProductId(AProductId))
        return {};
    return CombinePath(ATmsFolder, "Products", AProductId);
}

TRef<IProductMeta> OpenProductMeta(std::string_view AProductDir)
{
    return MakeRef<TProductMeta>(AProductDir);
}

// There are three outcomes: true with AMeta set, false with an empty AError when there is no
// metadata file, and false with a text when the file exists but loading failed.
bool TryOpenProductMeta(std::string_view AProductDir, TRef<IProductMeta>& AMeta, std::string& AError)
{
    AMeta = {};
    AError.clear();
    if (AProductDir.empty() || !FileExists(CombinePath(AProductDir, "tmsbuild.yaml")))
        return false;
    // The file can still disappear after the test above; the constructor then throws, and that is
    // reported like any other failure. AMeta is assigned only after a complete load, so it stays
    // empty on failure.
    try {
        AMeta = OpenProductMeta(AProductDir);
        return true;
    } catch (const std::exception& error) {
        AError = DescribeException(error);
        return false;
    }
}

// For callers that treat a missing and an unreadable file alike, as the reason is dropped.
bool TryOpenProductMeta(std::string_view AProductDir, TRef<IProductMeta>& AMeta)
{
    std::string error;
    return TryOpenProductMeta(AProductDir, AMeta, error);
}

} // namespace Kelm::SmartSetup

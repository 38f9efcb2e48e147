/*
 * Loads and saves JSON files so that a failure does not cost the user's content. The lenient
 * loader returns nothing on failure, and the strict one builds on it but throws. Saving one file
 * is saving a group of one, with the same rollback. Errors are thrown in English and translated
 * only when SetupErrorText is asked for them.
 */
#include "mcp/setup/Kelm.MCP.AgentFiles.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <list>

namespace Kelm::Mcp {

namespace {

constexpr Loc::TWording NoJsonObject{"Setup.NoJsonObject", "%s contains no JSON object"};
constexpr Loc::TWording Wordings[] = {NoJsonObject};

} // namespace

std::optional<TJson> TryLoadJsonObject(const std::string& AFile)
{
    try {
        auto json = TJson::Parse(ReadAllText(AFile));
        // Valid JSON of another kind, such as "[]", counts as nothing too.
        return json.IsObject() ? std::optional(std::move(json)) : std::nullopt;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TJson LoadJsonObject(const std::string& AFile)
{
    // This read lies outside any try block, so a file that cannot be opened raises its own error
    // instead of "contains no JSON object".
    if (!PathExists(AFile) || TrimView(ReadAllText(AFile)).empty())
        return TJson::Object();
    if (auto json = TryLoadJsonObject(AFile))
        return std::move(*json);
    throw Exception(Format(NoJsonObject.English, AFile));
}

void SaveJsonFile(const TJson& AJson, const std::string& AFile)
{
    SaveJsonFiles({{AJson, AFile}});
}

void SaveJsonFiles(const std::vector<TJsonFile>& AFiles)
{
    // A list does not move its elements as it grows, so TFileReplacement need not be movable.
    std::list<TFileReplacement> replacements;
    std::vector<std::optional<std::string>> before;
    for (const auto& file : AFiles) {
        ForceDirectories(ExtractFileDir(file.Path));
        replacements.emplace_back(file.Path).Write(file.Json.Format() + CrLf);
        // Must be read before the first Commit. An empty entry makes the rollback delete the
        // target instead of restoring it.
        before.push_back(TryReadFileBytes(file.Path));
    }
    size_t moved = 0;
    try {
        for (auto& replacement : replacements) {
            replacement.Commit();
            // Counts finished moves only: if the second of two fails, moved is 1 and just index 0
            // is rolled back.
            ++moved;
        }
    } catch (const Exception&) {
        // A move that fails after others succeeded is rare, but would leave the files disagreeing.
        for (size_t index = 0; index < moved; ++index)
            before[index] ? ReplaceFileBytes(AFiles[index].Path, *before[index])
                          : static_cast<void>(DeleteFile(AFiles[index].Path));
        throw;
    }
}

Loc::TBilingual SetupErrorText(const std::exception& AError)
{
    auto text = Loc::ErrorText(AError);
    // Equal texts mean that the general lookup brought no translation, so this file's own wordings
    // are tried.
    if (text.Shown == text.English)
        text.Shown = Loc::TextOf(Wordings, text.English);
    return text;
}

} // namespace Kelm::Mcp

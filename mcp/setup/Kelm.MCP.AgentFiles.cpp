#include "mcp/setup/Kelm.MCP.AgentFiles.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

namespace {

constexpr Loc::TWording NoJsonObject{"Setup.NoJsonObject", "%s contains no JSON object"};
constexpr Loc::TWording Wordings[] = {NoJsonObject};

} // namespace

std::optional<TJson> TryLoadJsonObject(const std::string& AFile)
{
    try {
        auto json = TJson::Parse(ReadAllText(AFile));
        return json.IsObject() ? std::optional(std::move(json)) : std::nullopt;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TJson LoadJsonObject(const std::string& AFile)
{
    if (!PathExists(AFile) || TrimView(ReadAllText(AFile)).empty())
        return TJson::Object();
    if (auto json = TryLoadJsonObject(AFile))
        return std::move(*json);
    throw Exception(Format(NoJsonObject.English, AFile));
}

void SaveJsonFile(const TJson& AJson, const std::string& AFile)
{
    ForceDirectories(ExtractFileDir(AFile));
    ReplaceFileBytes(AFile, AJson.Format() + CrLf);
}

Loc::TBilingual SetupErrorText(const std::exception& AError)
{
    auto text = Loc::ErrorText(AError);
    if (text.Shown == text.English)
        text.Shown = Loc::TextOf(Wordings, text.English);
    return text;
}

} // namespace Kelm::Mcp

#include "mcp/setup/Kelm.MCP.AgentFiles.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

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
    throw Exception(Loc::Format("Setup.NoJsonObject", "%s contains no JSON object", AFile));
}

void SaveJsonFile(const TJson& AJson, const std::string& AFile)
{
    ForceDirectories(ExtractFileDir(AFile));
    ReplaceFileBytes(AFile, AJson.Format() + CrLf);
}

} // namespace Kelm::Mcp

#include "mcp/tools/files/Kelm.MCP.File.Call.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "platform/os/Files.h"

namespace Kelm::Mcp {

TStringArray EncodingNames()
{
    return {"auto", "utf-8", "utf-8-bom", "utf-16le", "utf-16be"};
}

TStringArray BomChoices()
{
    return {"auto", "true", "false"};
}

TFileEncodingChoice RequestedEncoding(const std::string& APath)
{
    return ResolveFileEncoding(ArgString("encoding"), ArgString("bom"), APath, true);
}

std::string NonEmptyArg(std::string_view AName)
{
    auto value = ArgString(AName);
    if (value.empty())
        throw EToolRefusal(fmt::format("Error: {} is required", AName));
    return value;
}

std::string PathArg(std::string_view AName)
{
    return ResolveProjectPath(NonEmptyArg(AName));
}

std::string RequireFile(std::string APath)
{
    if (!FileExists(APath))
        throw EToolRefusal("Error: File not found: " + APath);
    return APath;
}

void RefuseIfAny(const std::string& ARefusal)
{
    if (!ARefusal.empty())
        throw EToolRefusal(ARefusal);
}

} // namespace Kelm::Mcp

#include "smartsetup/window/Kelm.SmartSetup.Symbols.h"

#include "platform/os/Resources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Images.h"

#include <algorithm>

namespace Kelm::SmartSetup {
namespace {

TBitmap SymbolPicture(std::string_view AName, std::string_view ASize)
{
    const auto resource = SymbolResourceName(AName) + "_" + std::string(ASize);
    const auto bytes = OwnResources().Find(resource);
    auto picture = bytes ? TBitmap::FromBytes(*bytes) : std::nullopt;
    if (!picture)
        throw EInvalidOpException("The symbol resource " + resource + " is missing");
    return *std::move(picture);
}

} // namespace

std::string SymbolResourceName(std::string_view AName)
{
    return "SYM_" + ReplaceAll(UpperCase(AName), "-", "_");
}

int SymbolIndex(std::string_view AName)
{
    const auto found = std::find(SymbolNames.begin(), SymbolNames.end(), AName);
    return found == SymbolNames.end() ? -1 : static_cast<int>(found - SymbolNames.begin());
}

void LoadSymbols(TImageCollection* ACollection)
{
    if (!ACollection)
        return;
    for (const auto name : SymbolNames)
        ACollection->Add(std::string(name), {SymbolPicture(name, "16"), SymbolPicture(name, "32")});
}

} // namespace Kelm::SmartSetup

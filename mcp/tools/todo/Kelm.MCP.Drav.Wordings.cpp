#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

#include "mcp/core/ide/Kelm.MCP.Ide.TodoWordings.h"
#include "todo/model/Kelm.Drav.ReasonText.h"

namespace Kelm::Mcp {

namespace {

constexpr auto Wordings = Loc::Joined(TodoToolErrors::Own, TodoProjectErrors::All);

/// The error and the note each in their own reading: the error is often the plug-in's.
std::optional<Loc::TBilingual> WithNoteText(std::string_view AEnglish)
{
    const auto parts = ReadFormatted(TodoToolErrors::WithNote.English, AEnglish);
    if (!parts)
        return std::nullopt;
    return Loc::TBilingual{Loc::Format(TodoToolErrors::WithNote.Key, TodoToolErrors::WithNote.English,
                                       TodoToolErrorText((*parts)[0]).Shown, TodoToolErrorText((*parts)[1]).Shown),
                           std::string(AEnglish)};
}

} // namespace

Loc::TBilingual TodoToolErrorText(std::string_view AEnglish)
{
    if (auto noted = WithNoteText(AEnglish))
        return std::move(*noted);
    // The tools' own first: the plug-in's widest frame, "%s: %s", would take one of theirs apart.
    if (auto own = Loc::ReadBack(Wordings, AEnglish); own.Shown != own.English)
        return own;
    return Drav::TodoErrorText(AEnglish);
}

} // namespace Kelm::Mcp

// The texts of the suite as its windows show them in the language that the run asks for (`RunInGerman`), for tests
// that check what a window says in either language:
//
//     EXPECT_EQ(form.Caption(), ShownText("TfrmEdit.frmEdit", "Edit To-Do"));
//
// A key's German text is the one that this program holds, through the same look-up as `Loc::Text`. A window of a
// plug-in that the workbench loads shows its module's copy of the same table, so the test links the library that
// holds the window (target KelmLocTesting). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "tests/support/TestSupport.h"

namespace Kelm::Testing {

/// The key's text in the run's language, with "\n" made CR LF.
std::string ShownText(std::string_view AKey, std::string_view AEnglish);

/// APattern filled as `Loc::Format` fills a text, with the run's language's numbers and the words that follow the
/// counts.
template <typename... TArguments>
std::string ShownFill(std::string_view APattern, const TArguments&... AArguments)
{
    const std::initializer_list<TFormatArg> arguments{TFormatArg(AArguments)...};
    const std::span<const TFormatArg> values(arguments.begin(), arguments.size());
    return FormatList(Loc::WithCountedForms(APattern, values), values, RunInGerman() ? GermanNumbers : EnglishNumbers);
}

/// The key's text in the run's language, filled as `Loc::Format` fills it.
template <typename... TArguments>
std::string ShownFormat(std::string_view AKey, std::string_view AEnglish, const TArguments&... AArguments)
{
    return ShownFill(ShownText(AKey, AEnglish), AArguments...);
}

/// The start of the key's text in the run's language up to AStop, a piece of its pattern such as the placeholder of a
/// value that the test cannot know, filled with the arguments of the placeholders before it.
template <typename... TArguments>
std::string ShownFormatUpTo(std::string_view AKey, std::string_view AEnglish, std::string_view AStop,
                            const TArguments&... AArguments)
{
    const auto text = ShownText(AKey, AEnglish);
    return ShownFill(text.substr(0, text.find(AStop)), AArguments...);
}

/// The text about ACount things in the run's language, as `Loc::FormatCount` chooses it: the key "<AKey>.One" and AOne
/// for exactly one.
template <typename... TArguments>
std::string ShownFormatCount(std::string_view AKey, int ACount, std::string_view AOne, std::string_view AOther,
                             const TArguments&... AArguments)
{
    if (ACount == 1)
        return ShownFormat(std::string(AKey) + ".One", AOne, AArguments...);
    return ShownFormat(AKey, AOther, AArguments...);
}

/// A level of the log as the Kelm tab shows it before a line's message, "[Error]" or "[Fehler]", for a program that
/// holds the host's table (GERMAN host/services/Services.de.txt). ALevel is its English word: Debug, Info, Warning
/// or Error.
std::string ShownLevel(std::string_view ALevel);

} // namespace Kelm::Testing

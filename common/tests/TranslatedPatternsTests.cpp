// The German texts as patterns: each keeps the placeholders of the English default beside its key in the code, which
// the compiler has checked against the arguments, and both fill with arguments of the kinds that the default takes.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/runtime/Regex.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace Kelm {
namespace {

using TDefaults = std::map<std::string, std::set<std::string>, TTextLess>;

/// The repository's files of these extensions, without build trees, installed packages and, where AWithTests is
/// false, tests, whose lists of keys would read as keys and their texts.
std::vector<std::string> SourceFiles(std::initializer_list<std::string_view> AExtensions, bool AWithTests = true)
{
    std::vector<std::string> files;
    WalkDirectory(Testing::SourcePath(""), [&](const TDirectoryEntry& AEntry) {
        if (AEntry.IsDirectory)
            return AEntry.Name.starts_with('.') || AEntry.Name == "build" || AEntry.Name == "node_modules" ||
                           (!AWithTests && AEntry.Name == "tests")
                       ? TWalkAction::waSkipFolder
                       : TWalkAction::waContinue;
        if (std::ranges::any_of(AExtensions, [&](std::string_view AExt) { return AEntry.Name.ends_with(AExt); }))
            files.push_back(AEntry.Path);
        return TWalkAction::waContinue;
    });
    return files;
}

/// Every dotted key that the code writes with string literals after it, with those literals joined: the key of a
/// text and its English default, as `Loc::Format`, the tables of wordings and the windows' texts give them.
TDefaults DefaultsInTheCode()
{
    const TRegex pair(R"re("([A-Za-z]\w*(?:\.[\w-]+)+)"\s*,\s*((?:(?:R"\((?s:.*?)\)"|"(?:[^"\\\n]|\\.)*")\s*)+))re");
    const TRegex literal(R"re(R"\(((?s:.*?))\)"|"((?:[^"\\\n]|\\.)*)")re");
    TDefaults defaults;
    for (const auto& file : SourceFiles({".cpp", ".h"}, false)) {
        const auto text = ReadAllText(file);
        for (const auto& match : pair.Matches(text)) {
            std::string joined;
            for (const auto& piece : literal.Matches(match.Groups[2]))
                joined += piece.Group(1) + piece.Group(2);
            defaults[match.Group(1)].insert(joined);
        }
    }
    return defaults;
}

/// A value of the kind that each placeholder takes: a count of 1 picks a text's other words than 2 does.
std::vector<std::vector<TFormatArg>> SampleArguments(std::string_view APattern)
{
    std::vector<std::vector<TFormatArg>> samples;
    for (const int count : {1, 2}) {
        std::vector<TFormatArg> arguments;
        for (const auto& placeholder : FormatDetail::PlaceholdersOf(APattern)) {
            if (arguments.size() <= placeholder.Index)
                arguments.resize(placeholder.Index + 1, TFormatArg("text"));
            if (std::string_view("duxfgn").find(placeholder.Type) != std::string_view::npos)
                arguments[placeholder.Index] = std::string_view("fgn").find(placeholder.Type) != std::string_view::npos
                                                   ? TFormatArg(double(count) + 0.5)
                                                   : TFormatArg(count);
        }
        samples.push_back(std::move(arguments));
    }
    return samples;
}

TEST(TranslatedPatterns, EveryGermanTextKeepsThePlaceholdersOfItsDefaultAndFillsInBothLanguages)
{
    const auto defaults = DefaultsInTheCode();
    ASSERT_THAT(defaults.at("Skills.TooLong"), testing::Contains("%s has %d characters, at most %d are allowed"));
    std::set<std::string> checked;
    for (const auto& table : SourceFiles({".de.txt"}))
        for (const auto& line : SplitLines(ReadAllText(table))) {
            // Its lines break the rule on purpose, for the test below.
            if (table.ends_with("/TranslatedPatterns.de.txt"))
                break;
            const auto equals = line.find('=');
            if (line.starts_with('#') || equals == line.npos)
                continue;
            const auto key = Trim(line.substr(0, equals));
            const auto german = line.substr(equals + 1);
            const auto found = defaults.find(key);
            if (found == defaults.end())
                continue;
            const auto& english = found->second;
            const auto kept = std::ranges::find_if(
                english, [&](const std::string& ADefault) { return SamePlaceholders(german, ADefault); });
            if (kept == english.end()) {
                ADD_FAILURE() << table << ": " << key << " does not keep the placeholders of "
                              << Join({english.begin(), english.end()}, " or ") << "\n  " << german;
                continue;
            }
            for (const auto& arguments : SampleArguments(*kept))
                for (const auto& pattern : {german, *kept})
                    EXPECT_NO_THROW(FormatList(Loc::WithCountedForms(pattern, arguments), arguments, GermanNumbers))
                        << table << ": " << key << "\n  " << pattern;
            checked.insert(key);
        }
    EXPECT_TRUE(checked.contains("Skills.TooLong"));
}

TEST(TranslatedPatterns, AGermanTextThatLostAPlaceholderGivesWayToTheDefault)
{
    Loc::SetGerman(true);
    EXPECT_EQ(Loc::Format("Test.Kept", "%s has %d characters", "name", 65), "name hat 65 Zeichen");
    EXPECT_EQ(Loc::Format("Test.Lost", "%s has %d characters", "name", 65), "name has 65 characters");
    EXPECT_EQ(Loc::Format("Test.Retyped", "%s has %d characters", "name", 65), "name has 65 characters");
    Loc::SetGerman(false);
}

} // namespace
} // namespace Kelm

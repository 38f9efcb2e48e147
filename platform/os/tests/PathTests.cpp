/*
 * Checks the splitting, expanding, comparing and masking of paths as text; the sample paths need
 * not exist. Both slashes are accepted as delimiters, and results come back with forward ones.
 * Tables of cases run through the functions, and the input is added to the failure message so that
 * the failing row can be told.
 */
#include "platform/os/Environment.h"
#include "platform/os/Path.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

// The order of the two inputs differs by test: path before base when expanding, base before path
// when relating.
struct TCase
{
    const char* First;
    const char* Second;
    const char* Expected;
};

TEST(Path, TakesPathsApartAtEitherDelimiter)
{
    const struct
    {
        const char *Path, *Dir, *Name, *Stem, *Ext;
    } cases[] = {
        {"src\\ui/Main.form.pas", "src/ui", "Main.form.pas", "Main.form", ".pas"},
        {"/Main", "/", "Main", "Main", ""},
        {"C:\\Main.pas", "C:/", "Main.pas", "Main", ".pas"},
        {"v1.2\\README", "v1.2", "README", "README", ""},
        {".todo", "", ".todo", "", ".todo"},
        {"a//", "a", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.Path), c.Dir) << c.Path;
        EXPECT_EQ(ExtractFileName(c.Path), c.Name) << c.Path;
        EXPECT_EQ(ExtractFileStem(c.Path), c.Stem) << c.Path;
        EXPECT_EQ(ExtractFileExt(c.Path), c.Ext) << c.Path;
    }
    EXPECT_EQ(ChangeFileExt("v1.2\\App", ".map"), "v1.2/App.map");
    // Unlike ExtractFileExt, which would find ".Json" here, this compares the end of the name and
    // so accepts several dots.
    EXPECT_TRUE(HasExtension("App.CDX.Json", ".cdx.json"));
    // A delimiter added to an empty path would turn it into the root.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
}

TEST(Path, ExpandsAgainstABaseFolder)
{
    // Going up stops at the root: "../../.." from "/p" has one folder to leave and ends at "/". An
    // empty path stays empty and does not become the base.
    for (const auto& [path, base, expected] :
         std::initializer_list<TCase>{{"..\\lib\\.\\A.pas", "/p/src", "/p/lib/A.pas"},
                                      {"../../..", "/p", "/"},
                                      {"/x//y/", "/p", "/x/y"},
                                      {"C:\\x\\..\\..\\y", "/p", "C:/y"},
                                      {"\\\\server\\share\\..\\..\\p", "/p", "//p"},
                                      {"//server/share/p/", "/p", "//server/share/p"},
                                      {"", "/p", ""}})
        EXPECT_EQ(ExpandFileName(path, base), expected) << path;
    // A relative base is itself taken from the current folder.
    EXPECT_EQ(ExpandFileName("b", "a"), CombinePath(CurrentFolder(), "a", "b"));
    // Without a base, leading ".." steps have to survive: "a/.." cancels out, and two steps up
    // remain before "b".
    EXPECT_EQ(NormalizePath("../a/../../b"), "../../b");
}

TEST(Path, FindsTheWayFromAFolder)
{
    // Names are compared whole and with case, so "src2" is not inside "src", but drive letters
    // match in either case. With no common root the path comes back absolute.
    for (const auto& [base, path, expected] : std::initializer_list<TCase>{{"/p/src/", "/p/src/ui/A.pas", "ui/A.pas"},
                                                                           {"/p/src", "/p/src2/A.pas", "../src2/A.pas"},
                                                                           {"/p/src", "/p/SRC/A.pas", "../SRC/A.pas"},
                                                                           {"/p", "/p", "."},
                                                                           {"c:\\p", "C:\\q", "../q"},
                                                                           {"/p", "C:\\q", "C:/q"}})
        EXPECT_EQ(ExtractRelativePath(base, path), expected) << path;
}

TEST(Path, ContainmentIsByWholeNames)
{
    for (auto path : {"/p", "/p/", "/p\\a", "/q/../p/a"})
        EXPECT_TRUE(IsPathInside(path, "/p")) << path;
    for (auto path : {"/p2/a", "/P/a", "/p/../q", "/", ""})
        EXPECT_FALSE(IsPathInside(path, "/p")) << path;
    EXPECT_FALSE(IsPathInside("/p", ""));
    for (auto name : {"", "..", "a/b", "a\\b", "a:b", "a\n"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    // Two dots are refused as a whole name, not as part of one.
    EXPECT_TRUE(IsPlainFileName("Grüße ..txt"));
}

TEST(Path, MasksIgnoreCaseAndCountCharacters)
{
    using TPair = std::pair<const char*, const char*>;
    for (auto [name, mask] :
         {TPair{"Unit1.PAS", "*.pas"}, {"README", "*.*"}, {"größe.txt", "GRÖ?E*"}, {"abcabd", "*abd"}})
        EXPECT_TRUE(MatchesMask(name, mask)) << name << ' ' << mask;
    // The umlaut is two bytes in UTF-8 but one character, so two question marks do not fit it.
    for (auto [name, mask] : {TPair{"a.pas.bak", "*.pas"}, {"ä", "??"}, {"a", ""}, {"ab", "a.*"}})
        EXPECT_FALSE(MatchesMask(name, mask)) << name << ' ' << mask;
    // A matcher that retries every star against every position would practically never finish
    // here.
    EXPECT_FALSE(MatchesMask(std::string(250, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

} // namespace
} // namespace Kelm

/*
 * Runs the syntax check on texts as editors hold them and looks at the messages that come back.
 * Each check carries its own text plus an overlay of other editors' texts, which stand in for the
 * files of those names. What is not in the overlay is read from the disk, and nothing may linger
 * from one check to the next.
 */
#include "platform/os/Path.h"
#include "tests/support/TestSupport.h"
#include "workbench/compiler/CompilerSwitches.h"
#include "workbench/compiler/SyntaxCheck.h"
#include "workbench/compiler/Toolchain.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace testing;

/// A unit on disk, and the text of an editor that has given it a function.
class SyntaxCheck : public Test
{
protected:
    // The scratch folder is both search path and working folder. The private folder is the same
    // for every check in a test, so leftovers of an earlier one would show.
    TSyntaxCheck CheckOf(const std::string& AFile, std::string_view ABytes) const
    {
        TBuildRequest build;
        build.SearchPath = {Folder.Path()};
        return {.FileName = AFile,
                .Bytes = std::string(ABytes),
                .CodeSwitches = CodeSwitches(build, TToolchain::Installed()),
                .WorkingFolder = Folder.Path(),
                .PrivateFolder = Private.Path()};
    }

    // Declared first because the members below write their files into Folder while they are
    // initialised.
    Testing::TScratchFolder Folder, Private;
    const std::string Shapes = Folder.Write("Shapes.pas", "unit Shapes; interface implementation end.");
    // Differs from the file on disk by the function Area, so a message about Area tells which of
    // the two was read.
    const std::string Extended = "unit Shapes; interface function Area: Integer; implementation "
                                 "function Area: Integer; begin Result := 1 end; end.";
    const std::string User = Folder.Write("User.pas", "");
    const std::string UsesArea = "unit User; interface implementation uses Shapes; initialization Area; end.";
};

TEST_F(SyntaxCheck, AnEditorsTextThatIsGoneIsReadFromTheFileAgain)
{
    const auto withExtended = [this] {
        auto check = CheckOf(User, UsesArea);
        check.Overlay = {{Shapes, Extended}};
        return check;
    };
    // The extended text is seen once through the overlay and once as the checked text itself.
    // After either, the plain check has to fail on Area, because the file on disk lacks it.
    for (const auto& earlier : {withExtended(), CheckOf(Shapes, Extended)}) {
        EXPECT_THAT(CheckSyntax(earlier), IsEmpty()) << earlier.FileName;
        // Its editor has been closed without saving.
        EXPECT_THAT(CheckSyntax(CheckOf(User, UsesArea)),
                    ElementsAre(Field(&TCheckMessage::Text, HasSubstr("\"Area\""))))
            << earlier.FileName;
    }
}

TEST_F(SyntaxCheck, ChecksItsOwnTextBesideAnEditorOfAFileOfTheSameName)
{
    const Testing::TScratchFolder elsewhere;
    auto check = CheckOf(User, "unit User; interface implementation end.");
    // Nowhere is declared in no unit, so any message would mean that the text from the other
    // folder was taken because its file name matches.
    check.Overlay = {
        {elsewhere.Write("User.pas", ""), "unit User; interface implementation initialization Nowhere; end."}};
    EXPECT_THAT(CheckSyntax(check), IsEmpty());
}

TEST_F(SyntaxCheck, FindsUnitsInTheBuildsRelativeSearchFolders)
{
    Folder.Write("lib/Extra.pas", "unit Extra; interface implementation end.");
    auto check = CheckOf(User, "unit User; interface uses Extra; implementation end.");
    // The folder is relative and has to be resolved against the check's working folder, where lib
    // was just created.
    check.CodeSwitches.push_back("-Fulib");
    EXPECT_THAT(CheckSyntax(check), IsEmpty());
}

} // namespace
} // namespace Kelm::Workbench

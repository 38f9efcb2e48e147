/*
 * Checks how product files and snapshot files are parsed, and which help files, web addresses and
 * product ids are accepted from them. The tests write YAML into a new TScratchFolder, read it back
 * through TryOpenProductMeta, OpenProductMeta or ReadSnapshot, and compare the parsed values. A
 * refused address or help file shows in two ways, as a TMetaTargetRefusal value and as an empty
 * result, and the case tables compare both. The failure tests keep apart a file that does not
 * exist, one that cannot be parsed and one that parses but holds nothing of use.
 */
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/ScopeGuard.h"
#include "smartsetup/engine/Kelm.SmartSetup.ProductMeta.h"
#include "smartsetup/engine/Kelm.SmartSetup.Reasons.h"
#include "smartsetup/engine/Kelm.SmartSetup.Snapshot.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace Kelm::SmartSetup {
namespace {

using Kelm::Testing::TScratchFolder;
using ::testing::ElementsAre;
using enum TMetaTargetRefusal;

// Good entries are mixed with ones the reader has to drop: a blank dependency key, a list item
// that is plain text and a blank platform. The name carries outer blanks and the address a scheme
// in capitals, so trimming and case handling are covered as well.
constexpr char FullMeta[] = R"(application:
  id: tms.biz.aurelius
  name: " TMS Aurelius "
  docs: HTTPS://doc.example.com/aurelius
  version file: source/Version.inc
help:
  file: Doc/aurelius.chm
dependencies:
  - tms.biz.bcl: TMS BCL
  - " ":
  - tms.biz.sparkle:
  - plain text
supported frameworks:
  vcl:
    ide since: delphi10
    ide until: delphi12
    platforms: [win32intel, " ", win64intel]
  fmx:
    ide since: delphi11
packages:
  - Aurelius:
  - AureliusDriver: designtime
)";

// Writes AYaml as the product's tmsbuild.yaml and parses it. A second call for the same product
// replaces the file, which the help file loop relies on. The gtest ASSERT macros need a void
// function, so a failed parse is recorded with EXPECT and the reference is returned as it is; a
// caller that goes on to use it should assert it first.
TRef<IProductMeta> Open(const TScratchFolder& AFolder, std::string_view AYaml, std::string_view AProduct = "p")
{
    AFolder.Write(std::string(AProduct) + "/tmsbuild.yaml", AYaml);
    TRef<IProductMeta> meta;
    std::string error;
    EXPECT_TRUE(TryOpenProductMeta(AFolder.Path(AProduct), meta, error)) << error;
    return meta;
}

TEST(ProductMeta, ReadsTheProductFile)
{
    const TScratchFolder folder;
    folder.Write("p/Doc/aurelius.chm", "ITSF");
    const auto meta = Open(folder, FullMeta);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->Id(), "tms.biz.aurelius");
    EXPECT_EQ(meta->Name(), "TMS Aurelius");
    // The scheme is matched without regard to case, but the address keeps its capitals.
    EXPECT_EQ(meta->DocsUrl(), "HTTPS://doc.example.com/aurelius");
    EXPECT_EQ(meta->VersionFile(), "source/Version.inc");
    EXPECT_EQ(meta->HelpFileRefusal(), trNone);
    EXPECT_EQ(meta->HelpFilePath(), folder.Path("p/Doc/aurelius.chm"));
    // Four list items give two dependencies: the blank key and the plain text are skipped, while a
    // key without a value stays and has an empty Name.
    ASSERT_EQ(meta->Dependencies().size(), 2u);
    EXPECT_EQ(meta->Dependencies()[0].Name, "TMS BCL");
    EXPECT_EQ(meta->Dependencies()[1].Id, "tms.biz.sparkle");
    EXPECT_EQ(meta->Dependencies()[1].Name, "");
    ASSERT_EQ(meta->Frameworks().size(), 2u);
    EXPECT_EQ(meta->Frameworks()[0].IdeUntil, "delphi12");
    EXPECT_THAT(meta->Frameworks()[0].Platforms, ElementsAre("win32intel", "win64intel"));
    EXPECT_EQ(meta->Frameworks()[1].IdeSince, "delphi11");
    EXPECT_THAT(meta->PackageNames(), ElementsAre("Aurelius", "AureliusDriver"));
    EXPECT_FALSE(meta->IsEmpty());
    EXPECT_FALSE(meta->EncodingFlawed());

    // The help file is looked up on each call, not once at opening. After the deletion the same
    // object gives an empty path while the refusal stays trNone, so this pair means "not there"
    // and not "refused".
    DeleteFile(folder.Path("p/Doc/aurelius.chm"));
    EXPECT_EQ(meta->HelpFilePath(), "");
    EXPECT_EQ(meta->HelpFileRefusal(), trNone);
}

TEST(ProductMeta, OpensOnlyWebAddresses)
{
    struct TCase
    {
        const char* Docs;
        TMetaTargetRefusal Refusal;
    };
    const TCase cases[] = {{"http://x.example", trNone},  {"https://", trScheme},           {"http://", trScheme},
                           {"ftp://x.example", trScheme}, {"file:///etc/passwd", trScheme}, {"x.example", trScheme}};
    for (const auto& test : cases) {
        const TScratchFolder folder;
        const auto meta = Open(folder, std::string("application:\n  docs: \"") + test.Docs + "\"\n");
        EXPECT_EQ(meta->DocsRefusal(), test.Refusal) << test.Docs;
        EXPECT_EQ(meta->DocsUrl().empty(), test.Refusal != trNone) << test.Docs;
        // The raw address stays readable even when DocsUrl is empty because of a refusal.
        EXPECT_EQ(meta->RawDocsUrl(), test.Docs);
    }
}

TEST(ProductMeta, OpensOnlyHelpFilesInsideTheProduct)
{
    const TScratchFolder folder;
    folder.Write("secret.chm", "x");
    folder.Write("p/Doc/readme.txt", "x");
    folder.Write("p/Doc/guide.pdf", "x");
    // One link leads out of the product and the other stays within it, so the result depends on
    // where a link ends and not on where it lies.
    std::filesystem::create_symlink(folder.Path("secret.chm"), folder.Path("p/Doc/link.chm"));
    std::filesystem::create_symlink(folder.Path("p/Doc"), folder.Path("p/Docs"));
    // Differs from the product folder "p" by case alone. The test needs a file system that keeps
    // the two apart.
    folder.Write("P/Doc/other.chm", "x");
    struct TCase
    {
        std::string File;
        TMetaTargetRefusal Refusal;
    };
    // "Docs/guide.pdf" passes because its link ends in p/Doc, while "Doc/link.chm" looks local but
    // ends at secret.chm. "Doc/readme.txt" lies inside and exists, so its extension alone decides.
    const TCase cases[] = {
        {"Doc/guide.pdf", trNone},
        {"Docs/guide.pdf", trNone},
        {"Doc/../../secret.chm", trOutsideProduct},
        {folder.Path("secret.chm"), trOutsideProduct},
        {"Doc/link.chm", trOutsideProduct},
        {"../P/Doc/other.chm", trOutsideProduct},
        {"Doc/readme.txt", trExtension},
        {"Doc/a|b.chm", trInvalidPath},
        {"C:\\Help\\x.chm", trInvalidPath},
    };
    for (const auto& test : cases) {
        const auto meta = Open(folder, "help:\n  file: '" + test.File + "'\n");
        EXPECT_EQ(meta->HelpFileRefusal(), test.Refusal) << test.File;
        EXPECT_EQ(meta->HelpFilePath().empty(), test.Refusal != trNone) << test.File;
        EXPECT_EQ(MetaRefusalText(test.Refusal, test.File).Shown.empty(), test.Refusal == trNone);
    }
    EXPECT_EQ(MetaRefusalText(trOutsideProduct, "x.chm").Shown,
              "The help file \"x.chm\" lies outside the product folder - it is not opened.");
}

// Both cases return false; the error text tells them apart. It is empty for a file that does not
// exist and filled for one that cannot be parsed. Starting with "x" proves that the call clears
// the text.
TEST(ProductMeta, TellsAMissingFileFromABrokenOne)
{
    const TScratchFolder folder;
    TRef<IProductMeta> meta;
    std::string error = "x";
    EXPECT_FALSE(TryOpenProductMeta(folder.Path("none"), meta, error));
    EXPECT_EQ(error, "");
    folder.Write("bad/tmsbuild.yaml", "application: [a: b]\n");
    EXPECT_FALSE(TryOpenProductMeta(folder.Path("bad"), meta, error));
    EXPECT_THAT(error, ::testing::StartsWith("EkvYamlParseException: "));
    const auto missingPath = folder.Path("none/tmsbuild.yaml");
    // Remembers the language before the loop changes it and restores it however the test ends, so
    // later tests are not affected.
    const TScopeGuard language([run = Loc::IsGerman()] { Loc::SetGerman(run); });
    for (const auto& [german, shown] :
         {std::pair{false, missingPath + " not found"}, std::pair{true, missingPath + " nicht gefunden"}}) {
        Loc::SetGerman(german);
        try {
            OpenProductMeta(folder.Path("none"));
            ADD_FAILURE();
        } catch (const EFileNotFoundException& missing) {
            // The first text follows the current language, the second stays English in both
            // rounds.
            EXPECT_EQ(Loc::ErrorText(missing), (Loc::TBilingual{shown, missingPath + " not found"}));
        }
    }

    // Neither a version file nor an unknown section counts as content, and dependencies written as
    // a mapping instead of a list are passed over without a parse error.
    EXPECT_TRUE(Open(folder, "application:\n  version file: v.inc\nother: 1\n")->IsEmpty());
    EXPECT_TRUE(Open(folder, "application: {}\ndependencies: {a: b}\n")->IsEmpty());
    // The byte FF cannot occur in UTF-8. The file still opens, and only the flag reports the
    // damage.
    EXPECT_TRUE(Open(folder, "application:\n  id: \xFF\n")->EncodingFlawed());
}

TEST(ProductMeta, NeverMakesAPathOfAnUnsafeId)
{
    EXPECT_EQ(ProductFolder("/tms", "tms.biz.x"), "/tms/Products/tms.biz.x");
    // An empty result stands for a refused id, so callers must test for it before they append
    // anything to the path.
    for (const auto* id : {"..", "a/../../etc", "-x", ""})
        EXPECT_EQ(ProductFolder("/tms", id), "") << id;
}

TEST(SnapshotFile, ListsTheProductsOfAUsableFile)
{
    const TScratchFolder folder;
    const auto file = folder.Write("s.yaml", "products:\n"
                                             "  - tms.biz.aurelius:\n"
                                             "      version: \" 5.1 \"\n"
                                             "      server: tms\n"
                                             "  - just text\n"
                                             "  - \" \": x\n"
                                             "    tms.vcl.crypto:\n"
                                             "      version: '2.0'\n");
    const auto info = ReadSnapshot(file);
    ASSERT_TRUE(info.IsUsable()) << info.ErrorText;
    // Three list items give two entries. The plain text is dropped, and in the last item the blank
    // key is skipped while its sibling key is still read.
    ASSERT_EQ(info.Entries.size(), 2u);
    EXPECT_EQ(info.Entries[0].Version, "5.1");
    EXPECT_EQ(info.Entries[0].Server, "tms");
    EXPECT_EQ(info.Entries[1].Id, "tms.vcl.crypto");
    // Ids are compared trimmed and without regard to case, so aurelius is found and only crypto is
    // missing. With no ids given, both entries are missing.
    EXPECT_EQ(info.CountMissing({" TMS.BIZ.AURELIUS "}), 1);
    EXPECT_EQ(info.CountMissing({}), 2);
}

TEST(SnapshotFile, SaysWhyAFileIsNotUsable)
{
    const TScratchFolder folder;
    struct TCase
    {
        const char* Text;
        TSnapshotFailure Failure;
        const char* Message;
    };
    // A null Message marks the case where the shown text is the ErrorText itself and not a fixed
    // sentence.
    const TCase cases[] = {
        {"other: 1\n", TSnapshotFailure::sfNoProducts,
         "The file has no \"products\" section - it is probably not a tms snapshot."},
        {"products:\n  a: b\n", TSnapshotFailure::sfProductsNotList, "\"products\" is not a list."},
        {"products: []\n", TSnapshotFailure::sfNoEntries, "The file lists no products."},
        {"products: [a: b]\n", TSnapshotFailure::sfException, nullptr},
    };
    for (const auto& test : cases) {
        const auto file = folder.Write("s.yaml", test.Text);
        const auto info = ReadSnapshot(file);
        EXPECT_EQ(info.Failure, test.Failure) << test.Text;
        if (test.Message)
            EXPECT_EQ(SnapshotFailureText(info, file), test.Message);
        else
            EXPECT_EQ(SnapshotFailureText(info, file), info.ErrorText);
    }
    const auto missing = ReadSnapshot(folder.Path("none.yaml"));
    // The message names the path passed here, not the full path that was read.
    EXPECT_EQ(SnapshotFailureText(missing, "none.yaml"), "File not found: none.yaml");
}

} // namespace
} // namespace Kelm::SmartSetup

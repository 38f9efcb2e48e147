/*
 * Pins down how the text file helpers choose an encoding, write it to disk, count line breaks and
 * apply the size limit. The expected values are exact names, bytes and messages, so a change of
 * wording or of precedence shows up here.
 */
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "platform/os/Files.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace Kelm::Mcp {
namespace {

TEST(TextFiles, TheEncodingFollowsTheArgumentsThenTheFileThenItsKind)
{
    const Testing::TScratchFolder folder;
    folder.Write("plain.pas", "x");
    // FE FF is the mark of big-endian UTF-16.
    folder.Write("wide.txt", "\xFE\xFF");
    const struct
    {
        const char *File, *Encoding, *Bom, *Expected;
    } cases[] = {{"new.pas", "", "", "utf-8-bom"},       {"new.txt", "auto", "auto", "utf-8"},
                 {"plain.pas", "", "", "utf-8"},         {"wide.txt", "", "", "utf-16be"},
                 {"wide.txt", "utf8", "", "utf-8-bom"},  {"new.txt", "utf-8-bom", "false", "utf-8"},
                 {"new.txt", " UTF_16", "", "utf-16le"}, {"new.txt", "utf-16le", "no", "utf-16le-no-bom"}};
    // In the fifth case "utf8" changes the kind of wide.txt but the file's mark stays; in the
    // sixth an explicit "false" beats the mark that the name asks for.
    for (const auto& c : cases)
        EXPECT_EQ(FileEncodingName(ResolveFileEncoding(c.Encoding, c.Bom, folder.Path(c.File), true)), c.Expected)
            << c.File << " " << c.Encoding;
    EXPECT_THROW(ResolveFileEncoding("latin1", "", "a", false), EArgumentException);
    EXPECT_THROW(ResolveFileEncoding("", "maybe", "a", false), EArgumentException);
}

TEST(TextFiles, RoundTripAndCountTheLineBreaksThatChange)
{
    const Testing::TScratchFolder folder;
    WriteTextFileEncoded(folder.Path("a"), NormalizeLineBreaks("ä\n"), {encUtf16BE, true});
    // The mark feff, then 00e4, then 000d 000a for the normalized break.
    EXPECT_EQ(HexEncode(folder.Read("a")), "feff00e4000d000a");
    EXPECT_EQ(ReadAllText(folder.Path("a")), "ä\r\n");
    // The lone LF and the final CR count, the CR LF pair does not.
    EXPECT_EQ(CountBareLineBreaks("a\r\nb\nc\r"), 2u);
}

TEST(TextFiles, AreReadWholeUpToTheLimit)
{
    const Testing::TScratchFolder folder;
    EXPECT_EQ(WholeFileLimitError(folder.Write("a", std::string(WholeFileLimit, 'x'))), "");
    // One byte over prints as 16.0 MiB, since a decimal is left out only for whole MiB.
    EXPECT_EQ(WholeFileLimitError(folder.Write("b", std::string(WholeFileLimit + 1, 'x'))),
              "file is 16777217 bytes (16.0 MiB), larger than the limit of 16 MiB for reading a file as a whole");
}

} // namespace
} // namespace Kelm::Mcp

// The readers that take their input from memory.
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/markdown/Kelm.CompLib.Markdown.Renderer.h"
#include "common/markdown/Kelm.CompLib.Markdown.SyntaxHighlight.h"
#include "common/yaml/uKvYaml.h"
#include "fuzz/Targets.h"
#include "mcp/skills/Kelm.MCP.SkillFrontmatter.h"
#include "mcp/tools/database/Kelm.MCP.Db.SqlClassifier.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Xml.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/core/BinaryForm.h"
#include "platform/ui/core/FormDocument.h"
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"
#include "sbom/engine/spdx/Tools.SpdxExport.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

namespace Kelm::Fuzz {
namespace {

void Json(std::string_view AInput)
{
    const auto value = TJson::Parse(AInput);
    const auto again = TJson::TryParse(value.Format());
    Require(again && again->ToString() == value.ToString(), "written JSON reads back differently");
}

void Xml(std::string_view AInput)
{
    const auto document = TXmlDocument::Parse(AInput);
    document.Root().ToString();
    const auto written = document.ToBytes();
    Require(TXmlDocument::Parse(written).ToBytes() == written, "written XML reads back differently");
}

void YamlText(std::string_view AInput)
{
    const Yaml::TkvYamlSeq document(AInput); // unlike a map, a sequence keeps whatever the text holds
    // A text that looks like a number is written without quotes and reads back as one, so the first reading may
    // differ; what it gives must then stay as it is.
    const auto written = Yaml::TkvYamlSeq(document.ToYamlString()).ToYamlString();
    Require(Yaml::TkvYamlSeq(written).ToYamlString() == written, "written YAML reads back differently");
    Require(Yaml::TkvYamlSeq(document.ToYamlFlow()).ToYamlString() == written,
            "YAML in flow style reads back differently from its block style");
}

void Markdown(std::string_view AInput)
{
    TMdParser().Parse(AInput);
}

/// Laid out at two widths and resolutions, painted, and selected from.
void MarkdownLayout(std::string_view AInput)
{
    // Qt's objects must outlive every picture, and Qt tears down badly after main.
    [[maybe_unused]] static const auto* application = new TApplication({.Headless = true});
    const auto document = TMdParser().Parse(AInput);
    const TMdRenderStyle style;
    TMdRenderer renderer(style);
    const TBitmap image(12, 12);
    renderer.OnResolveImage = [&](const std::string&) { return &image; };
    TBitmap picture(160, 120);
    for (const auto& [width, dpi] : {std::pair{48, 96}, {320, 144}}) {
        auto layout = renderer.Layout(picture.Canvas(), *document, width, dpi);
        renderer.Paint(picture.Canvas(), layout, *document, 0, {0, 0, width, 120}, width);
        // A stray byte of a damaged text counts as a character of its own.
        for (const auto& cell : layout.CharMap)
            Require(cell.CharIndex >= 1 && cell.CharIndex <= layout.PlainText.size() &&
                        (!IsValidUtf8(AInput) || (layout.PlainText[cell.CharIndex - 1] & 0xC0) != 0x80),
                    "a character of the map is not the start of one in the text");
        const int last = static_cast<int>(layout.CharMap.size()) - 1;
        Require(layout.GetSelectedText(0, last).size() <= layout.PlainText.size(), "a selection beyond the text");
        layout.GetSelectedText(last, last / 2);
        layout.PaintSelection(picture.Canvas(), last / 3, last, 10);
        Require(layout.FindCharAtPos(width / 2, layout.TotalHeight / 2) <= last, "a character beyond the map");
        TMdRenderer::HitTest(layout, width / 2, 10);
    }
}

void Pascal(std::string_view AInput)
{
    Sbom::ParseUsedUnits(AInput);
    Sbom::ParseUnitFileRefs(AInput);
    TMdHighlighter::Tokenize(AInput, "pascal");
    ReadPascalAsTheWorkbench(AInput);
}

void SbomDocument(std::string_view AInput)
{
    const auto document = TJson::Parse(AInput);
    for (const auto profile : {Sbom::spCycloneDX, Sbom::spBSI, Sbom::spCISA2026})
        Sbom::ValidateSBOM(document, profile);
    Sbom::BuildSpdxDocument(document);
}

/// A skill's SKILL.md, read and checked as the skills extension does, which expects no exception. What it takes
/// from the front matter goes to clients as JSON.
void Skill(std::string_view AInput)
{
    try {
        const auto frontmatter = Mcp::ParseFrontmatter(DecodeAnyText(AInput));
        Mcp::ValidateSkillFrontmatter(frontmatter, "skill");
        Require(frontmatter.Fields.IsObject(), "front matter that is no object");
        const auto written = frontmatter.Fields.Format();
        const auto again = TJson::TryParse(written);
        Require(again && again->Format() == written, "the front matter reads back differently from its JSON");
    } catch (const Exception&) {
        Require(false, "reading a skill's front matter threw");
    }
}

void Sql(std::string_view AInput)
{
    Mcp::ClassifySql(AInput);
    Mcp::ClassifySqlBatch(AInput);
    Mcp::ReturnsRows(AInput);
    Mcp::HasSeveralStatements(AInput);
    for (const auto dialect : {MySqlDialect, PostgresDialect, SqliteDialect, SqlServerDialect, FirebirdDialect})
        for (const auto& statement : Mcp::SplitSqlScript(AInput, dialect))
            Require(!statement.empty() && AInput.find(statement) != AInput.npos, "a statement that the script lacks");
}

/// What one write gives must read back and write again to the same bytes, in both formats.
void RequireFormFixpoint(const TFormObject& AForm)
{
    const auto binary = WriteBinaryForm(AForm);
    Require(WriteBinaryForm(ReadBinaryForm(binary)) == binary, "a binary form that changes when read and written");
    const auto text = WriteFormText(AForm);
    Require(WriteFormText(ReadFormText(text)) == text, "a form text that changes when read and written");
}

void Form(std::string_view AInput)
{
    if (IsBinaryForm(AInput))
        RequireFormFixpoint(ReadBinaryForm(AInput));
}

void FormText(std::string_view AInput)
{
    RequireFormFixpoint(ReadFormText(AInput));
}

} // namespace

TTargets TextTargets()
{
    return {{"json", Json},
            {"xml", Xml},
            {"yaml", YamlText},
            {"markdown", Markdown},
            {"mdlayout", MarkdownLayout},
            {"pascal", Pascal},
            {"sbom", SbomDocument},
            {"skill", Skill},
            {"sql", Sql},
            {"form", Form},
            {"formtext", FormText}};
}

} // namespace Kelm::Fuzz

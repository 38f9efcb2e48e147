// The readers that take their input from memory.
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/markdown/Kelm.CompLib.Markdown.SyntaxHighlight.h"
#include "common/yaml/uKvYaml.h"
#include "fuzz/Targets.h"
#include "mcp/skills-db/db/Kelm.MCP.Db.SqlClassifier.h"
#include "platform/runtime/Xml.h"
#include "platform/ui/core/BinaryForm.h"
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"
#include "sbom/engine/spdx/Tools.SpdxExport.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"
#include "workbench/projects/ProgramSource.h"
#include "workbench/text/PascalLexer.h"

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
    document.ToBytes();
}

void YamlText(std::string_view AInput)
{
    const Yaml::TkvYamlSeq document(AInput); // unlike a map, a sequence keeps whatever the text holds
    document.ToYamlString();
    document.ToYamlFlow();
}

void Markdown(std::string_view AInput)
{
    TMdParser().Parse(AInput);
}

void Pascal(std::string_view AInput)
{
    Sbom::ParseUsedUnits(AInput);
    Sbom::ParseUnitFileRefs(AInput);
    Workbench::ReadUnitEntries(AInput);
    TMdHighlighter::Tokenize(AInput, "pascal");
    auto state = Workbench::TLexState::lsCode;
    for (const auto& token : Workbench::ScanPascal(AInput, state))
        Require(AInput.substr(token.Offset, token.Text.size()) == token.Text, "a token is not where it says");
}

void SbomDocument(std::string_view AInput)
{
    const auto document = TJson::Parse(AInput);
    for (const auto profile : {Sbom::spCycloneDX, Sbom::spBSI, Sbom::spCISA2026})
        Sbom::ValidateSBOM(document, profile);
    Sbom::BuildSpdxDocument(document);
}

void Sql(std::string_view AInput)
{
    Mcp::ClassifySql(AInput);
    Mcp::ClassifySqlBatch(AInput);
    Mcp::ReturnsRows(AInput);
    Mcp::HasSeveralStatements(AInput);
    for (const auto dialect : {MySqlDialect, PostgresDialect, SqliteDialect, SqlServerDialect, FirebirdDialect})
        Mcp::SplitSqlScript(AInput, dialect);
}

void Form(std::string_view AInput)
{
    if (IsBinaryForm(AInput))
        ObjectBinaryToText(AInput);
}

} // namespace

TTargets TextTargets()
{
    return {{"json", Json},     {"xml", Xml},           {"yaml", YamlText}, {"markdown", Markdown},
            {"pascal", Pascal}, {"sbom", SbomDocument}, {"sql", Sql},       {"form", Form}};
}

} // namespace Kelm::Fuzz

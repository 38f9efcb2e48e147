/*
 * Writes CycloneDX documents of a chosen number of components as JSON text, and compares the time
 * an operation takes on a large one with that on a small one. The document is put together in
 * order: a header that leaves the root object open, three arrays whose elements are made from an
 * index, and the closing brace. The arrays agree because they all take their references from the
 * same function. Both files are written on construction, so the measuring only passes their paths
 * on.
 */
#include "bench/sbom-support/LargeSbom.h"

#include "bench/support/Bench.h"

#include <fmt/core.h>
#include <fmt/os.h>

#include <array>

namespace Kelm::Bench {

namespace {

// Ends with the root object still open and without a comma; each array brings its own.
constexpr auto Header = R"({"bomFormat":"CycloneDX","specVersion":"1.7","version":1,)"
                        R"("serialNumber":"urn:uuid:3e671687-395b-41f5-a30f-a58921a69b79",)"
                        R"("metadata":{"timestamp":"2026-01-31T08:05:09Z","lifecycles":[{"phase":"build"}],)"
                        R"("component":{"type":"application","bom-ref":"app","name":"Large","version":"1.0"}})";

std::string Ref(int AIndex)
{
    return fmt::format(R"("pkg:generic/lib{}@1.{}.0")", AIndex, AIndex % 50);
}

std::string Component(int AIndex)
{
    constexpr std::array Licenses{"MIT", "Apache-2.0", "MPL-2.0", "BSD-3-Clause", "GPL-3.0-or-later"};
    // The hash is the index in hexadecimal, padded to the 64 digits of a SHA-256, so it differs
    // for each component. Ten neighbours share a supplier.
    return fmt::format(R"({{"type":"library","bom-ref":{0},"name":"lib{1}","version":"1.{2}.0","purl":{0},)"
                       R"("supplier":{{"name":"Supplier {3}"}},"hashes":[{{"alg":"SHA-256","content":"{1:064x}"}}],)"
                       R"("licenses":[{{"license":{{"id":"{4}"}}}}],)"
                       R"("externalReferences":[{{"type":"vcs","url":"https://example.org/lib{1}"}}],)"
                       R"("properties":[{{"name":"bsi:component:filename","value":"lib{1}.dll"}}]}})",
                       Ref(AIndex), AIndex, AIndex % 50, AIndex / 10, Licenses[AIndex % Licenses.size()]);
}

// A tree with the application at its root.
std::string Dependency(int AIndex, int ACount)
{
    std::string targets;
    // Children are numbered as in a binary heap: of 10 components, 1 has 3 and 4, 4 has only 9,
    // and 5 has an empty list.
    for (int child = 2 * AIndex + 1; child <= 2 * AIndex + 2 && child < ACount; ++child)
        targets += (targets.empty() ? "" : ",") + Ref(child);
    const auto entry = fmt::format(R"({{"ref":{},"dependsOn":[{}]}})", Ref(AIndex), targets);
    // Index 0 yields two elements, the application's entry before its own.
    return AIndex > 0 ? entry : fmt::format(R"({{"ref":"app","dependsOn":[{}]}},{})", Ref(0), entry);
}

// One for each component, since that is where a search through the document would turn quadratic.
std::string Composition(int AIndex)
{
    return fmt::format(R"({{"aggregate":"complete","dependencies":[{}]}})", Ref(AIndex));
}

} // namespace

void WriteLargeSbom(const std::string& APath, int AComponents)
{
    auto file = fmt::output_file(APath);
    const auto writeArray = [&](const char* AName, const auto& AElement) {
        file.print(R"(,"{}":[)", AName);
        for (int i = 0; i < AComponents; ++i)
            file.print("{}{}", i > 0 ? "," : "", AElement(i));
        file.print("]");
    };
    // Passed as an argument, since its braces would be taken for replacement fields in a format
    // string.
    file.print("{}", Header);
    writeArray("components", Component);
    writeArray("dependencies", [&](int AIndex) { return Dependency(AIndex, AComponents); });
    writeArray("compositions", Composition);
    file.print("}}");
}

TSbomSizes::TSbomSizes()
{
    Testing::UsePrivateUserFolders(FFolder);
    WriteLargeSbom(Small, 10'000);
    WriteLargeSbom(Large, 100'000);
}

void TSbomSizes::ReportGrowth(const std::string& AWhat, const std::function<void(const std::string&)>& ARun,
                              int ARuns) const
{
    // Taking turns, so that a machine that gets busier meanwhile slows both alike.
    const auto [large, small] = MedianMillisecondsInTurns([&] { ARun(Large); }, [&] { ARun(Small); }, ARuns);
    // Ten times the components may take 15 times as long; quadratic growth would come near 100.
    ReportAtMost({fmt::format("{}, 100,000 components", AWhat), large}, 15, {"10,000 components", small});
}

} // namespace Kelm::Bench

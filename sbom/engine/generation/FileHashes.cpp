/*
 * Computes the SHA-256 and SHA-512 of a file and enters them into JSON, at an object itself or at
 * its distribution reference. An empty result stands for "no hashes" and turns both Add functions
 * into no-ops, so callers need no check of their own.
 */
#include "sbom/engine/generation/FileHashes.h"

#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Hash.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

TFileHashes ComputeFileHashes(const std::string& AFile)
{
    if (!FileExists(AFile))
        return {};
    try {
        // Both digests are fed from the same blocks, so they describe the same bytes.
        THash sha256(haSha256);
        THash sha512(haSha512);
        TFileReader(AFile).ReadBlocks([&](std::string_view ABlock) {
            sha256.Update(ABlock);
            sha512.Update(ABlock);
        });
        return {sha256.HexDigest(), sha512.HexDigest()};
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::SBOMComputeFileHashesFailed.English, error.what()), llError);
        // A read that breaks off halfway yields neither digest, not one of half a file.
        return {};
    }
}

void AddHashes(TJson& AObject, const TFileHashes& AHashes)
{
    if (AHashes.HasAny())
        AObject.Replace("hashes", TJson::Array({TJson::Object({{"alg", "SHA-256"}, {"content", AHashes.SHA256}}),
                                                TJson::Object({{"alg", "SHA-512"}, {"content", AHashes.SHA512}})}));
}

void AddDistributionReference(TJson& AComponent, std::string_view AFileName, const TFileHashes& AHashes)
{
    if (!AHashes.HasAny())
        return;
    auto& references = EnsureArray(AComponent, "externalReferences");
    // The first distribution entry keeps its address and only has its hashes replaced.
    for (auto& reference : references.EditItems())
        if (reference["type"].AsString() == "distribution")
            return AddHashes(reference, AHashes);
    auto reference = TJson::Object({{"type", "distribution"}, {"url", PercentEncode(AFileName)}});
    AddHashes(reference, AHashes);
    references.Append(std::move(reference));
}

} // namespace Kelm::Sbom

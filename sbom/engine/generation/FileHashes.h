// The hashes that tie a component to one exact file. Any thread.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

/// In lower-case hexadecimal digits.
struct TFileHashes
{
    std::string SHA256;
    std::string SHA512;

    bool HasAny() const { return !SHA256.empty(); }
};

/// Reads the file once, in blocks. Empty for a missing file, and with an error in the log for an unreadable one.
TFileHashes ComputeFileHashes(const std::string& AFile);

// Both do nothing without hashes.
void AddHashes(TJson& AObject, const TFileHashes& AHashes);
/// Puts the hashes into the component's external reference of the type "distribution", which is added, with the file
/// name as its address, if there is none.
void AddDistributionReference(TJson& AComponent, std::string_view AFileName, const TFileHashes& AHashes);

} // namespace Kelm::Sbom

// The agent program's JSON files. They are the user's, so only the members that we know are touched.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Json.h"

#include <exception>
#include <vector>

namespace Kelm::Mcp {

/// Nothing if the file cannot be read or holds anything else.
std::optional<TJson> TryLoadJsonObject(const std::string& AFile);
/// An empty object for a missing or blank file. Throws rather than let a file that we cannot read be overwritten.
TJson LoadJsonObject(const std::string& AFile);
/// Replaces the file in one step, creating missing folders.
void SaveJsonFile(const TJson& AJson, const std::string& AFile);

/// The message of an error that reading or writing those files raised, in the windows' language beside the English
/// that it was thrown with, as the log file and agents keep it.
Loc::TBilingual SetupErrorText(const std::exception& AError);

struct TJsonFile
{
    const TJson& Json;
    std::string Path;
};

/// Replaces the files together: each is written beside its target first, and only then are they moved over their
/// targets, so that a file that cannot be written leaves the others as they were. Creates missing folders.
void SaveJsonFiles(const std::vector<TJsonFile>& AFiles);

} // namespace Kelm::Mcp

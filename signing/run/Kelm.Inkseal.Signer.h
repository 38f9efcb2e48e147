// A signing run: one request becomes a signed file or an unchanged one, and always an outcome with a reason, which is
// published on the host's event bus. The file is never signed in place: a working copy beside it is signed and
// verified in the progress dialog, and only then takes its place. Main thread only, but InksealIsConfigured.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/Project.h"
#include "signing/contract/Kelm.Inkseal.Intf.h"

#include <string>
#include <vector>

namespace Kelm::Inkseal {

TInksealOutcome SignProjectTarget(IOTAProject* AProject, bool AInteractive);
TInksealOutcome InksealSignFile(const std::string& AFileName, const std::string& ADescription, const std::string& AUrl);
TInksealOutcome InksealSignFileUnattended(const std::string& AFileName, const std::string& ADescription,
                                          const std::string& AUrl, std::string& AReason);
/// Any thread: it reads files and the stores only.
bool InksealIsConfigured(Loc::TBilingual& AReason);

/// Publishes exactly one outcome, also when the run throws.
TInksealOutcome RunSigningRequest(const std::string& ARunName, const std::string& AFileName,
                                  const std::string& ADescription, const std::string& AUrl, bool AUnattended,
                                  std::string& AReason);
TInksealOutcome RunSigning(const std::string& ARunName, const std::string& AFileName, const std::string& ADescription,
                           const std::string& AUrl, bool AUnattended, std::string& AReason);
void PublishInksealOutcome(const std::string& ARunName, const std::string& AFileName, TInksealOutcome AOutcome,
                           const std::string& AReason, bool AUnattended);
bool IsUnattendedRun(const std::string& ARunName, bool AInteractive);
void RemoveStaleWorkingCopies(const std::string& ARunName, const std::string& AFileName);
void LogToolOutput(const std::string& AText, bool AAsError);

std::string ProjectTargetFile(IOTAProject& AProject);
std::string ActiveConfigurationName(IOTAProject& AProject);
std::vector<std::string> BuildableConfigurationNames(IOTAProject& AProject);
/// The project file's name without folder and extension.
std::string ProjectRunName(const IOTAProject& AProject);

} // namespace Kelm::Inkseal

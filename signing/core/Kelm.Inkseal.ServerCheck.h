// The configuration tool of the signing server's client: its command line for a connection check or the list of
// certificates, and the one-line JSON report it prints. Any thread.
#pragma once

#include "signing/core/Kelm.Inkseal.Settings.h"

#include <string>
#include <vector>

namespace Kelm::Inkseal {

enum TServerCliCommand { sccCheck, sccCertificates };
enum TServerStageStatus { sssOk, sssWarning, sssFailed, sssSkipped };

struct TServerStageDetail
{
    std::string Name;
    std::string Value;
};

struct TServerStage
{
    std::string Name;
    TServerStageStatus Status = sssFailed;
    std::string Message;
    std::vector<TServerStageDetail> Details;
    std::string Hint;
};

struct TServerCertificate
{
    std::string Alias, Subject, Issuer, Sha1, ValidTo, KeyType;
};

struct TServerCheckReport
{
    std::vector<TServerStage> Stages;
    std::vector<TServerCertificate> Certificates;
    std::string FailedStage;
    bool HasWarnings = false;
};

bool BuildServerCliCommand(const TInksealSettings& ASettings, TServerCliCommand ACommand, bool ASignTest,
                           std::string& ACommandLine, std::vector<std::string>& ARemovedVariables,
                           Loc::TBilingual& AError);
bool ParseServerCheckReport(const std::string& AOutput, int AExitCode, TServerCheckReport& AReport,
                            Loc::TBilingual& AError);
std::string StageDisplayName(const std::string& AStageWord);
std::string StageStatusText(TServerStageStatus AStatus);
/// The end of a certificate's validity as the windows write a date, when the tool gives an ISO 8601 time; any other
/// text as the tool printed it.
std::string ValidToText(std::string_view AValidTo);

} // namespace Kelm::Inkseal

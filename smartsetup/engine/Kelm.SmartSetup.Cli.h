// The one place that starts tms, the command-line program of TMS SmartSetup: a run collects standard output and
// standard error through one pipe, hands complete lines to a callback while the program runs, stops it on a time-out
// or a cancel, and decodes the output as UTF-8 without ever failing on bad bytes.
//
// `Run` blocks the calling thread: the catalog and action workers, and the main thread for the products window's
// requests. `Cancel` may come from any thread. The observer and the line callback run on the thread of `Run`.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Interface.h"
#include "platform/runtime/TimeLimits.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::SmartSetup {

using namespace std::chrono_literals;

/// Windows' exit code of a process that still runs, which a kill that did not take reports.
inline constexpr int StillActive = 259;
/// The exit code of a run in which tms was not started; its output is then the reason in English.
inline constexpr int NotStarted = -1;

struct TTmsResult
{
    int ExitCode = NotStarted;
    std::string Output; ///< Standard output and error as written, decoded; when not started, the reason in English.
    Loc::TBilingual Refusal; ///< That reason in both languages, for the windows; empty when tms ran.
    bool TimedOut = false;
    bool Cancelled = false;
    bool EncodingFlawed = false; ///< Bytes that are not UTF-8 were replaced by U+FFFD.

    bool Succeeded() const { return ExitCode == 0 && !TimedOut && !Cancelled; }
    /// What the run has to say, trimmed: the refusal in both languages, else the output, which tms writes in one.
    Loc::TBilingual Said() const;
};

using TTmsArgs = std::vector<std::string>;
using TTmsLineProc = std::function<void(const std::string&)>;

struct ITmsCli : virtual IInterface
{
    static constexpr TGuid Iid{"{5A1B9E44-3C07-4D2E-9F61-2B8C7D0E5A13}"};

    virtual std::string Folder() const = 0;
    /// The program in the folder: "tms.exe", else "tms" when only that exists.
    virtual std::string ExePath() const = 0;
    /// ATimeout 0 waits for ever. Never throws for a failed start or a failed program.
    virtual TTmsResult Run(const TTmsArgs& AArgs, std::chrono::milliseconds ATimeout, const TTmsLineProc& AOnLine) = 0;
    virtual TTmsResult ListInstalled() = 0;
    virtual TTmsResult ListRemote() = 0;
    virtual TTmsResult Info() = 0;
    /// Checks the folder and runs "tms info"; on success the message is what it printed.
    virtual bool Probe(std::string& AMessage) = 0;
    /// Stops the run in progress and every later run of this object: a worker that was told to stop must not start
    /// its next step, and a cancel that arrives just before a run starts must not be lost.
    virtual void Cancel() = 0;
};

TRef<ITmsCli> NewTmsCli(std::string_view AFolder);

/// Receives the masked command line of every run, on the thread of the run. Empty removes it.
using TTmsCommandObserver = std::function<void(const std::string&)>;
void SetTmsCommandObserver(TTmsCommandObserver AObserver);

/// Bad bytes become U+FFFD; AFlawed is set when the text holds one, and never reset.
std::string DecodeTmsOutput(std::string_view ABytes, bool& AFlawed);
/// The whole file as UTF-8, without a leading byte-order mark. Errors of the file system propagate.
std::string ReadUtf8TextFile(std::string_view APath, bool& AFlawed);

} // namespace Kelm::SmartSetup

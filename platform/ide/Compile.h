// Building projects, and hearing of builds.
#pragma once

#include "platform/ide/Notifier.h"
#include "platform/runtime/Text.h"

#include <optional>

namespace Kelm {

struct IOTAProject;

// The numbers of both enumerations are part of the contract.
enum TOTACompileMode { cmOTAMake = 0, cmOTABuild = 1, cmOTAClean = 4 };
enum TOTACompileResult { crOTAFailed = 0, crOTASucceeded = 1, crOTABackground = 2 };

/// Why an add-on does not let a build or a clean run: in English, and as the IDE's windows show it.
struct TOTABuildRefusal
{
    std::string Reason;
    std::string ShownReason;
};

/// How a build that did not run to its end was stopped.
enum TOTABuildStop {
    bstNone,      ///< It ran to its end, with success or not.
    bstCancelled, ///< A person called it off: in its progress window, or by not trusting its build events.
    bstRefused    ///< It never began: an add-on refused it, or a file that it compiles could not be saved.
};

struct TOTABuildEnd
{
    TOTABuildStop Stop = bstNone;
    /// Why it was refused; empty otherwise.
    TOTABuildRefusal Refusal;
};

struct IOTAProjectBuilder : virtual IInterface
{
    /// Works on the active configuration and platform, and returns the real result once all is done; the main thread
    /// serves its queue meanwhile. Modified files are saved first. The modal window "TProgressForm" waits for "OK"
    /// after a failure, and with AWait after a success too. Throws `EInvalidOpException` while another build runs.
    virtual bool BuildProject(TOTACompileMode AMode, bool AWait, bool AClearMessages = true) = 0;
};

/// Each start is followed by its finish inside the same `BuildProject`. A clean is announced only by `BeforeClean`.
struct IOTACompileNotifier : virtual IOTANotifier
{
    /// Options that are changed here already count for this build.
    virtual void ProjectCompileStarted(IOTAProject& /*AProject*/, TOTACompileMode /*AMode*/) {}
    /// All messages of the build are in the message view by now.
    virtual void ProjectCompileFinished(IOTAProject& /*AProject*/, TOTACompileResult /*AResult*/) {}
    /// Asked before a build or a clean begins, with the project's active configuration and platform as it will use
    /// them: an add-on that must not let it run says why, and it is not run. The others are asked all the same.
    virtual std::optional<TOTABuildRefusal> RefuseBuild(IOTAProject& /*AProject*/, TOTACompileMode /*AMode*/)
    {
        return std::nullopt;
    }
    virtual void ProjectGroupCompileStarted(TOTACompileMode /*AMode*/) {}
    virtual void ProjectGroupCompileFinished(TOTACompileResult /*AResult*/) {}
    /// Before a clean of the project's active configuration and platform deletes anything; ACancel calls it off.
    virtual void BeforeClean(IOTAProject& /*AProject*/, bool& /*ACancel*/) {}
};

/// What a build reads and writes, all with full paths.
struct TOTABuildFiles
{
    /// Every file that the build writes, or that a clean removes.
    TStringArray Written;
    /// The sources that the compiler may read: the project's own, and its inputs in every folder that it searches.
    TStringArray Sources;
    /// Where the compiler looks for units and include files.
    TStringArray SearchFolders;
};

struct IOTACompileServices : virtual IInterface
{
    static constexpr TGuid Iid{"{68C486EF-C079-4D40-B462-2C0DD21FE342}"};

    virtual int AddNotifier(TRef<IOTACompileNotifier> ANotifier) = 0;
    virtual void RemoveNotifier(int AIndex) = 0;
    /// What the project's `IOTAProjectBuilder` does.
    virtual bool CompileProject(IOTAProject& AProject, TOTACompileMode AMode, bool AWait, bool AClearMessages) = 0;
    /// Whether the last build was stopped rather than failed, and by whom: a person's Cancel is not an add-on's
    /// refusal, which says why. An add-on that sets ACancel in `BeforeCompile` or `BeforeClean` refuses too.
    virtual TOTABuildEnd LastBuildEnd() const = 0;
    /// What a build of the project's active configuration and platform in that mode would read and write, for an
    /// add-on that must refuse it before it starts. Throws where such a build cannot start at all.
    virtual TOTABuildFiles BuildFiles(IOTAProject& AProject, TOTACompileMode AMode) = 0;
};

} // namespace Kelm

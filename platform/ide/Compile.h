// Building projects, and hearing of builds.
#pragma once

#include "platform/ide/Notifier.h"
#include "platform/runtime/Text.h"

namespace Kelm {

struct IOTAProject;

// The numbers of both enumerations are part of the contract.
enum TOTACompileMode { cmOTAMake = 0, cmOTABuild = 1, cmOTAClean = 4 };
enum TOTACompileResult { crOTAFailed = 0, crOTASucceeded = 1, crOTABackground = 2 };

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
    /// Whether the last build did not fail but was called off: in its progress window, by a notifier before it
    /// began, or because a file that it compiles could not be saved.
    virtual bool LastBuildCancelled() const = 0;
    /// What a build of the project's active configuration and platform in that mode would read and write, for an
    /// add-on that must refuse it before it starts. Throws where such a build cannot start at all.
    virtual TOTABuildFiles BuildFiles(IOTAProject& AProject, TOTACompileMode AMode) = 0;
};

} // namespace Kelm

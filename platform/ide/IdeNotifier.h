// What the IDE announces about files and compilations; register with `IOTAServices::AddNotifier`.
#pragma once

#include "platform/ide/Notifier.h"

#include <string>

namespace Kelm {

struct IOTAProject;

/// The numbers are part of the contract.
enum TOTAFileNotification {
    ofnFileOpening = 0, ///< The only one that can be cancelled.
    ofnFileOpened = 1,
    ofnFileClosing = 2,
    ofnProjectDesktopLoad = 5,
    ofnActiveProjectChanged = 9 ///< The file name is empty when no project is active any more.
};

struct IOTAIDENotifier : virtual IOTANotifier
{
    static constexpr TGuid Iid{"{E052204F-ECE9-11D1-AB19-00C04FB16FB3}"};

    virtual void FileNotification(TOTAFileNotification /*ACode*/, const std::string& /*AFileName*/, bool& /*ACancel*/)
    {}
    virtual void BeforeCompile(IOTAProject& /*AProject*/, bool& /*ACancel*/) {}
    virtual void AfterCompile(bool /*ASucceeded*/) {}
};

/// Called in addition to the base's operations. An interface of its own, so that neither hides the other's overloads.
struct IOTAIDENotifier50 : virtual IOTANotifier
{
    static constexpr TGuid Iid{"{AC7D29F1-D9A9-11D2-A8C1-00C04FA32F53}"};

    virtual void BeforeCompile(IOTAProject& /*AProject*/, bool /*AIsCodeInsight*/, bool& /*ACancel*/) {}
    virtual void AfterCompile(bool /*ASucceeded*/, bool /*AIsCodeInsight*/) {}
};

struct IOTAIDENotifier80 : virtual IOTANotifier
{
    virtual void AfterCompile(IOTAProject& /*AProject*/, bool /*ASucceeded*/, bool /*AIsCodeInsight*/) {}
};

} // namespace Kelm

// The message view: one tab for each group. The first two groups, for builds and for their output, always exist.
#pragma once

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

class TCanvas;

enum TOTAMessageKind { otamkHint, otamkWarn, otamkError, otamkFatal, otamkInfo };

/// A line that an add-on supplies. The IDE holds it until its group is cleared, which the add-on must do before it is
/// unloaded. With a file name, a double click goes to that place.
struct IOTACustomMessage : virtual IInterface
{
    virtual std::string GetLineText() const = 0;
    virtual std::string GetFileName() const = 0;
    virtual int GetLineNumber() const = 0;
    virtual int GetColumnNumber() const = 0;
};

/// Offered by a line that paints itself. A selected line is painted by the IDE.
struct INTACustomDrawMessage : virtual IOTACustomMessage
{
    virtual TRect CalcRect(TCanvas& ACanvas) const = 0;
    virtual void Draw(TCanvas& ACanvas, const TRect& ARect) const = 0;
};

/// Offered by a line that may only matter to someone looking for a fault. A headless IDE leaves such lines out of its
/// standard output unless asked for them; the message view shows them all.
struct INTADebugMessage : virtual IOTACustomMessage
{
    virtual bool IsDebug() const = 0;
};

/// Offered by a line of a program's output that an add-on passes on. A group that keeps only its newest lines removes
/// such lines before the add-on's own and says which lines of which output it removed.
struct INTAOutputMessage : virtual IOTACustomMessage
{
    /// What the output is of, as a note about removed lines names it: "tms build".
    virtual std::string GetOutputName() const = 0;
    /// The line's place in that output, counted from 1.
    virtual std::size_t GetOutputLineNumber() const = 0;
};

struct IOTAMessageGroup : virtual IInterface
{
    virtual std::string GetGroupName() const = 0;
};

/// An empty group stands for the build group.
struct IOTAMessageServices : virtual IInterface
{
    static constexpr TGuid Iid{"{29E893DB-DD9A-4CEA-B2EE-57532E01A9B9}"};

    virtual int GetMessageGroupCount() const = 0;
    virtual TRef<IOTAMessageGroup> GetMessageGroup(int AIndex) const = 0;
    /// By name, ignoring case; empty when there is none.
    virtual TRef<IOTAMessageGroup> GetGroup(const std::string& AName) const = 0;
    /// Returns the existing group of that name, if any.
    virtual TRef<IOTAMessageGroup> AddMessageGroup(const std::string& AName) = 0;

    virtual void AddTitleMessage(const std::string& AText, const TRef<IOTAMessageGroup>& AGroup = {}) = 0;
    virtual void AddCustomMessage(TRef<IOTACustomMessage> AMessage, const TRef<IOTAMessageGroup>& AGroup = {}) = 0;
    virtual void ClearMessageGroup(const TRef<IOTAMessageGroup>& AGroup) = 0;
    virtual void ClearAllMessages() = 0;
};

} // namespace Kelm

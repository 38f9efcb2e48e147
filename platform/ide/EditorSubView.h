// Another view of an open file, offered on a tab beside its code. Each file gets a frame of its own, made when the
// user first turns to the view.
#pragma once

#include "platform/ide/EditActions.h"
#include "platform/ide/FrameClass.h"
#include "platform/runtime/Interface.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

struct IOTAModule;

/// A context stands for the file; `IOTAEditorViewServices` tells which. The view object is the frame.
struct INTACustomEditorSubView : virtual IInterface
{
    static constexpr TGuid Iid{"{655AA26C-5898-4DB5-B21F-4F55E9B2B407}"};

    virtual std::string GetCaption() = 0;
    virtual std::string GetViewIdentifier() = 0;
    /// The lowest number gets the first tab after the code.
    virtual int GetPriority() = 0;
    virtual bool Handles(IInterface* AContext) = 0;
    virtual TFrameClass GetFrameClass() = 0;
    virtual void FrameCreated(TFrame* AFrame) = 0;

    /// The view comes to the front. Repeated while it shows when the file is reloaded under it, and once the running
    /// handlers have returned when something else writes to the buffer; not for what the view writes itself.
    virtual void Display(IInterface* /*AContext*/, TFrame* /*AViewObject*/) {}
    /// The user turns to another view of the same file.
    virtual void Hide(IInterface* /*AContext*/, TFrame* /*AViewObject*/) {}
    /// The frame is about to be freed.
    virtual void ViewClosed(IInterface* /*AContext*/, TFrame* /*AViewObject*/) {}

    virtual TEditState GetEditState(IInterface* /*AContext*/, TFrame* /*AViewObject*/) { return {}; }
    virtual bool EditAction(IInterface* /*AContext*/, TEditAction /*AAction*/, TFrame* /*AViewObject*/)
    {
        return false;
    }
};

struct IOTAEditorViewServices : virtual IInterface
{
    static constexpr TGuid Iid{"{75FE2D18-622B-4198-A092-ADD1E91612BD}"};

    /// Returns the handle for unregistering.
    virtual int RegisterEditorSubView(TRef<INTACustomEditorSubView> ASubView) = 0;
    /// Closes the view in every file and frees its frames.
    virtual void UnregisterEditorSubView(int AHandle) = 0;
    virtual std::optional<std::string> ContextToFileName(IInterface* AContext) const = 0;
    virtual TRef<IOTAModule> ContextToModule(IInterface* AContext) const = 0;
    /// Brings the open file's tab to the front, turned to the view of that identifier; false when the file has no tab
    /// or is not offered that view.
    virtual bool ShowSubView(const std::string& AFileName, std::string_view AIdentifier) = 0;
};

} // namespace Kelm

// The IDE's own to-do list, which it collects from comments in the sources: `// TODO 1 -oOwner -cCategory : text`.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

/// Where an item comes from.
enum TOTAToDoKind { tdkSourceComment = 0 };

struct IOTAToDoItem : virtual IInterface
{
    virtual std::string GetText() const = 0;
    /// 0 to 255.
    virtual int GetPriority() const = 0;
    virtual std::string GetCategory() const = 0;
    /// The full path of the source that holds it.
    virtual std::string GetModuleName() const = 0;
    virtual std::string GetOwner() const = 0;
    virtual int GetKind() const = 0;
    /// A DONE comment is checked.
    virtual bool GetChecked() const = 0;
    /// Writes TODO or DONE into the source's buffer as one undo step. Throws when the buffer has changed there.
    virtual void SetChecked(bool AChecked) = 0;
    virtual bool GetCanEdit() const = 0;
    virtual bool GetCanDelete() const = 0;
    virtual bool GetCanShow() const = 0;
    /// Opens the source and shows the comment's line.
    virtual void Show() = 0;
};

struct IOTAToDoServices : virtual IInterface
{
    static constexpr TGuid Iid{"{F8FC00EF-E61A-11D2-AA99-00C04FA35CE8}"};

    /// As the last `UpdateList` found them.
    virtual int GetItemCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTAToDoItem> GetItem(int AIndex) const = 0;
    /// Reads the open projects' units and the open sources again.
    virtual void UpdateList() = 0;
};

} // namespace Kelm

// Lists of lines, as list controls and memos expose them. Main thread only. A bad index raises EListError.
#pragma once

#include "platform/ui/core/Events.h"
#include "platform/ui/core/Persistent.h"

#include <vector>

namespace Kelm {

class TStrings : public TPersistent
{
public:
    KELM_PUBLISHED

    virtual int Count() const = 0;
    virtual std::string Get(int AIndex) const = 0;
    virtual void Put(int AIndex, const std::string& AText) = 0;
    virtual void Insert(int AIndex, const std::string& AText) = 0;
    virtual void Delete(int AIndex) = 0;
    /// Replaces all lines in one step; they have no objects.
    virtual void Assign(std::vector<std::string> ALines) = 0;
    /// The object that goes with a line, which the list does not own; null when none.
    virtual TPersistent* Objects(int AIndex) const;
    virtual void PutObject(int AIndex, TPersistent* AObject);

    std::string operator[](int AIndex) const { return Get(AIndex); }
    /// Returns the new line's index.
    int Add(const std::string& AText);
    int AddObject(const std::string& AText, TPersistent* AObject);
    /// The first line that has that object; -1 when none.
    int IndexOfObject(const TPersistent* AObject) const;
    void Clear() { Assign({}); }
    /// Ignores case; -1 when there is no such line.
    int IndexOf(std::string_view AText) const;
    std::vector<std::string> ToVector() const;
    /// Every line followed by CR LF.
    std::string Text() const;
    /// Splits at CR LF, LF and CR.
    void SetText(std::string_view AText);
};

enum TListChange { lcInserted, lcDeleted, lcReplaced, lcReset };

class TStringList : public TStrings
{
public:
    int Count() const override;
    std::string Get(int AIndex) const override;
    void Put(int AIndex, const std::string& AText) override;
    void Insert(int AIndex, const std::string& AText) override;
    void Delete(int AIndex) override;
    void Assign(std::vector<std::string> ALines) override;
    TPersistent* Objects(int AIndex) const override;
    void PutObject(int AIndex, TPersistent* AObject) override;

    /// After each change, with the line's index.
    TSignal<TListChange, int> Changed;

private:
    std::vector<std::string> FLines;
    /// As long as FLines.
    std::vector<TPersistent*> FObjects;
};

/// Where the line at AIndex is after a change at AChangedIndex; -1 when it is gone.
int IndexAfterChange(int AIndex, TListChange AChange, int AChangedIndex);
/// Raises EListError unless 0 <= AIndex < ACount.
void CheckListIndex(int AIndex, std::size_t ACount);

} // namespace Kelm

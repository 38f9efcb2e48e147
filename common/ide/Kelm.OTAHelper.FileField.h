// A file name that the user types or chooses: a caption, an edit, and a "..." button that opens the file dialog on
// what the edit holds and puts the chosen file into it. The owner lays the three out (EditAndButton for the second
// column of a grid) and localises them under its own class; the filter is a text of the module. Main thread only.
#pragma once

#include "platform/ui/Layout.h"

#include <string>

namespace Kelm {

class TButton;
class TComponent;
class TEdit;
class TLabel;

struct TFileFieldNames
{
    std::string Label;
    std::string Edit;
    std::string Button;
};

class TFileField
{
public:
    /// AFilterKey and AFilter name the filter as Loc::Text does, "Programs (*.exe)|*.exe|All files (*.*)|*.*".
    TFileField(TComponent& AOwner, const TFileFieldNames& ANames, const std::string& ACaption, std::string AFilterKey,
               std::string AFilter);
    TFileField(const TFileField&) = delete;
    TFileField& operator=(const TFileField&) = delete;

    TLayoutItem EditAndButton() const;

    TLabel& Label;
    TEdit& Edit;
    TButton& Button;

private:
    void Browse() const;

    std::string FFilterKey;
    std::string FFilter;
};

} // namespace Kelm

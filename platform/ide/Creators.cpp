/*
 * Keeps a text in an object behind `IOTAFile`, whose class stays private here; each `GetSource`
 * call returns a fresh copy.
 */
#include "platform/ide/Creators.h"

namespace Kelm {

namespace {

class TStringFile : public TInterfacedObject<IOTAFile>
{
public:
    explicit TStringFile(std::string AText) : FText(std::move(AText)) {}

    std::string GetSource() const override { return FText; }

private:
    std::string FText;
};

} // namespace

TRef<IOTAFile> StringToIOTAFile(std::string AText)
{
    return MakeRef<TStringFile>(std::move(AText));
}

} // namespace Kelm

// The entry point of every test program. Each test gets empty user folders of its own.
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

class TPrivateUserFolders : public testing::EmptyTestEventListener
{
public:
    TPrivateUserFolders() { Renew(); }
    void OnTestStart(const testing::TestInfo&) override { Renew(); }

private:
    void Renew() { Kelm::Testing::UsePrivateUserFolders(FFolder.emplace()); }

    std::optional<Kelm::Testing::TScratchFolder> FFolder;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TPrivateUserFolders);
    return RUN_ALL_TESTS();
}

#include "platform/os/CommandLine.h"
#include "platform/os/FileWrite.h"
#include "sbom/engine/detection/packages/Packages.h"
#include "sbom/engine/detection/tests/DetectionFixture.h"

namespace Kelm::Sbom {
namespace {

using namespace testing;

class GitPackages : public TDetectionTest
{
protected:
    std::string Git(const std::string& AArguments) const
    {
        return Tool(SplitCommandLine("git -c user.name=T -c user.email=t@example.org " + AArguments), "lib");
    }

    void CreateRepository(const std::string& AOptions = {}) const
    {
        FTemp.Write("lib/Unit.pas", "first");
        Git("init -q -b main " + AOptions);
        Git("add .");
        Git("commit -q -m first");
    }

    TPackage Read(std::string_view AFolder = "lib") const { return TPackage::Create(FTemp / AFolder); }

    /// The version is the same from loose files and from packed ones.
    void ExpectVersion(const std::string& AExpected) const
    {
        EXPECT_EQ(Read().Version, AExpected) << "loose";
        Git("gc -q");
        EXPECT_EQ(Read().Version, AExpected) << "packed";
    }
};

TEST_F(GitPackages, TheBestTagAtHeadIsTheVersion)
{
    for (const auto* format : {"sha1", "sha256"}) {
        SCOPED_TRACE(format);
        DeleteTree(FTemp / "lib");
        CreateRepository(std::string("--object-format=") + format);
        Git("tag -a -m old 9.0");
        Git("commit -q --allow-empty -m second");
        ExpectVersion(Git("rev-parse HEAD").substr(0, 7));

        Git("tag release/2.0");
        ExpectVersion("release/2.0");

        Git("tag -a -m x 1.9");
        Git("tag -a -m x 1.10");
        Git("-c advice.nestedTag=false tag -a -m nested 1.11 1.10");
        ExpectVersion("1.11");

        Git("tag -f 1.11 HEAD~1");
        Git("checkout -q --detach HEAD~1");
        ExpectVersion("9.0");
    }
    EXPECT_THAT(TakeProblems(), IsEmpty());
}

TEST_F(GitPackages, ALinkedWorktreeHasItsOwnHeadAndSharesTheRest)
{
    CreateRepository();
    Git("tag -a -m x v1");
    Git("remote add origin git@github.com:acme/json.git");
    Git("worktree add -q -b old ../copy");
    Git("commit -q --allow-empty -m second");
    EXPECT_EQ(Read("copy").Purl(), "pkg:github/acme/json@v1");
}

TEST_F(GitPackages, TheRemoteGivesThePurlInBothModesAndLosesItsCredentials)
{
    CreateRepository();
    Git("tag 1.0");
    EXPECT_EQ(Read().Purl(), "pkg:generic/lib@1.0");
    const std::pair<std::string, const char*> cases[] = {
        {"https://me:secret@www.gitlab.com/group/sub/tool.git?token=secret", "pkg:gitlab/group/sub/tool@1.0"},
        {"ssh://git@bitbucket.org/acme/tool", "pkg:bitbucket/acme/tool@1.0"},
        {"https://git.example.org/tool", "pkg:generic/lib@1.0?vcs_url=git%2Bhttps%3A%2F%2Fgit.example.org%2Ftool"}};
    for (const auto& [remote, purl] : cases) {
        Git("config remote.origin.url " + remote);
        for (const auto mode : {gmPassive, gmActive}) {
            GetConfig().SetGitScanMode(mode);
            EXPECT_EQ(Read().Purl(), purl);
            EXPECT_THAT(Read().ToComponent(false).ToString(), Not(HasSubstr("secret")));
        }
    }
    const auto log = TakeLog();
    EXPECT_THAT(log, testing::Contains("Git: user info and query removed from the URL at the remote of lib"));
    EXPECT_THAT(log, Each(Not(HasSubstr("secret"))));
}

TEST_F(GitPackages, OnlyGitItselfSeesChangesAndItsChatterIsNoVersion)
{
    CreateRepository();
    Git("tag 1.0");
    Git("remote add origin https://example.org/lib");
    FTemp.Write("lib/Unit.pas", "changed");
    GetConfig().SetGitScanMode(gmActive);
    SetVariable("GIT_TRACE", "2");
    EXPECT_EQ(Read().Version, "1.0-dirty");

    SetVariable("PATH", FTemp / "nowhere");
    EXPECT_EQ(Read().Version, "1.0");
    EXPECT_THAT(TakeProblems(),
                ElementsAre("Warning: Git (active): git.exe not found on PATH - reading lib passively"));
}

TEST_F(GitPackages, HostileRefsAndDamagedObjectsDoNoHarm)
{
    CreateRepository();
    const auto commit = Git("rev-parse HEAD");
    Git("tag -a -m x 1.0");
    const auto tag = Git("rev-parse 1.0");
    const auto object = fmt::format("lib/.git/objects/{}/{}", tag.substr(0, 2), tag.substr(2));
    DeleteFile(FTemp / object);
    FTemp.Write(object, "no zlib");
    EXPECT_EQ(Read().Version, commit.substr(0, 7));
    EXPECT_THAT(TakeProblems(), ElementsAre(StartsWith("Warning: Git (passive): cannot read object " + tag)));

    const auto outside = FTemp.Write("secret", commit);
    FTemp.Write("lib/.git/refs/heads/loop", "ref: refs/heads/loop");
    for (const std::string& ref : TStringArray{"../../secret", "refs\\..\\..\\..\\secret", outside}) {
        FTemp.Write("lib/.git/HEAD", "ref: " + ref);
        EXPECT_EQ(Read().Version, "") << ref;
        EXPECT_THAT(TakeProblems(),
                    ElementsAre(StartsWith("Warning: Git (passive): the ref \"" + ReplaceAll(ref, FTemp.Path(), "~") +
                                           "\" leads out of the git folder")))
            << ref;
    }
    FTemp.Write("lib/.git/HEAD", "ref: refs/heads/loop");
    EXPECT_EQ(Read().Version, "");
}

} // namespace
} // namespace Kelm::Sbom

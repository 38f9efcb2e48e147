/*
 * Asks the trust service about pairs of project file and client library, and checks which answers
 * it remembers. The model IDE plays the user from a queue of prepared answers.
 */
#include "platform/ide/IdeServices.h"
#include "platform/ide/Trust.h"
#include "workbench/testing/TestModel.h"

#include <gtest/gtest.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;

TEST(ProjectTrust, KeepsAYesForThatFileAndLibraryAloneAndAsksAgainAfterANo)
{
    TTestModel ide;
    const auto trust = IdeService<IOTATrustServices>();
    ASSERT_TRUE(trust) << "plug-ins reach it through the IDE's services";
    // Four answers serve six cases, so two cases must be settled from memory.
    ide.LibraryAnswers = {taRefused, taAllowed, taNobodyToAsk, taAllowed};
    const struct
    {
        const char* File;
        const char* Library;
        TTrustAnswer Answer;
    } cases[] = {
        {"/p/Invoice.db.json", "/lib/libx.so", taRefused}, {"/p/Invoice.db.json", "/lib/libx.so", taAllowed},
        {"/p/Invoice.db.json", "/lib/libx.so", taAllowed}, {"/q/Invoice.db.json", "/lib/libx.so", taNobodyToAsk},
        {"/p/Invoice.db.json", "/lib/liby.so", taAllowed}, {"/p/Invoice.db.json", "/lib/libx.so", taAllowed}};
    // Cases 1 and 2 ask because a refusal is not kept; 3 and 6 reuse the yes. Case 4 has another
    // folder and case 5 another library, so both ask.
    for (const auto& [file, library, answer] : cases)
        EXPECT_EQ(trust->TrustClientLibrary(file, library), answer) << file << " " << library;
    EXPECT_TRUE(ide.LibraryAnswers.empty()) << "each new pair was asked about";
}

} // namespace
} // namespace Kelm::Workbench

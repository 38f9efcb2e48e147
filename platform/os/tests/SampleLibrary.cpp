/*
 * Answers resource lookups through one static string, so each call overwrites the last answer.
 */
#include "platform/os/tests/SampleLibrary.h"

#include "platform/os/Resources.h"

const char* SampleText(const char* AName)
{
    static std::string text;
    text = Kelm::OwnResources().Find(AName).value_or("(none)");
    return text.c_str();
}

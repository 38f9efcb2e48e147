#pragma once

/// A resource of whichever module this static library is linked into.
const char* SampleText(const char* AName);

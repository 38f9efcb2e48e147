#pragma once

/// Marks a function that a module exports by name. It must also be listed in the module's EXPORTS.
#define KELM_EXPORT extern "C" __attribute__((visibility("default")))

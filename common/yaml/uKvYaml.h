// The suite's YAML library: include this to read or write YAML. docs/yaml.md describes the dialect.
// A tree and its handles are used by one thread at a time.
//
//     const TkvYamlMap root(text);
//     const auto id = root.GetByPath("application.id").TryGet<std::string>().value_or("");
#pragma once

#include "common/yaml/uKvYaml.Collections.h"
#include "common/yaml/uKvYaml.Errors.h"
#include "common/yaml/uKvYaml.Nodes.h"
#include "common/yaml/uKvYaml.Notify.h"
#include "common/yaml/uKvYaml.Rec.h"

// How the products window and its dialogs ask the plug-in for what only it knows, without calling it: a request is a
// JSON object text, the answer one too. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Kelm::SmartSetup {

/// Takes the request's JSON text and returns the answer's.
using TSmartSetupRequestHandler = std::function<std::string(const std::string& ARequest)>;
/// Takes a product id and returns the product-meta object's JSON text, "{}" when nothing is known.
using TProductMetaProvider = std::function<std::string(const std::string& AProductId)>;

} // namespace Kelm::SmartSetup

// How a modal form ended.
#pragma once

namespace Kelm {

struct TTypeInfo;

/// Other numbers are allowed too.
enum TModalResult : int {
    mrNone,
    mrOk,
    mrCancel,
    mrAbort,
    mrRetry,
    mrIgnore,
    mrYes,
    mrNo,
    mrClose,
    mrAll = 12,
    mrNoToAll,
    mrYesToAll
};
TTypeInfo TypeInfoOf(TModalResult);

} // namespace Kelm

// What the IDE knows about the code in an editor without building: the errors that it underlines, and the declaration
// and hint for a place. A manager handles the files of one language; answers of its asynchronous requests arrive on a
// thread of its own, never the main thread.
#pragma once

#include "platform/ide/EditView.h"

#include <functional>
#include <string>
#include <vector>

namespace Kelm {

/// Severity 1 is an error, 2 a warning, 3 a hint. `Stop` is behind the last character.
struct TOTAErrorInfo
{
    std::string Text;
    TOTACharPos Start;
    TOTACharPos Stop;
    int Severity = 1;
};

/// Offered by the modules of source files that a code-insight manager checks.
struct IOTAModuleErrors : virtual IInterface
{
    static constexpr TGuid Iid{"{8626BF14-1526-4B88-826E-0935DB0DBB25}"};

    /// The errors of the last check; the buffer may have changed since.
    virtual std::vector<TOTAErrorInfo> GetErrors(const std::string& AFileName) = 0;
};

/// For both: the target file, its line and 0-based character index, or AIsError with the reason.
using TOTAGotoDefinitionCallBackEx = std::function<void(const std::string& AFileName, int ALine, int ACharIndex,
                                                        bool AIsError, const std::string& AMessage)>;
using TOTAHintTextCallBack = std::function<void(const std::string& AHint, bool AIsError, const std::string& AMessage)>;

/// The kinds that `AsyncCanInvoke` takes.
enum TOTAInvokeKind { ikCodeCompletion = 1, ikParameterHints = 2, ikBrowse = 3, ikHint = 4 };

struct IOTACodeInsightManager : virtual IInterface
{
    virtual std::string GetName() const = 0;
    virtual std::string GetIDString() const = 0;
    virtual bool GetEnabled() const = 0;
    virtual bool HandlesFile(const std::string& AFileName) const = 0;
    /// The declaration of the word at the cursor of the query context's view. False when there is none.
    virtual bool GotoDefinition(std::string& AFileName, int& ALine, int AIndex) = 0;
    /// The hint for the word at that place of the query context's file; empty when there is none.
    virtual std::string GetHintText(int ALine, int ACol) = 0;
};

struct IOTAAsyncCodeInsightManager : virtual IInterface
{
    static constexpr TGuid Iid{"{2BB78A32-BF68-4223-9993-50A0688204E4}"};

    virtual bool AsyncEnabled() const = 0;
    virtual bool AsyncCanInvoke(int AKind) const = 0;
    /// Returns the request's id. The column counts from 1.
    virtual int AsyncGetHintText(const std::string& AFileName, int ALine, int ACol, TOTAHintTextCallBack ACallBack) = 0;
    /// After it returns the request's call-back is not called, nor running.
    virtual void CancelRequest(int AId) = 0;
};

struct IOTAAsyncCodeInsightManager290 : virtual IInterface
{
    static constexpr TGuid Iid{"{704B0D6A-8152-4BAA-91CC-DCE8D0E0C62A}"};

    /// Returns the request's id. The character index counts from 0.
    virtual int AsyncGotoDefinition(const std::string& AFileName, int ALine, int ACharIndex,
                                    TOTAGotoDefinitionCallBackEx ACallBack) = 0;
};

struct IOTACodeInsightServices : virtual IInterface
{
    static constexpr TGuid Iid{"{FD980885-AF2D-4D29-8EFB-2EAE52C37596}"};

    virtual int GetCodeInsightManagerCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTACodeInsightManager> GetCodeInsightManager(int AIndex) const = 0;
    /// What the synchronous questions of a manager refer to; empty for none.
    virtual void SetQueryContext(TRef<IOTAEditView> AView, TRef<IOTACodeInsightManager> AManager) = 0;
};

} // namespace Kelm

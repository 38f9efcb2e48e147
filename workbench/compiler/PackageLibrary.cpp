/*
 * Generates two Pascal sources that work as a pair: a wrapper library that exports the package's
 * entry points, and a helper unit that the library uses to run the package's unit initialization
 * and finalization on request. The library source calls the helper's two routines by name and
 * relies on its place in the uses clause, so changes to either text must be checked against the
 * other. DeclaresRegister reads units that are already compiled, so the answers needed for
 * ARegistering exist only after the package's units have been built.
 */
#include "workbench/compiler/PackageLibrary.h"

#include "platform/os/Path.h"
#include "workbench/compiler/UnitIndex.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace Kelm::Workbench {

namespace {

// Pascal names ignore case, hence SameText. The options are compared as serialized text, so a
// function, or a procedure that carries any further option, does not count; neither does an
// overload with parameters.
bool IsParameterlessRegister(const TJson& ASymbol)
{
    return ASymbol["Type"] == "proc" && SameText(ASymbol["Name"].Text(), "Register") && !ASymbol.Has("Params") &&
           ASymbol["Options"].ToString() == R"(["procedure"])";
}

// Keeps the order of the files, which becomes the order of the uses clause and of the Register
// calls.
TStringArray UnitNames(const TStringArray& AFiles)
{
    TStringArray names;
    for (const auto& file : AFiles)
        names.push_back(ExtractFileStem(file));
    return names;
}

} // namespace

bool DeclaresRegister(const std::string& ACompiledUnit)
{
    const auto dump = DumpCompiledUnit(ACompiledUnit, "to find the Register procedures of a package's units");
    // One match is enough, and a unit with an empty interface yields false.
    return std::ranges::any_of(dump["Interface"].Items(), IsParameterlessRegister);
}

// "bplMyComponents370.2" holds a version, which would end the name; a prefix of the user's may begin with a digit.
// The compiler takes no letter beyond ASCII in a name.
std::string PackageLibraryName(const TPackageRequest& APackage)
{
    // The underscore in front is provisional: it stays if a digit follows or the name is empty.
    // "370.2" becomes "_370_2", "My.Pack" becomes "_My_Pack" and then "My_Pack", and "" becomes
    // "_". The loop works on bytes, so a letter of two UTF-8 bytes turns into two underscores.
    std::string name = "_";
    for (const char byte : APackage.Name)
        name += IsAsciiAlnum(byte) || byte == '_' ? byte : '_';
    return name.size() > 1 && !std::isdigit(static_cast<unsigned char>(name[1])) ? name.substr(1) : name;
}

std::string PackageLibrarySource(const TPackageRequest& APackage, const TStringArray& ARegistering)
{
    TStringArray calls;
    // Each call is qualified with its unit, since a bare Register would reach just one of several
    // units that declare it.
    for (const auto& name : UnitNames(ARegistering))
        calls.push_back(fmt::format("      {}.Register;", name));
    // A new package contains no unit yet.
    TStringArray used{"BaseUnix", "Classes", "SysUtils", HeldUnitsUnit};
    // The package's units must follow HeldUnitsUnit, which holds back what comes after it in the
    // runtime's table; a unit placed before it would be initialized while the library loads.
    std::ranges::copy(UnitNames(APackage.Units), std::back_inserter(used));
    // Braces that belong to the Pascal text are doubled, because fmt reads single ones as
    // placeholders. The Register calls share one try block with InitializeHeldUnits, so the first
    // exception skips the calls after it and is reported once. Without calls, a lone semicolon
    // stands in as an empty statement.
    return fmt::format(R"(library {0};

{{ Made by the workbench from the package's source; changes are lost. }}

uses
  {1};

type
  TComponentReport = procedure(AContext: Pointer; APage, AClassName, AUnitName: PAnsiChar); cdecl;

const
  FaultSignals: array[0..3] of LongInt = (SIGFPE, SIGSEGV, SIGBUS, SIGILL);

var
  Report: TComponentReport;
  ReportContext: Pointer;
  HostHandlers: array[0..3] of SigActionRec;

procedure InstallRuntimeHandler(ASignal: LongInt; out AOld: SigActionRec); external name '_FPC_INSTALLDEFAULTSIGHANDLER';

{{ A library leaves the signal handlers to its host, so a fault in a unit's code would end the host. While the units'
  initialization, Register and finalization run, the runtime's handlers turn faults into exceptions. }}
procedure CatchFaults;
var
  I: Integer;
begin
  for I := Low(FaultSignals) to High(FaultSignals) do
    InstallRuntimeHandler(FaultSignals[I], HostHandlers[I]);
end;

procedure RestoreHostHandlers;
var
  I: Integer;
begin
  for I := Low(FaultSignals) to High(FaultSignals) do
    FpSigAction(FaultSignals[I], @HostHandlers[I], nil);
end;

procedure ReportComponents(const APage: string; AClasses: array of TComponentClass);
var
  I: Integer;
begin
  for I := Low(AClasses) to High(AClasses) do
    Report(ReportContext, PAnsiChar(AnsiString(APage)), PAnsiChar(AnsiString(AClasses[I].ClassName)),
      PAnsiChar(AnsiString(AClasses[I].UnitName)));
end;

procedure {2}(AReport: TComponentReport; AContext: Pointer); cdecl;
begin
  Report := AReport;
  ReportContext := AContext;
  RegisterComponentsProc := @ReportComponents;
  CatchFaults;
  try
    try
      InitializeHeldUnits;
{3}
    except
      on E: Exception do
        Report(ReportContext, nil, PAnsiChar(AnsiString(E.ClassName + ': ' + E.Message)), nil);
    end;
  finally
    RestoreHostHandlers;
    RegisterComponentsProc := nil;
  end;
end;

procedure {4}(AReport: TComponentReport; AContext: Pointer); cdecl;
var
  Failure: string;
begin
  CatchFaults;
  try
    Failure := FinalizeHeldUnits;
  finally
    RestoreHostHandlers;
  end;
  if Failure <> '' then
    AReport(AContext, nil, PAnsiChar(AnsiString(Failure)), nil);
end;

exports {2}, {4};

begin
end.
)",
                       PackageLibraryName(APackage), fmt::join(used, ", "), RegisterPackageExport,
                       calls.empty() ? "      ;" : Join(calls, "\n"), FinalizePackageExport);
}

std::string HeldUnitsSource()
{
    // While a unit's initialization runs, InitCount still counts the units before it. If this unit
    // is fifth of eight, InitCount is 4, FirstHeld is 6 and Held takes the three entries 6 to 8.
    // InitializeHeldUnits puts a FinalProc back only after that unit's InitProc has returned.
    // FinalizeHeldUnits clears each entry before calling it, so neither a second call nor the
    // runtime's own finalization at unload runs it again.
    return fmt::format(R"(unit {0};

{{ Made by the workbench; changes are lost.

  A library initializes its units while it is being loaded and finalizes them while it is being unloaded, where an
  exception or a fault would end the host. This unit comes right after the runtime's: it takes the units after it out
  of the runtime's table, and the library initializes them when the host asks for its components and finalizes them
  when the host asks it to, where a failure is reported. A unit whose initialization has not run is not finalized. }}

{{$mode objfpc}}

interface

procedure InitializeHeldUnits;
{{ All that were initialized, newest first, each once; the first failure as "class: message", or ''. }}
function FinalizeHeldUnits: string;

implementation

uses
  SysUtils;

type
  TUnitProcs = record
    InitProc, FinalProc: TProcedure;
  end;

  TUnitTable = record
    TableCount, InitCount: PtrUInt;
    Procs: array[1..High(Word)] of TUnitProcs;
  end;

var
  Units: TUnitTable; external name 'INITFINAL';
  Held: array of TUnitProcs;
  FirstHeld: PtrUInt;

procedure HoldLaterUnits;
var
  I: PtrUInt;
begin
  FirstHeld := Units.InitCount + 2;
  SetLength(Held, Units.TableCount + 1 - FirstHeld);
  for I := FirstHeld to Units.TableCount do
  begin
    Held[I - FirstHeld] := Units.Procs[I];
    Units.Procs[I].InitProc := nil;
    Units.Procs[I].FinalProc := nil;
  end;
end;

procedure InitializeHeldUnits;
var
  I: Integer;
begin
  for I := 0 to High(Held) do
  begin
    if Assigned(Held[I].InitProc) then
      Held[I].InitProc();
    Units.Procs[FirstHeld + PtrUInt(I)].FinalProc := Held[I].FinalProc;
  end;
  Held := nil;
end;

function FinalizeHeldUnits: string;
var
  I: PtrUInt;
  Final: TProcedure;
begin
  Result := '';
  for I := Units.TableCount downto FirstHeld do
  begin
    Final := Units.Procs[I].FinalProc;
    Units.Procs[I].FinalProc := nil;
    if Assigned(Final) then
      try
        Final();
      except
        on E: Exception do
          if Result = '' then
            Result := E.ClassName + ': ' + E.Message;
      end;
  end;
end;

initialization
  HoldLaterUnits;
end.
)",
                       HeldUnitsUnit);
}

} // namespace Kelm::Workbench

{ TinyMoney 1.2.0: amounts of money as whole cents, so that sums are exact.
  SPDX-License-Identifier: MIT }
unit TinyMoney;

interface

uses
  SysUtils;

type
  TCents = Int64;
  EMoneyError = class(Exception);

{ Reads "12", "12.5" or "12.50". }
function ParseMoney(const AText: string): TCents;
function FormatMoney(AAmount: TCents): string;
{ Rounds half a cent away from zero, as tax offices do. }
function PercentOf(AAmount: TCents; APercent: Integer): TCents;

implementation

function IsNumber(const AText: string): Boolean;
var
  Digit: Char;
begin
  Result := AText <> '';
  for Digit in AText do
    if (Digit < '0') or (Digit > '9') then
      Result := False;
end;

function ParseMoney(const AText: string): TCents;
var
  Point, Decimals: Integer;
  Digits: string;
begin
  Digits := AText;
  Decimals := 0;
  Point := Pos('.', Digits);
  if Point > 0 then
  begin
    Decimals := Length(Digits) - Point;
    Delete(Digits, Point, 1);
  end;
  if not IsNumber(Digits) or (Decimals > 2) then
    raise EMoneyError.CreateFmt('"%s" is not an amount of money', [AText]);
  Result := StrToInt64(Digits + StringOfChar('0', 2 - Decimals));
end;

function FormatMoney(AAmount: TCents): string;
begin
  Result := Format('%d.%.2d', [Abs(AAmount) div 100, Abs(AAmount) mod 100]);
  if AAmount < 0 then
    Result := '-' + Result;
end;

function PercentOf(AAmount: TCents; APercent: Integer): TCents;
begin
  Result := (Abs(AAmount) * APercent + 50) div 100;
  if AAmount < 0 then
    Result := -Result;
end;

end.

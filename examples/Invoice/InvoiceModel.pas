{ An invoice: its lines and its totals. }
unit InvoiceModel;

interface

uses
  TinyMoney;

type
  TTaxRate = (trStandard, trReduced);

  TInvoiceLine = record
    Article: string;
    Quantity: Integer;
    UnitPrice: TCents;
    Rate: TTaxRate;
  end;

  TInvoice = class
  private
    FCustomer: string;
    FLines: array of TInvoiceLine;
    function GetLine(AIndex: Integer): TInvoiceLine;
  public
    constructor Create(const ACustomer: string);
    procedure Add(const AArticle: string; AQuantity: Integer; const APrice: string; ARate: TTaxRate);
    function Count: Integer;
    function NetAt(ARate: TTaxRate): TCents;
    function TaxAt(ARate: TTaxRate): TCents;
    function Total: TCents;
    property Customer: string read FCustomer;
    property Lines[AIndex: Integer]: TInvoiceLine read GetLine;
  end;

const
  TaxPercent: array[TTaxRate] of Integer = (19, 7);

implementation

constructor TInvoice.Create(const ACustomer: string);
begin
  inherited Create;
  FCustomer := ACustomer;
end;

procedure TInvoice.Add(const AArticle: string; AQuantity: Integer; const APrice: string; ARate: TTaxRate);
var
  Line: TInvoiceLine;
begin
  Line.Article := AArticle;
  Line.Quantity := AQuantity;
  Line.UnitPrice := ParseMoney(APrice);
  Line.Rate := ARate;
  SetLength(FLines, Count + 1);
  FLines[Count - 1] := Line;
end;

function TInvoice.Count: Integer;
begin
  Result := Length(FLines);
end;

function TInvoice.GetLine(AIndex: Integer): TInvoiceLine;
begin
  Result := FLines[AIndex];
end;

function TInvoice.NetAt(ARate: TTaxRate): TCents;
var
  Line: TInvoiceLine;
begin
  Result := 0;
  for Line in FLines do
    if Line.Rate = ARate then
      Inc(Result, Line.Quantity * Line.UnitPrice);
end;

// Tax is rounded once for each rate, not for each line.
function TInvoice.TaxAt(ARate: TTaxRate): TCents;
begin
  Result := PercentOf(NetAt(ARate), TaxPercent[ARate]);
end;

function TInvoice.Total: TCents;
var
  Rate: TTaxRate;
begin
  Result := 0;
  for Rate := Low(TTaxRate) to High(TTaxRate) do
    Inc(Result, NetAt(Rate) + TaxAt(Rate));
end;

end.

unit MyThing;

interface

uses
  Classes;

type
  TMyThing = class(TComponent)
  private
    FCount: Integer;
  published
    property Count: Integer read FCount write FCount default 0;
  end;

procedure Register;

implementation

procedure Register;
begin
  RegisterComponents('Samples', [TMyThing]);
end;

end.

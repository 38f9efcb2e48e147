inherited AddressDialog: TAddressDialog
  Caption = 'Adresse '#228'ndern '#8211' Gr'#246#223'e'
  ClientHeight = 240
  ExplicitWidth = -1
  Tag = 5000000000
  inherited ButtonPanel: TPanel
    inherited OkButton: TButton
      Caption = #220'bernehmen'
    end
  end
  inline AddressFrame: TAddressFrame [0]
    Left = 8
    TabOrder = 1
    inherited StreetEdit: TEdit
      Text = #55357#56832
    end
  end
  object Gauge: TThirdPartyGauge
    Needle.Color = clRed
    Zones = <
      item
        From = 0.250000000000000000
        Caption = 'low'
      end
      item
        From = 0.75s
      end>
    Modes = []
    Price = 12.5c
    Since = 45000.5d
    Target = Owner.Frame1
    Link = nil
    Empty = Null
    Glyph = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      20}
    object TLegend
      Items.Strings = (
        'a'
        (
          1
          -2))
    end
  end
end

/*
 * Holds the test company as one block of SQL inserts and hands it out as text; running it is up to
 * the caller. The rows come in contrasting pairs, so that a wrong filter or join changes the
 * result: customers of two agents, a list price that ended in 2023 beside open ones, an article
 * whose VAT code "99" has no row in TabIva. In key columns the text "~ç~" fills the place where
 * other rows have a real code. The statements are separated by semicolons, with none after the
 * last.
 */
#include "tests/exports/vansales/aziendavendita.h"

namespace {

// Customers of agents "7" and "8", articles with and without group and VAT
// row, price-list periods current and expired, special prices and group
// discounts. The main price list is "BASE".
const char* const Fixture = R"(
INSERT INTO Agenti (Agente, Descrizione) VALUES ('7', 'Mario Agente');
INSERT INTO Pagamenti (Pagamento, Descrizione) VALUES ('P30', 'Rimessa 30 gg');
INSERT INTO Pagamenti (Pagamento, Descrizione) VALUES ('P60', 'Rimessa 60 gg');
INSERT INTO Categorie (Categoria, Descrizione) VALUES ('CAT1', 'Bar');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, Indirizzo, Localita, Pr, PartIva, Pagamento,
  Categoria, Listino, Fido, Telefono, Rischio, Zona, CAP, PersRiferimento, CodFisc, Agente1)
  VALUES ('01', '01', '000001', '3', 'Rossi	Mario', 'Via Roma 1', 'Milano', 'MI', '01234567890', 'P30', 'CAT1',
  'L1', 1500.75, '02 123', 12.5, 'Z1', '20100', 'Sig. Bianchi', 'RSSMRA80A01F205X', '7');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, Indirizzo, Pagamento, Listino, Agente1)
  VALUES ('01', '01', '000002', '3', 'Verdi Srl', 'Via Po 2
scala B', 'P30', 'base', '7');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, Pagamento, Listino, Agente1)
  VALUES ('01', '01', '000003', '3', 'Neri Spa', 'P60', 'BASE', '8');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, Agente1)
  VALUES ('01', '01', '000004', '3', 'Łukasz Sp. z o.o.', '7');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, Agente1)
  VALUES ('05', '01', '000001', '1', 'Cassa', '7');
INSERT INTO ArtGruppi (ArtGruppo, Descrizione) VALUES ('G1', 'Bevande');
INSERT INTO TabIva (Iva, Descrizione) VALUES ('22', 'Aliquota 22%');
INSERT INTO Articoli (Articolo, Descrizione, ArtGruppo, ArtSottoGru, ArtUM, IvaVendite)
  VALUES ('A1', 'Acqua', 'G1', 'S1', 'PZ', '22');
INSERT INTO Articoli (Articolo, Descrizione, ArtUM, IvaVendite) VALUES ('A2', 'Vino', 'LT', '99');
INSERT INTO Articoli (Articolo, Descrizione, ArtGruppo, ArtUM, IvaVendite) VALUES ('A3', 'Birra', 'G1', 'PZ', '22');
INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo)
  VALUES ('A1', 'BASE', '~ç~', '~ç~', '2024-01-01', '9999-12-31', 10.5);
INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo)
  VALUES ('A3', 'BASE', 'B', 'X', '2024-01-01', '9999-12-31', 7);
INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo)
  VALUES ('A3', 'BASE', 'A', 'X', '2024-01-01', '9999-12-31', 6);
INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo)
  VALUES ('A2', 'L1', '~ç~', '~ç~', '2024-01-01', '9999-12-31', 3.25);
INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo)
  VALUES ('A1', 'L1', '~ç~', '~ç~', '2023-01-01', '2023-12-31', 9);
INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo)
  VALUES ('A1', 'L9', '~ç~', '~ç~', '2024-01-01', '9999-12-31', 1);
INSERT INTO Sconti (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru, Prezzo, Sconto)
  VALUES ('A1', '01', '01', '000001', '3', '~ç~', '~ç~', '~ç~', 9.9, NULL);
INSERT INTO Sconti (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru, Prezzo, Sconto)
  VALUES ('A2', '01', '01', '000001', '3', '~ç~', '~ç~', '~ç~', 5, '10');
INSERT INTO Sconti (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru, Prezzo, Sconto)
  VALUES ('~ç~', '01', '01', '000002', '3', '~ç~', 'G1', '~ç~', NULL, '5+2');
INSERT INTO Sconti (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru, Prezzo, Sconto)
  VALUES ('~ç~', '01', '01', '000002', '3', 'CAT1', 'G1', '~ç~', NULL, '3')
)";

}  // namespace

// Several rows are there for one edge case each, so changing them weakens a test silently.
// Customer 000001 has a tab in the name and 000002 a line break in the address, both kept as typed
// by the raw string. Customer 000002 writes the list "base" in small letters, A3 has level B
// inserted before level A, and account 05 01 000001 belongs to agent "7" but has Tipo '1', not
// '3'.
QString AziendaVendita()
{
    // The literal holds "Ł" and "ç", which take two bytes each in UTF-8; decoding them byte by
    // byte would change the customer's name and the "~ç~" keys.
    return QString::fromUtf8(Fixture);
}

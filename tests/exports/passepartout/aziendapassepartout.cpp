/*
 * Fills a company database with a small set of records whose export can be worked out by hand. One
 * SQL script, kept as a constant, enters the codes, countries, accounts and co-holders first, then
 * the movement heads and last their rows, which point to the heads by Anno and NumReg and to the
 * accounts by Gruppo, Mastro and Conto. A single function runs the script and then changes one
 * head with a separate statement. It creates no tables, so the schema must already be there.
 */
#include "tests/exports/passepartout/aziendapassepartout.h"

#include "schema/schema.h"

namespace {

// Invoices of an Italian private customer, of a German company with two
// co-holders and of a customer whose name Windows-1252 cannot hold; a
// collection, a purchase (never exported), an invoice with a row on a missing
// account and one dated after the bound.
const char* const Fixture = R"(
INSERT INTO Causali (Causale, TipoCausale, TipoReg) VALUES ('FV', 'V', 'V');
INSERT INTO Causali (Causale, TipoCausale, TipoReg) VALUES ('INC', 'I', NULL);
INSERT INTO Causali (Causale, TipoCausale, TipoReg) VALUES ('FA', 'A', 'A');
INSERT INTO Stati (Stato, Iso, Cee) VALUES ('IT', 'IT', 'S');
INSERT INTO Stati (Stato, Iso, Cee) VALUES ('DE', 'de', 'S');
INSERT INTO TabTrascod (Tabella, CodInt1, CodInt2, CodInt3, CodExt) VALUES ('Causali', 'FV', '~ç~', '~ç~', '001');
INSERT INTO TabTrascod (Tabella, CodInt1, CodInt2, CodInt3, CodExt) VALUES ('§Prefissi', 'A', '~ç~', '~ç~', '1');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, RagSoc, StatoGiurid, DataAp, Indirizzo, CAP, Localita, Comune, Pr,
  Stato, CodFisc, DatNascita, LocalitaNascita, PrNascita, Telefono, Pagamento)
  VALUES ('01', '01', '000001', '3', 'ROSSI MARIO', 'F', '2020-05-04', 'Via Roma 1', '20100', 'Milano', 'Milano', 'mi',
  'IT', 'rssmra80a01f205x', '1980-01-01', 'Milano', 'MI', '02 123', 'RD30');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, RagSoc, StatoGiurid, PartIva, Stato, Moneta, Fido, FECodIPA,
  RagDDT, Cointest)
  VALUES ('01', '01', '000002', '3', 'Muller GmbH', 'G', '123', 'DE', 'usd', 1500.75, 'UFABCD', 'T', 'CO1');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, RagSoc) VALUES ('01', '01', '000003', '3', 'Łukasz Sp.');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, CodTrascodifica)
  VALUES ('04', '01', '000001', '5', 'Ricavi', 'R01');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione) VALUES ('02', '05', '000001', '2', 'IVA vendite');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione) VALUES ('01', '03', '000001', '1', 'Banca');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, CodTrascodifica)
  VALUES ('01', '01', '000010', '3', 'Socio uno', 'C001');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione) VALUES ('01', '02', '00003', '3', 'Socio due');
INSERT INTO PdcCointTest (Cointest) VALUES ('CO1');
INSERT INTO PdcCointDett (Cointest, Gruppo, Mastro, Conto, Perc) VALUES ('CO1', '01', '01', '000010', 60);
INSERT INTO PdcCointDett (Cointest, Gruppo, Mastro, Conto, Perc) VALUES ('CO1', '01', '02', '00003', 40);
INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale, DescrAgg, PreDoc, NumDoc, NumProt)
  VALUES (2024, 1, '2024-01-10', '2024-01-10', 'FV', NULL, 'A', '1', 1);
INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale, NumDoc, NumProt)
  VALUES (2024, 2, '2024-01-15', '2024-01-15', 'FV', '2', 2);
INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale, NumDoc) VALUES (2024, 3, '2024-01-16', '2024-01-16', 'FV', '3');
INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale) VALUES (2024, 4, '2024-01-20', '2024-01-20', 'INC');
INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale) VALUES (2024, 5, '2024-01-21', '2024-01-21', 'FA');
INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale, NumDoc) VALUES (2024, 6, '2024-01-22', '2024-01-22', 'FV', '6');
INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale, NumDoc) VALUES (2024, 7, '2024-03-01', '2024-03-01', 'FV', '7');
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 1, 1, '01', '01', '000001', 'D', 122);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Imposta, Iva)
  VALUES (2024, 1, 2, '04', '01', '000001', 'A', 100, 22, '22');
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Forzatura)
  VALUES (2024, 1, 3, '02', '05', '000001', 'a', 22, 'i');
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 2, 1, '01', '01', '000002', 'd', 50);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Imposta, Iva)
  VALUES (2024, 2, 2, '04', '01', '000001', 'A', 50, 0, 'NI8');
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 3, 1, '01', '01', '000003', 'D', 10);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 4, 1, '01', '03', '000001', 'D', 122);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 4, 2, '01', '01', '000001', 'A', 122);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 5, 1, '01', '01', '000001', 'A', 5);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 6, 1, '01', '01', '000001', 'D', 10);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 6, 2, '09', '09', '999', 'A', 10);
INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo)
  VALUES (2024, 7, 1, '01', '01', '000001', 'D', 7)
)";

}  // namespace

// The script only inserts, so it is meant to run once on a company. The expected files of the
// tests depend on its exact values: movement 1 balances as 122 debit against 100 and 22 credit,
// movement 2 as 50 against 50, movement 4 as 122 against 122. The lower-case 'mi', 'de', 'usd',
// 'a' and 'd' matter too, because the tests expect upper-case codes and the right signs from them.
// A changed amount, code or letter case here has to be followed in those expected files.
void ApplicaAziendaPassepartout(DbAzienda& db, const QString& conn)
{
    QSqlDatabase sql = db.Database(conn);
    // The script holds characters outside ASCII ('Ł', '§', 'ç'), so it has to be decoded as UTF-8.
    // Read as Latin-1, the 'Ł' would become two other characters and customer 000003 would lose
    // the one letter that Windows-1252 cannot hold, which is the reason that customer exists.
    ApplicaDdl(sql, db.DialettoConn(conn), QString::fromUtf8(Fixture));
    // The new description contains a semicolon, which is also the field separator of the exported
    // files, so the heads file has to show it in quotes as one field. It needs the script to have
    // run, since it updates the head with NumReg 1 that the script enters with an empty
    // description. NumReg alone is enough to find it because the script's movements are all of
    // 2024.
    db.Execute(conn, QStringLiteral("UPDATE MovPnTesFatt SET DescrAgg = 'Fattura; vendita' WHERE NumReg = 1"));
}

#include "tools/demogen/aggiornamentodemo.h"

#include "platform/util/errore.h"
#include "tools/demogen/casuale.h"
#include "tools/demogen/scrittura.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

namespace {

constexpr int kClienti = 50;

QString Cliente(int indice)
{
    return QStringLiteral("%1").arg(indice + 1, 6, 10, QChar(u'0'));
}

void Anagrafiche(Scrittura& s)
{
    s.Inserisci("Monete", {{"Moneta", "Euro"}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", "/"}});
    s.Inserisci("Monete", {{"Moneta", "L."}, {"NumDec", 0}, {"NumDecGest", 0}, {"Operatore", "/"}});
    s.Inserisci("TabIva", {{"Iva", "22"}, {"Aliquota", 22.0}, {"TipoIva", "1"}, {"ApplBolloEse", "S"}});
    s.Inserisci("TabIva", {{"Iva", "E2"}, {"Aliquota", 0.0}, {"TipoIva", "4"}, {"ApplBolloEse", "N"}});
    s.Inserisci("FattDocumenti", {{"FattDocumento", "FT"}, {"Segno", "+"}, {"RegimeMargine", "N"}});
    s.Inserisci("PagTipi", {{"PagTipo", "BO"}, {"TipoEffetto", "0"}, {"AddBolli", "N"}});
    s.Inserisci("Spese", {{"Spesa", "SC"}, {"Gruppo", "04"}, {"Mastro", "05"}, {"Conto", "000001"}, {"AddebitoIva", "N"},
                          {"RifStampa", "SC"}, {"TipoAddebito", "R"}, {"Importo", 2.0}, {"ImportoLire", 4000.0},
                          {"Iva", "22"}, {"SoggRitAcc", "N"}, {"Moneta", "Euro"}});
    s.Inserisci("Pagamenti", {{"Pagamento", "RD"}, {"PagTipo", "BO"}, {"NumScad", 1}, {"Spesa", QVariant()}});
    s.Inserisci("Pagamenti", {{"Pagamento", "RB3C"}, {"PagTipo", "BO"}, {"NumScad", 3}, {"Spesa", "SC"}});
    const struct {
        const char* agente;
        const char* sub;
        const char* tipo;
        double provv;
    } agenti[] = {{"T1", "", "T", 0}, {"R1", "S1", "R", 0}, {"S1", "", "R", 2}};
    for (const auto& a : agenti)
        s.Inserisci("Agenti", {{"Agente", a.agente}, {"SubAgente", *a.sub ? QVariant(a.sub) : QVariant()},
                               {"TipoCalcolo", a.tipo}, {"TipoLiquid", "F"}, {"Valuta", "N"}, {"Provv", a.provv}});
    for (int c = 0; c < kClienti; ++c) {
        s.Inserisci("PianoConti", {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", Cliente(c)}, {"Tipo", "C"},
                                   {"SpeseBan", "S"}});
        for (const auto& [da, pagamento] : {std::pair{0.0, "RD"}, std::pair{1000.0, "RB3C"}})
            s.Inserisci("0Kes_TabCliPag", {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", Cliente(c)}, {"ImportoDa", da},
                                            {"Pagamento", pagamento}});
    }
}

void Fatture(Scrittura& s, const OpzioniAggiornamento& o)
{
    Casuale caso(o.seme);
    const QDateTime ora(QDate(o.anno, 12, 31), QTime(18, 0));
    for (int f = 1; f <= o.fatture; ++f) {
        // Half the invoices below the band bound of 1.000, half well above it.
        const bool sopra = f % 2 == 0;
        const int centesimi = sopra ? caso.Intero(110000, 400000) : caso.Intero(20000, 80000);
        const double riga = double(centesimi / o.righe) / 100.0 / 1.22;
        const double valore = double(qRound(riga * 100)) / 100.0;
        s.Inserisci("FatTest", {{"Anno", o.anno},
                                {"NumRif", f},
                                {"DataDoc", QDate(o.anno, 1 + f % 12, 1 + f % 28)},
                                {"FattDocumento", "FT"},
                                {"NumDoc", f},
                                {"GruppoCli", "06"},
                                {"MastroCli", "01"},
                                {"ContoCli", Cliente(f % kClienti)},
                                {"Moneta", "Euro"},
                                {"Cambio", 1.0},
                                {"Pagamento", "RD"},
                                {"PrezziIvati", "N"},
                                {"Bolli", "N"},
                                {"TipoProvv", "S"},
                                {"Agente1", o.dueAgentiPerRiga ? "R1" : "T1"},
                                {"PercProvv1", 3.0},
                                {"TipoProvv2", "S"},
                                {"Agente2", "R1"},
                                {"PercProvv2", 0.0},
                                {"TotMerce", valore * o.righe},
                                {"TotDocum", valore * o.righe * 1.22},
                                {"Acconto", 0.0}});
        for (int r = 1; r <= o.righe; ++r)
            s.Inserisci("FatDett", {{"Anno", o.anno},      {"NumRif", f},       {"RigDet", r},        {"RigLiv", r},
                                    {"TipoRiga", "A"},     {"Articolo", "ART"}, {"Descrizione", "Articolo"},
                                    {"Qta", 1.0},          {"ValUnitario", valore}, {"ValTotale", valore},
                                    {"Iva", "22"},         {"GruppoVen", "04"}, {"MastroVen", "01"},
                                    {"ContoVen", "000001"}, {"Omaggio", "N"},  {"SoggRitAcc", "N"},
                                    {"PercProvv1", o.dueAgentiPerRiga ? double(1 + r % 3) : 0.0}, {"PercProvv2", double(1 + r % 5)}});
        s.Inserisci("LockGest", {{"Tipo", "F"}, {"Anno", o.anno}, {"NumReg", f}, {"Utente", UtenteAggiornamento},
                                 {"Stato", o.listaChiusura ? "1" : "C"}, {"Ora", ora},
                                 {"Gestione", o.listaChiusura ? "0" : "F"}});
        if (o.listaChiusura)
            s.Inserisci("DocDaElab", {{"Utente", UtenteAggiornamento}, {"Programma", "EVADDT"}, {"Comando", "C"},
                                      {"Anno", o.anno}, {"NumReg", f}});
    }
}

}  // namespace

void GeneraAziendaAggiornamento(QSqlDatabase& db, Dialetto dialetto, const OpzioniAggiornamento& opzioni)
{
    const QString fonte = QStringLiteral("GeneraAziendaAggiornamento");
    if (!db.transaction()) throw ErroreRuntime(0, db.lastError().text(), fonte);
    try {
        Scrittura scrittura(db, dialetto);
        Anagrafiche(scrittura);
        Fatture(scrittura, opzioni);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) throw ErroreRuntime(0, db.lastError().text(), fonte);
}

#pragma once

#include "engines/footer/scive.h"
#include "engines/footer/tabellabolli.h"
#include "frame/core/accumulatoreerrori.h"
#include "frame/core/contestoazienda.h"
#include "platform/collections/zonpak.h"
#include "platform/data/recdat.h"
#include "platform/util/currency.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class RecDat;
struct FamigliaDocumento;

// The footer of one document (invoice, DDT, order): goods, gifts, discounts,
// expenses, VAT by code, counter-account and cost centre, withholding tax,
// pension fund, stamp duty and totals, read from the company `contesto`
// (its database, connection, SQL dialect and menu). The caller names the
// document's four tables, calls CalcPiedeFat and reads oiNumErrori/osErrori,
// the totals and the VAT summary ogIve. Nothing is written to the database,
// and no failure leaves the object: every error becomes a line of osErrori.
// The company parameters and personal settings it depends on are asked of the
// company's menu at the first calculation and kept for the life of the object
// (one run), like the stamp-duty table.
class scCalcPiedeFat {
public:
    explicit scCalcPiedeFat(const ContestoAzienda& contesto);
    ~scCalcPiedeFat();
    scCalcPiedeFat(const scCalcPiedeFat&) = delete;
    scCalcPiedeFat& operator=(const scCalcPiedeFat&) = delete;

    scIve ogIve;
    Currency odTotMerce;
    Currency odTotEsente;
    Currency odTotEsenteAppBol;
    Currency odTotSpese;
    Currency odTotFattura;
    Currency odTotPagare;
    Currency odTotImponibile;
    Currency odTotIva;
    Currency odTotBolli;
    Currency odTotImpOmaggi;
    Currency odTotOmaggiNoIva;
    Currency odTotOmaggi;
    Currency odTotImpRitAcc;
    Currency odTotImpRitAccEff;
    Currency odRitAcc;
    Currency ouPercCassaPrev;
    Currency ouTotCassaPrev;
    Currency odAbbuono;
    Currency odAcconto;
    bool obFattEsente = false;
    QString osGruppoBol;
    QString osMastroBol;
    QString osContoBol;
    Currency odScontoPag;
    QString osScontoPag;
    bool obApplScontoPag = false;
    Zonpak ogSpese;      // expense amounts by print reference
    Zonpak ogSpesePerc;  // amounts of percentage, weight and pension-fund rows by expense row
    bool obOmaSIvaPres = false;
    bool obOmaTotPres = false;
    QString osTabTesta;
    QString osTabDett;
    QString osTabLiv;
    QString osTabSpese;
    // Names the four tables from a document family: header, rows, levels, expenses.
    void ImpostaTabelle(const FamigliaDocumento& famiglia);
    double odTotBolliScad = 0;
    bool obBolliEsenti = false;
    QString osTipoGest;  // "A": purchase document
    bool obErrNoDett = true;
    QString osErrori;
    int16_t oiNumErrori = 0;
    int16_t oiNumSconti = 0;
    bool obCassaPrevNoImpon = false;
    QString osCassaPrevGruppo;
    QString osCassaPrevMastro;
    QString osCassaPrevConto;

    // Computes the footer of document (piAnno, plNumRif). With pbCalcRitAcc
    // only what is subject to withholding tax is taken; a negative
    // pdPercRitAcc takes the header's withholding percentage; pvAddBolli,
    // when given, replaces the header's stamp-duty flag.
    void CalcPiedeFat(int16_t piAnno, int32_t plNumRif, bool pbCalcRitAcc = false, double pdPercRitAcc = -1,
                      const std::optional<QVariant>& pvAddBolli = std::nullopt);
    void AzzeraVarPiede();

    // What a page holds: the header, line and expense rows, or the header
    // and expense rows only, for a run that writes the lines of its
    // documents while it goes (their lines are then read per document).
    enum class PartiPagina { Tutte, SenzaDettagli };
    // A page of the documents a run is about to calculate, as (year,
    // number): the header, line and expense rows of all of them are read in
    // three queries, and CalcPiedeFat takes a document of the page from
    // them instead of asking the database three times. For a run that does
    // not change what the page holds while it goes (a later change would not
    // show); a document outside the page is read as before. A page replaces
    // the one before; an empty list drops it. Read with the tables named at
    // the time: a calculation under other tables reads the database.
    void LeggiPagina(const std::vector<std::pair<int16_t, int32_t>>& documenti, PartiPagina parti = PartiPagina::Tutte);

    // The withholding tax of the last document, from a second calculation
    // restricted to what is subject to it.
    void CalcRitAcc(double pdPercRitAcc, int16_t piNumDec);
    // Charge of instalment piNumScad (from 1); out of range raises error 9.
    double odSpeseScad(int16_t piNumScad) const;
    void odSpeseScad(int16_t piNumScad, double mdSpesaScad);
    // Number of per-instalment charges; a single charge of 0 counts as none.
    int16_t oiSpeseScadNum() const;
    // Expenses including VAT of every VAT line, counter-account and "CD" item.
    void CalcIvSpese(int16_t piNumDec);
    // Goods total at a discount level 1 to oiNumSconti (a double); any other level gives the integer 0.
    QVariant odTotMerceSco(int16_t piIndSco) const;

private:
    // The tests reach the error log and the passes directly.
    friend class ProvaPiede;

    void AccodaErrPiede(long plNumero, const QString& psDescrizione);
    // The three queries of one document or, given the condition of a page,
    // of every document of the page in the order of their keys, each row
    // with its document's key as PaginaAnno and PaginaNumRif.
    void SqlTestata(QString& psSql, const QString& pagina = QString()) const;
    void SqlDettagli(QString& psSql, bool pbGestVuotiCauz, const QString& pagina = QString()) const;
    void SqlSpese(QString& psSql, const QString& pagina = QString()) const;
    // The attributes of every VAT code, each row with its code as PaginaIva.
    void SqlIvaPagina(QString& psSql) const;
    void CalcScontoPag(const QString& psPrezziIvati, int16_t piNumDec);
    void CalcIva(const QString& psPrezziIvati, int16_t piNumDec);

    // The steps of CalcPiedeFat; those answering false end the calculation.
    void EseguiPassi(bool pbCalcRitAcc, double pdPercRitAcc, const std::optional<QVariant>& pvAddBolli);
    bool LetturaTestata();
    void LetturaBolli();
    bool LetturaDettagli(bool pbCalcRitAcc);
    void LetturaSpese(bool pbCalcRitAcc);
    bool RipartizioneIvaSpese();
    bool RitenutaCassaPrev(double pdPercRitAcc);
    void CalcoloTotali();
    void CalcoloBolli(const std::optional<QVariant>& pvAddBolli);
    void ParteFinale();

    // Helpers of the steps.
    void MerceSconti(scIva& riga, Currency valoreUnitario, double quantita, const QString& sconto);
    void BolloDaSpesa();
    QString ContoSpesa() const;
    scIva& IvaSpesa();
    QString RigaSpesa() const;
    bool AddebitoFisso(Currency pdMax, Currency pdMin) const;
    void SommaSpesa(const QString& psRifStampa, Currency pdImporto);
    void AccorpaSpese(const scIva& pool, scIva& prima);
    void DistribuisciSpese(const scIva& pool, Currency totale);
    void AddebitaBollo(Currency bollo);
    const TabellaBolli& TabellaDeiBolli();
    void BolliScadenze(Currency netto);

    // Reads of the calculation's recordsets.
    QString Apri(const QString& sql, int tipo = RsSolaLettura);
    // The rows of the document's header (0), lines (1) or expenses (2):
    // from the page when it holds the document, else from the database. The
    // lines are walked once, first to last: read from a SQLite company they
    // come forward-only, so that a document of many lines holds one at a
    // time; on a server a forward cursor costs three round trips (declare,
    // fetch, close) where one document's lines read whole cost one, so
    // there they are read whole, as a page's are.
    QString ApriParte(int parte);
    // The attributes of the VAT code of the current row of part 1 or 2, as
    // ApriParte opened it under `psRs`: from the page's codes, or from the
    // row's own TabIva columns.
    Piede::AttributiIva AttributiIvaRiga(const QString& psRs, int parte) const;
    // The settings of the calculation, read at the first document.
    void LeggiImpostazioni();
    std::unique_ptr<struct PaginaPiede> LetturaPagina(const std::vector<std::pair<int16_t, int32_t>>& documenti,
                                                      PartiPagina parti);
    // What the tables and settings of the calculation make of its queries.
    QString FirmaLetture() const;
    QVariant Valore(const QString& psRs, const QString& psColonna) const;
    Currency Importo(const QString& psRs, const QString& psColonna) const;
    // Rounded to the decimals of the document's currency, mode "A".
    Currency Arrotonda(Currency valore) const;

    ContestoAzienda m_contesto;
    std::unique_ptr<RecDat> mgRsPiede;
    QString msRsTesta;
    QString msRsDett;
    QString msRsSpese;
    int16_t miAnno = 0;
    int32_t mlNumRif = 0;
    bool mbGesTaglie = false;
    QString msPasso;
    AccumulatoreErrori mErrori;  // the lines of osErrori and their count oiNumErrori
    QString msRegimeMargine;
    bool mbScoPagSuDett = false;
    std::optional<std::vector<double>> mdSpeseScad;  // element k (from 1) at index k - 1
    std::vector<double> mdTotMerceSco;               // levels 0 to oiNumSconti
    std::optional<TabellaBolli> mTabellaBolli;       // read at the first document that needs it
    // The column lists of the line and expense queries, by table, read from
    // the company's catalogue at the first document.
    mutable QHash<QString, QString> mColonne;

    // The settings of the calculation, read at the first document.
    struct Impostazioni {
        bool gesTaglie = false;         // "Mag.GesTaglie"
        QString contoVenDef;            // "CauCon.GruppoVen" + "MastroVen" + "ContoVen"
        bool gestVuotiCauz = false;     // personal "Fatture"/"GestVuotiCauz"
        bool cassaPrevNoImpon = false;  // personal "Tutti"/"CassaPrevNoImpon"
    };
    std::optional<Impostazioni> mImpostazioni;
    // Shared with the second calculation of the withholding tax (CalcRitAcc).
    std::shared_ptr<const struct PaginaPiede> mPagina;
    std::array<bool, 3> mParteDaPagina{};  // whether ApriParte took each part from the page

    // Working values of one calculation, reset at its start.
    struct Lavoro {
        bool mbAddBolliMancante = true;
        QString msContoVenDef;
        bool mbGestVuotiCauz = false;
        QString msPrezziIvati;
        int16_t miNumDec = 0;
        QString msMoneta;
        QString msTipoEffetto;
        bool mbBolli = false;
        QString msIvaBollo;
        QString msContoBollo;
        Currency mdPercBolloTratte;
        Currency mdMaxNoBollo;
        Currency mdBolloEsente;
        Currency mdArrotondBollo;
        std::array<Currency, 5> mdScaglioneRB{};
        std::array<Currency, 5> mdBolloRB{};
        Currency mdTotMerceNetta;
        bool mbBolloDaSpesa = false;
        double mdBolloSpesaMin = 0;
        double mdBolloSpesaMax = 0;
        QString msBolloSpesaSoggSco;
    };
    Lavoro mLavoro;
};

/*
 * Holds the layout of the four record kinds as constant tables, which the export uses to write its
 * lines and to tell standard columns from additional ones. Each table is a static built at its
 * first use and alive until the program ends, so the pointers that Tutti and PerLettera hand out
 * stay valid. The position of a name in its list is the position of the field in the file: moving,
 * adding or removing one changes the file format.
 */
#include "jobs/ddtexchange/run/tracciatoddt.h"

namespace TracciatoDdt {

namespace {

// The names are split at the commas and not trimmed, so a blank after a comma would become part of
// a name. In the lists below adjacent literals join into one, and the comma at the end of each
// piece keeps two names apart.
QStringList Lista(const char* nomi)
{
    return QString::fromLatin1(nomi).split(u',');
}

}  // namespace

// The key, Anno and NumRif, closes the standard fields. Nota is the one memo here.
const Record& Testata()
{
    static const Record r{
        u'T',
        QStringLiteral("DdtTest"),
        QStringLiteral("T:"),
        Lista("DataRif,FattDocumento,PreDoc,NumDoc,DataDoc,Stato,GruppoCli,MastroCli,ContoCli,Tipo,RifCli,Iva,IvaSosp,"
              "DaFatturare,Listino,PrezziIvati,Moneta,Cambio,Pagamento,RagRB,RagOrd,RagDDT,Banca,ScontoCli,ScontoPag,"
              "PrezzoDDT,MagazzProv,MagazzDest,Agente1,Agente2,TipoProvv,TipoProvv2,PercProvv1,PercProvv2,Acconto,"
              "Nota,StampoNota,NumNota1,NumNota2,NumNota3,IndSped,RagSoc,RagSoc2,IndirizzoSped,CAPSped,LocalitaSped,"
              "PrSped,StatoSped,AspettoBene,DescAspetto,CauTrasporto,DescCauTrasporto,Resa,DescResa,Trasporto,"
              "DescTrasporto,Vettore,RagSocVett,IndirizzoVett,CAPVett,LocalitaVett,PrVett,TargaVett,DataRitiroMerce,"
              "OraRitiroMerce,DataInizioTrasp,OraInizioTrasp,Colli,Peso,TotMerce,TotSpese,TotIva,TotDocum,TotImpon,"
              "LiberoTest1,LiberoTest2,LiberoTest3,LiberoTest4,Lingua,Interno,DescPers1,DescPers2,DescPers3,Anno,"
              "NumRif"),
        {},
        {QStringLiteral("Nota")}};
    return r;
}

// The expense line does not carry the key of its DDT. Anno and NumRif are listed as excluded,
// otherwise they would pass for additional columns of the table.
const Record& Spesa()
{
    static const Record r{u'S',
                          QStringLiteral("DdtSpese"),
                          QStringLiteral("S:"),
                          Lista("Spesa,Iva,Percentuale,Importo,ImportoMax,ImportoMin,Riga"),
                          {QStringLiteral("Anno"), QStringLiteral("NumRif")},
                          {}};
    return r;
}

// The key is not at the end here: RigDet, Anno and NumRif are followed by CentroDiCosto and the
// fields after it, so it must be found by name and not by counting from the last field.
const Record& Dettaglio()
{
    static const Record r{
        u'D',
        QStringLiteral("DdtDett"),
        QStringLiteral("D:"),
        Lista("RigLiv,TipoRiga,FormatoRiga,Articolo,Descrizione,DoveStampoDesLung,UM,Qta,FatCon,Colli,ValUnitario,"
              "ScontoTab,ScontoCli,ScontoArt,ScontoQuant,ScontoTot,FlScontoPag,Promozione,ValTotale,Iva,GruppoVen,"
              "MastroVen,ContoVen,StatoRiga,Omaggio,PercProvv1,PercProvv2,Lunghezza,Larghezza,Altezza,NotaSopra,"
              "NotaSopraStamp,NotaSotto,NotaSottoStamp,ValLire,ValEuro,FlagStato,DescPers1,DescPers2,RigDet,Anno,"
              "NumRif,CentroDiCosto,BeneUsato,DescPers3,DescPers4,DescPers5,DescPers6,DescPers7,DescPers8,"
              "DescPers9,DescPers10"),
        {},
        {QStringLiteral("NotaSopra"), QStringLiteral("NotaSotto")}};
    return r;
}

// RigLiv, near the end, is the link to the detail row that has the same value.
const Record& Livello()
{
    static const Record r{u'L',
                          QStringLiteral("DdtLiv"),
                          QStringLiteral("L:"),
                          Lista("Livello1,Livello2,RigLivOrig,UM,FatCon,Qta,ValUnitario,ValTotale,ScontoTot,FlagStato,"
                                "ValLire,ValEuro,StatoRiga,RigLiv,Anno,NumRif"),
                          {},
                          {}};
    return r;
}

// The order is a rule for the callers: ScaricoDdt takes the additional columns of the expenses at
// index 1 and those of the levels at index 3.
const QList<const Record*>& Tutti()
{
    static const QList<const Record*> tutti{&Testata(), &Spesa(), &Dettaglio(), &Livello()};
    return tutti;
}

// The whole text is compared and not just its first character: "t" finds the header, while "TT"
// and an empty text give nullptr.
const Record* PerLettera(QStringView lettera)
{
    for (const Record* r : Tutti()) {
        if (lettera.compare(QString(r->lettera), Qt::CaseInsensitive) == 0) return r;
    }
    return nullptr;
}

// Excluded columns count as standard: for the expense record "anno" gives true although no field
// of the line carries it.
bool Standard(const Record& record, const QString& colonna)
{
    return record.colonne.contains(colonna, Qt::CaseInsensitive)
           || record.escluse.contains(colonna, Qt::CaseInsensitive);
}

}  // namespace TracciatoDdt

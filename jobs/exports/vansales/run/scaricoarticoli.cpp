/*
 * Reads the articles with their group and VAT descriptions and turns each into a line of ANAPRO.
 * One walk serves two uses: given a file it writes the lines, given a null file it only gathers
 * group and VAT codes into m_codici. The SIATAB download lists those codes, so one of the two
 * walks has to run before it. The count comes first, because it sizes the progress and decides
 * whether a file is opened.
 */
#include "frame/files/fileuscita.h"
#include "frame/files/formativalori.h"
#include "frame/files/rigadelimitata.h"
#include "frame/messages/msgcom.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/data/cursore.h"

namespace {

using FormatoValori::Semplice;

// Left joins keep an article whose group or VAT code has no row in its table; inner joins would
// drop it from ANAPRO.
const QString DaArticoli = QStringLiteral(
    " FROM Articoli LEFT JOIN ArtGruppi ON Articoli.ArtGruppo = ArtGruppi.ArtGruppo"
    " LEFT JOIN TabIva ON Articoli.IvaVendite = TabIva.Iva");

// The columns an article's line reads, in the order of ColonneArticoli.
namespace ColArticolo {
// Each value is a position in the index list scorri builds from ColonneArticoli, so a name added
// to only one of the two shifts the fields after it.
enum { Articolo, Descrizione, ArtGruppo, ArtSottoGru, ArtUM, IvaVendite, DescrGruppo, Iva, DescrIva };
}  // namespace ColArticolo
const QStringList ColonneArticoli = {"Articolo",   "Descrizione", "ArtGruppo", "ArtSottoGru", "ArtUM",
                                     "IvaVendite", "DescrGruppo", "Iva",       "DescrIva"};

}  // namespace

long ScaricoTentataVendita::contaArticoli() const
{
    // The left joins drop no article, so counting Articoli alone is enough for the progress.
    return conta(QStringLiteral("SELECT COUNT(*) FROM Articoli"));
}

void ScaricoTentataVendita::leggiArticoli(long numero, FileUscita* file)
{
    const QString sql = QStringLiteral(
                            "SELECT Articoli.Articolo AS Articolo, Articoli.Descrizione AS Descrizione,"
                            " Articoli.ArtGruppo AS ArtGruppo, Articoli.ArtSottoGru AS ArtSottoGru,"
                            " Articoli.ArtUM AS ArtUM, Articoli.IvaVendite AS IvaVendite,"
                            " ArtGruppi.Descrizione AS DescrGruppo, TabIva.Iva AS Iva, TabIva.Descrizione AS DescrIva")
                        + DaArticoli + QStringLiteral(" ORDER BY Articoli.Articolo");
    const QString testo = file ? QStringLiteral("Trasferimento Articoli") : QStringLiteral("Lettura Articoli x SIATAB");
    scorri(sql, ColonneArticoli, numero, testo, testo + QStringLiteral(" in corso"), file,
           [&](const Cursore& r, const QList<int>& c) {
               const QString gruppo = Semplice(r, c[ColArticolo::ArtGruppo]);
               const QString ivaVendite = Semplice(r, c[ColArticolo::IvaVendite]);
               // The codes are gathered before the test on file, so a walk without a file still
               // fills them.
               m_codici.gruppi.Aggiungi(
                   gruppo, [&] { return gruppo; }, [&] { return Semplice(r, c[ColArticolo::DescrGruppo]); });
               // The value comes from TabIva, while the key is the article's own code: a code that
               // TabIva lacks has nothing to list in SIATAB.
               m_codici.iva.Aggiungi(
                   ivaVendite, [&] { return Semplice(r, c[ColArticolo::Iva]); },
                   [&] { return Semplice(r, c[ColArticolo::DescrIva]); });
               if (!file) return QByteArray();
               const QString articolo = Semplice(r, c[ColArticolo::Articolo]);
               return linea([&] { return QStringLiteral("ANAPRO articolo ") + articolo; },
                            [&](RigaDelimitata& riga) {
                                // Fields are positional, so the empty ones must stay. The group is
                                // written twice alone and once with the subgroup: "A1" and "02"
                                // give "A1 02".
                                riga.Testo(articolo, QStringLiteral("Articolo"))
                                    .Testo(Semplice(r, c[ColArticolo::Descrizione]), QStringLiteral("Descrizione"))
                                    .Vuoti(1)
                                    .Testo(gruppo, QStringLiteral("ArtGruppo"))
                                    .Vuoti(1)
                                    .Testo(Semplice(r, c[ColArticolo::ArtUM]), QStringLiteral("ArtUM"))
                                    .Vuoti(1)
                                    .Fisso(QStringLiteral("0"))
                                    .Testo(ivaVendite, QStringLiteral("IvaVendite"))
                                    .Testo(gruppo, QStringLiteral("ArtGruppo"))
                                    .Vuoti(1)
                                    .Testo(gruppo + u' ' + Semplice(r, c[ColArticolo::ArtSottoGru]),
                                           QStringLiteral("ArtSottoGru"))
                                    .Vuoti(1);
                            });
           });
}

bool ScaricoTentataVendita::ScaricoArticoli()
{
    const long numero = contaArticoli();
    if (numero == 0) {
        // No file has been asked for yet, so none is created, and false makes Esegui skip the
        // tables after this one.
        msgCom({.psLabel = QStringLiteral("Non ci sono Articoli dati da estrarre")});
        return false;
    }
    FileUscita& file = fileScarico(QStringLiteral("ANAPRO"));
    leggiArticoli(numero, &file);
    return true;
}

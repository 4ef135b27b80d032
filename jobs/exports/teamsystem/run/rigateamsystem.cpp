/*
 * Builds one fixed-width TeamSystem text line from a movement. Static layouts describe the fields
 * of the line and the slots of its VAT, account and payment blocks; RigaTeamSystem pours the
 * values into a RecordFisso in that field order, with empty strings for the reserved fields. Each
 * block is assembled slot by slot as bytes, its row count is checked by Blocco, and it then goes
 * in as a single field.
 */
#include "jobs/exports/teamsystem/run/rigateamsystem.h"

#include "frame/files/erroredato.h"
#include "frame/files/formativalori.h"
#include "frame/files/tracciato.h"

namespace {

const QString accorcia = QStringLiteral("accorciare CodTrascodifica");

// Field order is the contract: RigaTeamSystem names no field when it writes, so a field added,
// dropped or moved here needs the same change in its chain of <<. The widths add up to 6,092, and
// the block widths follow from their slots: 8 x 31 = 248, 8 x 19 = 152 and 80 x 64 = 5,120.
const TracciatoFisso& Riga()
{
    static const TracciatoFisso t{
        {QStringLiteral("ScarTSDitta"), 5, Lato::Destra},
        {QStringLiteral("tipo record"), 2},
        {QStringLiteral("CodTrascodifica"), 5, Lato::Destra, ' ', Taglio::Errore, Contenuto::Codice, accorcia},
        {QStringLiteral("RagSoc"), 32, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo},
        {QStringLiteral("Indirizzo"), 30, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo},
        {QStringLiteral("CAP"), 5, Lato::Destra, ' ', Taglio::Tronca, Contenuto::Descrittivo},
        {QStringLiteral("Localita"), 25, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo},
        {QStringLiteral("Pr"), 2, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo},
        {QStringLiteral("CodFisc"), 16},
        {QStringLiteral("PartIva"), 11, Lato::Destra},
        {QStringLiteral("persona fisica"), 1},
        {QStringLiteral("posizione del nome"), 2, Lato::Destra},
        {QStringLiteral("riservato"), 72},
        {QStringLiteral("prefisso del Telefono"), 4, Lato::Destra},
        {QStringLiteral("Telefono"), 20, Lato::Destra},
        {QStringLiteral("riservato"), 35},
        {QStringLiteral("Causale"), 3, Lato::Destra},
        {QStringLiteral("Descrizione della causale"), 15, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo},
        {QStringLiteral("riservato"), 86},
        {QStringLiteral("DataReg"), 8},
        {QStringLiteral("DataDoc"), 8},
        {QStringLiteral("riservato"), 8},
        {QStringLiteral("NumDoc"), 5, Lato::Destra},
        {QStringLiteral("serie"), 2},
        {QStringLiteral("riservato"), 72},
        {QStringLiteral("righe IVA"), 248},
        {QStringLiteral("totale documento"), 12, Lato::Destra},
        {QStringLiteral("conti"), 152},
        {QStringLiteral("riservato"), 86},
        {QStringLiteral("pagamenti"), 5120},
    };
    return t;
}

const TracciatoFisso& SlotIva()
{
    static const TracciatoFisso t{
        {QStringLiteral("Imponibile"), 12, Lato::Destra},
        {QStringLiteral("Iva"), 3, Lato::Destra},
        {QStringLiteral("riservato"), 5},
        {QStringLiteral("Imposta"), 11, Lato::Destra},
    };
    return t;
}

const TracciatoFisso& SlotConto(bool trascodifica)
{
    static const TracciatoFisso conto{
        {QStringLiteral("conto"), 7, Lato::Destra},
        {QStringLiteral("Importo"), 12, Lato::Destra},
    };
    static const TracciatoFisso codice{
        {QStringLiteral("CodTrascodifica"), 7, Lato::Destra, ' ', Taglio::Errore, Contenuto::Codice, accorcia},
        {QStringLiteral("Importo"), 12, Lato::Destra},
    };
    return trascodifica ? codice : conto;
}

const TracciatoFisso& SlotPagamento(bool trascodifica)
{
    static const TracciatoFisso conto{
        {QStringLiteral("conto"), 7, Lato::Destra},
        {QStringLiteral("DareAvere"), 1},
        {QStringLiteral("Importo"), 12, Lato::Destra},
        {QStringLiteral("riservato"), 44},
    };
    static const TracciatoFisso codice{
        {QStringLiteral("CodTrascodifica"), 7, Lato::Destra, ' ', Taglio::Errore, Contenuto::Codice, accorcia},
        {QStringLiteral("DareAvere"), 1},
        {QStringLiteral("Importo"), 12, Lato::Destra},
        {QStringLiteral("riservato"), 44},
    };
    return trascodifica ? codice : conto;
}

// The amount in minor units, sign kept: 3.5 -> "350", -1.25 -> "-125", 0 -> "000".
QString SenzaPunti(Currency importo, int decimali)
{
    return FormatoValori::DecimaliFissi(importo, decimali, QString());
}

// The same without sign and without leading zeros (the VAT block): 0.05 -> "5", 0 -> "0".
QString SoloCifre(Currency importo, int decimali)
{
    // The sign is dropped on the integer, after the conversion: -12.20 with 2 decimals becomes
    // -1220, then "1220".
    const qint64 minori = FormatoValori::UnitaMinori(importo, decimali);
    return QString::number(minori < 0 ? -minori : minori);
}

// Position of the separator between surname and name of a natural person:
// the first "_", else the first blank (1-based), 0 when there is none.
QString PosizioneNome(const QString& nome, bool personaFisica)
{
    if (!personaFisica) return QStringLiteral("0");
    // indexOf answers -1 for no match, which the final + 1 turns into 0. "DI AB_CD" gives 6, as
    // the "_" wins over the earlier blank; "AB CD" gives 3.
    qsizetype posizione = nome.indexOf(u'_');
    if (posizione < 0) posizione = nome.indexOf(u' ');
    return QString::number(posizione + 1);
}

void Blocco(RecordFisso& riga, const QByteArray& slot, qsizetype numero, qsizetype massimo, const QString& cosa)
{
    if (numero > massimo) throw ErroreDato(QStringLiteral("più di %1 %2").arg(massimo).arg(cosa));
    riga.Byte(slot);
}

}  // namespace

QString SerieTeamSystem(const QString& seriePrefisso, const QString& seriePredefinita)
{
    // rightJustified pads but does not cut: "7" gives "07", a default "A" gives " A", and a longer
    // text comes back whole.
    if (!seriePrefisso.trimmed().isEmpty()) return seriePrefisso.rightJustified(2, u'0');
    return seriePredefinita.rightJustified(2, u' ');
}

QByteArray RigaTeamSystem(const QString& ditta, const MovimentoTeamSystem& m, int decimali)
{
    RecordFisso riga(Riga());
    const bool personaFisica = m.statoGiurid.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
    // Joined with a blank even when ragSoc2 is empty, so a name built here holds a separator for
    // PosizioneNome; for a natural person, 0 can come only from the fallback to descrizione.
    QString nome = m.ragSoc + u' ' + m.ragSoc2;
    if (nome.trimmed().isEmpty()) nome = m.descrizione;
    riga << ditta << QStringLiteral("30")
         << (m.codTrascodifica.trimmed().isEmpty() ? QStringLiteral("    0") : m.codTrascodifica) << nome << m.indirizzo
         << m.cap << m.localita << m.pr << m.codFisc << m.partIva
         << (personaFisica ? QStringLiteral("S") : QStringLiteral("N")) << PosizioneNome(nome, personaFisica)
         << QString();
    // The telephone: prefix and number when the stored text holds a blank.
    const QString telefono = m.telefono.trimmed();
    // "06 12345" is cut at index 2 into "06" and "12345"; later blanks stay in the number. Without
    // a blank the prefix field must still be written, empty, to keep the following fields in
    // place.
    const qsizetype spazio = telefono.indexOf(u' ');
    if (spazio >= 0)
        riga << telefono.left(spazio + 1).trimmed() << telefono.mid(spazio).trimmed();
    else
        riga << QString() << m.telefono;
    riga << QString() << m.causale << m.descrCausale << QString()
         << FormatoValori::Data(m.dataReg, QStringLiteral("ddMMyyyy"), QStringLiteral("        "))
         << FormatoValori::Data(m.dataDoc, QStringLiteral("ddMMyyyy"), QStringLiteral("        ")) << QString()
         << m.numDoc << m.serie << QString();

    // A row of 100.00 with code 22 and tax 22.00 gives "10000", "22", an empty reserved field and
    // "2200". Signs are lost here, unlike in the total and the accounts.
    QByteArray iva;
    for (const MovimentoTeamSystem::Iva& r : m.iva) {
        RecordFisso slot(SlotIva());
        slot << SoloCifre(r.imponibile, decimali) << r.codice << QString() << SoloCifre(r.imposta, decimali);
        iva += slot.Risultato();
    }
    Blocco(riga, iva, m.iva.size(), 8, QStringLiteral("righe IVA"));
    riga << SenzaPunti(m.totale, decimali);

    // Accounts after the first row, summed by their 7-character code (case ignored), in order of appearance.
    QList<MovimentoTeamSystem::Conto> conti;
    for (const MovimentoTeamSystem::Conto& c : m.conti) {
        // The padded code is only the key: "123" and "    123" fall together. The first row met
        // gives the slot its spelling and its trascodifica flag, and later ones add only their
        // amount. `conti` holds copies, so m stays as it was.
        const QString codice = c.codice.rightJustified(7, u' ');
        auto trovato = std::find_if(conti.begin(), conti.end(), [&](const MovimentoTeamSystem::Conto& x) {
            return x.codice.rightJustified(7, u' ').compare(codice, Qt::CaseInsensitive) == 0;
        });
        if (trovato == conti.end())
            conti.append(c);
        else
            trovato->importo += c.importo;
    }
    QByteArray blocco;
    for (const MovimentoTeamSystem::Conto& c : conti) {
        RecordFisso slot(SlotConto(c.trascodifica));
        slot << c.codice << SenzaPunti(c.importo, decimali);
        blocco += slot.Risultato();
    }
    // The limit counts merged accounts: ten rows on three codes use three slots, and an account
    // whose rows cancel out still uses one.
    Blocco(riga, blocco, conti.size(), 8, QStringLiteral("conti"));
    riga << QString();

    QByteArray pagamenti;
    for (const MovimentoTeamSystem::Pagamento& p : m.pagamenti) {
        const bool avere = p.dareAvere.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
        // A credit row carries the fixed "9999999" in place of its code, so it takes the plain
        // layout even when trascodifica is set. Rows are not merged here: each one uses a slot,
        // and its dareAvere is written as stored.
        RecordFisso slot(SlotPagamento(p.trascodifica && !avere));
        slot << (avere ? QStringLiteral("9999999") : p.codice) << p.dareAvere << SenzaPunti(p.importo, decimali)
             << QString();
        pagamenti += slot.Risultato();
    }
    Blocco(riga, pagamenti, m.pagamenti.size(), 80, QStringLiteral("righe di pagamento"));
    return riga.Risultato() + "\r\n";
}

/*
 * Keeps open recordsets under names the caller gives, in a hash keyed by NomeCI, and passes each
 * operation on a recordset to the one Trova finds; a name must be opened before it is read, moved
 * or edited, or Trova raises OggettoNonValido. Open, OpenParte and Requery put recordsets in the
 * hash, and go through Close first so that a name already taken is freed. CopyRecord and CopyAll
 * work on two names at once, and return an ErroreRuntime as a number instead of raising it.
 */
#include "platform/data/recdat.h"

#include "platform/data/erroridb.h"
#include "platform/data/nomeci.h"
#include "platform/data/recordset.h"
#include "platform/data/scritturarinviata.h"

#include <QSet>

struct RecDatStato {
    QHash<NomeCI, std::shared_ptr<Recordset>> recordset;
    // Only ever raised, so a generated name is not handed out again after its recordset is closed.
    int contatore = 0;
    // The last recordset looked up: the program reads many fields of one recordset in a row.
    QString ultimoNome;
    // A bare pointer to what the hash owns: whoever removes an entry must call Dimentica, or the
    // next Trova could return a destroyed recordset.
    Recordset* ultimo = nullptr;

    // The reference holds only while the name stays open. A name spelled differently from the last
    // one, yet equal as NomeCI, misses the shortcut and is found through the hash.
    Recordset& Trova(const QString& nome)
    {
        // The copy kept shares the caller's text: the same data pointer is the same name.
        if (ultimo && (nome.constData() == ultimoNome.constData() || nome == ultimoNome)) return *ultimo;
        auto trovato = recordset.constFind(NomeCI(nome));
        if (trovato == recordset.constEnd()) {
            throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Recordset '%1' non aperto.").arg(nome),
                                QStringLiteral("RecDat"));
        }
        // Holding this copy also keeps the text's memory alive, so no other name can come to lie
        // at the same address and pass the pointer comparison.
        ultimoNome = nome;
        ultimo = trovato->get();
        return *ultimo;
    }

    // A name no open recordset has, for a caller that gave none.
    QString NomeLibero()
    {
        QString nome;
        do {
            nome = QStringLiteral("RecDat%1").arg(++contatore);
        } while (recordset.contains(NomeCI(nome)));
        return nome;
    }

    void Dimentica()
    {
        ultimo = nullptr;
        ultimoNome.clear();
    }
};

namespace {

// An invalid or null value becomes a text, so that callers of Value always receive a valid
// variant; ValueNull skips this step.
QVariant MaiNullo(QVariant valore)
{
    if (!valore.isValid() || valore.isNull()) return QVariant(QStringLiteral(""));
    return valore;
}

std::shared_ptr<Recordset> Nuovo(std::weak_ptr<Connessione> connessione, const QString& sql, int tipo)
{
    // RsSoloAvanti gives forward-only and not updatable, RsAggiornabileAvanti both, RsSolaLettura
    // neither; every other `tipo` is updatable and not forward-only.
    const bool soloAvanti = tipo == RsSoloAvanti || tipo == RsAggiornabileAvanti;
    const bool aggiornabile = tipo != RsSolaLettura && tipo != RsSoloAvanti;
    return std::make_shared<Recordset>(std::move(connessione), sql, aggiornabile, soloAvanti);
}

}  // namespace

RecDat::RecDat() : d(std::make_unique<RecDatStato>()) {}

RecDat::~RecDat() = default;

QString RecDat::Open(DbAzienda& db, const QString& conn, const QString& nome, const QString& sql, bool, int tipo)
{
    const QString nomeRs = nome.isEmpty() ? d->NomeLibero() : nome;
    // The old recordset goes before the new one is made: if making it raises, the name is left not
    // open.
    Close(nomeRs);
    d->recordset.insert(NomeCI(nomeRs), Nuovo(db.ConnessioneDi(conn), sql, tipo));
    return nomeRs;
}

QString RecDat::OpenParte(const RecDat& altro, const QString& origine, long da, long a, const QString& nome)
{
    Recordset& sorgente = altro.d->Trova(origine);
    const long righe = sorgente.RecordCount();
    // Both bounds may equal the row count: with 10 rows, 0-10 and 10-10 pass, while 3-11 and 5-4
    // raise.
    if (da < 0 || a < da || a > righe) {
        throw ErroreRuntime(ErroriDb::NessunRecordCorrente,
                            QStringLiteral("Righe %1-%2 fuori dal recordset '%3'.").arg(da).arg(a).arg(origine),
                            QStringLiteral("RecDat"));
    }
    const QString nomeRs = nome.isEmpty() ? d->NomeLibero() : nome;
    // Built before Close, because `nome` may be `origine` itself: closing first would drop the
    // recordset `sorgente` refers to. If the building raises, what was open under `nome` stays.
    auto rs = std::make_shared<Recordset>(sorgente, da, a);
    Close(nomeRs);
    d->recordset.insert(NomeCI(nomeRs), std::move(rs));
    return nomeRs;
}

void RecDat::Requery(const QString& nome, const QString& sql, int tipo)
{
    // Taken before Close removes the recordset that knows it. An unknown name raises here, with
    // nothing closed.
    const std::weak_ptr<Connessione> connessione = d->Trova(nome).ConnessioneRs();
    Close(nome);
    d->recordset.insert(NomeCI(nome), Nuovo(connessione, sql, tipo));
}

void RecDat::Close(const QString& nome)
{
    // Forgets the shortcut whichever name is closed, which costs one hash lookup at most. Closing
    // a name that is not open does nothing more.
    d->Dimentica();
    d->recordset.remove(NomeCI(nome));
}

bool RecDat::Esiste(const QString& nome) const
{
    return d->recordset.contains(NomeCI(nome));
}

bool RecDat::NoRecords(const QString& nome) const
{
    return d->Trova(nome).NoRecords();
}
bool RecDat::Eof(const QString& nome) const
{
    return d->Trova(nome).Eof();
}
bool RecDat::Bof(const QString& nome) const
{
    return d->Trova(nome).Bof();
}
long RecDat::RecordCount(const QString& nome) const
{
    return d->Trova(nome).RecordCount();
}
long RecDat::AbsolutePosition(const QString& nome) const
{
    return d->Trova(nome).AbsolutePosition();
}
void RecDat::MoveFirst(const QString& nome)
{
    d->Trova(nome).MoveFirst();
}
void RecDat::MoveNext(const QString& nome)
{
    d->Trova(nome).MoveNext();
}
void RecDat::MovePrevious(const QString& nome)
{
    d->Trova(nome).MovePrevious();
}
void RecDat::MoveLast(const QString& nome)
{
    d->Trova(nome).MoveLast();
}
bool RecDat::FindFirst(const QString& nome, const QString& criterio)
{
    return d->Trova(nome).FindFirst(criterio);
}

QVariant RecDat::Value(const QString& nome, const QString& colonna) const
{
    bool presente = false;
    return MaiNullo(d->Trova(nome).Valore(colonna, presente));
}

QVariant RecDat::ValueNull(const QString& nome, const QString& colonna) const
{
    bool presente = false;
    return d->Trova(nome).Valore(colonna, presente);
}

QVariant RecDat::ValueNullAt(const QString& nome, int indice) const
{
    Recordset& rs = d->Trova(nome);
    // An index out of range gives an invalid variant, but a name not open still raises.
    if (indice < 0 || indice >= rs.Mappa().colonne.size()) return QVariant();
    return rs.ValoreDi(indice);
}

QList<CampoTabella> RecDat::Fields(const QString& nome) const
{
    return d->Trova(nome).Campi();
}

bool RecDat::HaCampo(const QString& nome, const QString& colonna) const
{
    const NomeCI cercato(colonna);
    for (const ColonnaRs& c : d->Trova(nome).Mappa().colonne) {
        if (NomeCI(c.nome) == cercato) return true;
    }
    return false;
}

void RecDat::Edit(const QString& nome)
{
    d->Trova(nome).Edit();
}
void RecDat::AddNew(const QString& nome)
{
    d->Trova(nome).AddNew();
}
void RecDat::SetValue(const QString& nome, const QString& colonna, const QVariant& valore)
{
    d->Trova(nome).SetValue(colonna, valore);
}
void RecDat::Update(const QString& nome)
{
    d->Trova(nome).Update();
}
QList<ScritturaRinviata> RecDat::UpdateRinviato(const QString& nome)
{
    return d->Trova(nome).UpdateRinviato();
}
void RecDat::CancelUpdate(const QString& nome)
{
    d->Trova(nome).CancelUpdate();
}
void RecDat::GoLastModified(const QString& nome)
{
    d->Trova(nome).GoLastModified();
}
void RecDat::Delete(const QString& nome)
{
    d->Trova(nome).Delete();
}

// Returns 0, or the error's number negated less 100: error 5 gives -105. Exceptions of other types
// pass through to the caller.
long RecDat::CopyRecord(const QString& origine, const QString& destinazione, bool nuova, bool salva, bool saltaMancanti)
{
    Recordset* arrivo = nullptr;
    try {
        Recordset& partenza = d->Trova(origine);
        arrivo = &d->Trova(destinazione);
        // With `nuova` false, a change already open on the destination is kept and the copy adds
        // to it.
        if (nuova)
            arrivo->AddNew();
        else if (!arrivo->ModificaAperta())
            arrivo->Edit();
        const auto& colonne = partenza.Mappa().colonne;
        QSet<NomeCI> copiate;
        for (int i = 0; i < colonne.size(); ++i) {
            const NomeCI nome(colonne[i].nome);
            // Of several source columns with the same name the first wins: from A, B, A only the
            // first two are copied.
            if (copiate.contains(nome)) continue;
            copiate.insert(nome);
            const int j = arrivo->Mappa().Indice(colonne[i].nome);
            // A destination column that cannot be written counts as a missing one.
            if (j < 0 || !arrivo->Mappa().colonne[j].Scrivibile()) {
                if (saltaMancanti) continue;
                throw ErroreRuntime(ErroriDb::ElementoNonTrovato,
                                    QStringLiteral("Elemento non trovato nell'insieme: %1.").arg(colonne[i].nome),
                                    QStringLiteral("RecDat.CopyRecord"));
            }
            arrivo->ImpostaDi(j, partenza.ValoreDi(i));
        }
        // Without `salva` the change stays open, for the caller to Update or cancel.
        if (salva) arrivo->Update();
        return 0;
    } catch (const ErroreRuntime& errore) {
        // This also discards what the caller had set in a change open before the call. `arrivo` is
        // still null when either name was not found.
        if (arrivo) arrivo->CancelUpdate();
        return -errore.numero() - 100;
    }
}

// Stops at the first row that fails and returns its code; rows already saved stay, and the source
// remains on the failing row. An empty source gives 0 without the destination being looked up.
long RecDat::CopyAll(const QString& origine, const QString& destinazione, bool nuova, bool salva, bool saltaMancanti)
{
    try {
        Recordset& partenza = d->Trova(origine);
        for (partenza.MoveFirst(); !partenza.Eof(); partenza.MoveNext()) {
            // Nothing here moves the destination: with `nuova` false, each row is copied to
            // wherever it stands.
            const long esito = CopyRecord(origine, destinazione, nuova, salva, saltaMancanti);
            if (esito != 0) return esito;
        }
        return 0;
    } catch (const ErroreRuntime& errore) {
        return -errore.numero() - 100;
    }
}

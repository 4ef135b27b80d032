#include "engines/stock/datimag.h"

#include "frame/arith/livello_assente.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"

namespace Mag {

ContestoAzienda& Contesto()
{
    thread_local ContestoAzienda contesto;
    contesto = ContestoAzienda::Corrente();
    return contesto;
}

QVariant Val(const Riga& riga, const QString& colonna) { return riga.value(colonna.toLower()); }

double Num(const Riga& riga, const QString& colonna) { return UtilComuni::ConvDouble(Val(riga, colonna)); }

QString Txt(const Riga& riga, const QString& colonna)
{
    const QVariant valore = Val(riga, colonna);
    return valore.isNull() ? QString() : valore.toString();
}

int Int(const Riga& riga, const QString& colonna) { return UtilComuni::ConvIntero(Val(riga, colonna)); }

bool Nullo(const Riga& riga, const QString& colonna)
{
    const QVariant valore = Val(riga, colonna);
    return !valore.isValid() || valore.isNull();
}

Riga RigaCorrente(const RecDat& recDat, const QString& nome)
{
    Riga riga;
    for (const CampoTabella& campo : recDat.Fields(nome)) {
        const QString chiave = campo.nome.section(u'.', -1).toLower();
        if (riga.contains(chiave)) continue;
        const QString qualificato = campo.tabella.isEmpty() ? campo.nome : campo.tabella + u'.' + campo.nome;
        riga.insert(chiave, recDat.ValueNull(nome, qualificato));
    }
    return riga;
}

QList<Riga> LeggiRighe(const QString& sql)
{
    ContestoAzienda& contesto = Contesto();
    RecDat recDat;
    const QString nome = recDat.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    QList<Riga> righe;
    while (!recDat.Eof(nome)) {
        righe.append(RigaCorrente(recDat, nome));
        recDat.MoveNext(nome);
    }
    return righe;
}

std::optional<Riga> LeggiRiga(const QString& sql)
{
    ContestoAzienda& contesto = Contesto();
    RecDat recDat;
    const QString nome = recDat.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    if (recDat.NoRecords(nome)) return std::nullopt;
    return RigaCorrente(recDat, nome);
}

long Esegui(const QString& sql)
{
    ContestoAzienda& contesto = Contesto();
    return contesto.db->Execute(contesto.connessione, sql);
}

long Aggiorna(const QString& tabella, const Valori& valori, const QString& condizione)
{
    if (valori.isEmpty()) return 0;
    QStringList assegnazioni;
    for (const auto& [colonna, letterale] : valori) assegnazioni << colonna + QStringLiteral(" = ") + letterale;
    return Esegui(QStringLiteral("Update ") + tabella + QStringLiteral(" Set ") + assegnazioni.join(QStringLiteral(", ")) +
                  QStringLiteral(" Where ") + condizione);
}

long Inserisci(const QString& tabella, const Valori& valori)
{
    QStringList colonne;
    QStringList letterali;
    for (const auto& [colonna, letterale] : valori) {
        colonne << colonna;
        letterali << letterale;
    }
    return Esegui(QStringLiteral("Insert into ") + tabella + QStringLiteral(" (") + colonne.join(QStringLiteral(", ")) +
                  QStringLiteral(") Values (") + letterali.join(QStringLiteral(", ")) + u')');
}

bool Uguale(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool Uguale(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

double Arr(double valore, int decimali) { return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali); }

QString Parametro(const QString& chiave)
{
    MenuClient* menu = Contesto().menu;
    if (!menu) return QString();
    const QVariant valore = menu->LeggiPar(chiave, QString());
    return valore.isNull() ? QString() : valore.toString();
}

QString Livelli::Filtro() const
{
    return QStringLiteral(" And Livello1 = ") + LitTesto(l1) + QStringLiteral(" And Livello2 = ") + LitTesto(l2);
}

Livelli LivelliCerca(int livelli, const QVariant& livello1, const QVariant& livello2, bool nessuno, bool tutti)
{
    const bool taglie = Uguale(Parametro(QStringLiteral("Mag.GesTaglie")), "S");
    auto scegli = [&](const QVariant& livello, int n) {
        const bool usa = taglie && livello.isValid() && !livello.isNull() && !nessuno && (tutti || livelli >= n);
        return usa ? livello.toString() : gsLivelloAssente;
    };
    return {scegli(livello1, 1), scegli(livello2, 2)};
}

QString ChiaveMov(int anno, long numReg, const QString& tabella)
{
    const QString prefisso = tabella.isEmpty() ? QString() : tabella + u'.';
    return prefisso + QStringLiteral("Anno = ") + Lit(anno, TipoIntero) + QStringLiteral(" AND ") + prefisso +
           QStringLiteral("NumReg = ") + Lit(static_cast<qlonglong>(numReg), TipoLungo);
}

}  // namespace Mag

#include "bench/argomentibench.h"

#include "bench/cartellabench.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/errore.h"

#include <cstdio>
#include <utility>

ArgomentiBench::ArgomentiBench(QString scopo, QList<ArgomentoBench> argomenti, bool azienda)
    : m_scopo(std::move(scopo)), m_argomenti(std::move(argomenti)), m_predefiniti(m_argomenti), m_azienda(azienda)
{
}

bool ArgomentiBench::Accetta(ArgomentoBench& argomento, const QString& testo) const
{
    bool numero = false;
    const long valore = testo.toLong(&numero);
    switch (argomento.tipo) {
    case ArgomentoBench::Tipo::Numero:
        if (!numero || valore < 1) return false;
        break;
    case ArgomentoBench::Tipo::NumeroOZero:
        if (!numero || valore < 0) return false;
        break;
    case ArgomentoBench::Tipo::Parola:
        if (testo.isEmpty() || testo.startsWith(u'-')) return false;
        break;
    case ArgomentoBench::Tipo::Scelta:
        if (!argomento.scelte.contains(testo)) return false;
        break;
    }
    argomento.valore = testo;
    argomento.dato = true;
    return true;
}

QString ArgomentiBench::Uso(const char* programma) const
{
    QString uso = QStringLiteral("Uso: ") + QString::fromLocal8Bit(programma);
    for (const ArgomentoBench& a : m_predefiniti) {
        if (a.tipo == ArgomentoBench::Tipo::Scelta)
            uso += QStringLiteral(" [%1: %2]").arg(a.nome, a.scelte.join(u'|'));
        else if (a.valore.isEmpty())
            uso += QStringLiteral(" [%1]").arg(a.nome);
        else
            uso += QStringLiteral(" [%1 = %2]").arg(a.nome, a.valore);
    }
    if (m_azienda) uso += QStringLiteral(" [--memoria]");
    uso += QStringLiteral("\n") + m_scopo + QStringLiteral("\n");
    bool numeri = false;
    for (const ArgomentoBench& a : m_predefiniti) numeri = numeri || a.tipo == ArgomentoBench::Tipo::Numero;
    if (numeri) uso += QStringLiteral("I numeri sono interi da 1 in su; ogni argomento è facoltativo.\n");
    if (m_azienda) {
        uso += QStringLiteral(
            "L'azienda SQLite sta su disco, in una cartella temporanea; --memoria la mette in memoria (/dev/shm).\n");
    }
    uso += QStringLiteral("--help mostra questo aiuto senza eseguire nulla.\n");
    return uso;
}

std::optional<int> ArgomentiBench::Leggi(int argc, char** argv)
{
    bool memoria = false;
    qsizetype prossimo = 0;
    QString errore;
    for (int i = 1; i < argc && errore.isEmpty(); ++i) {
        const QString testo = QString::fromLocal8Bit(argv[i]);
        if (testo == QLatin1String("--help") || testo == QLatin1String("-h")) {
            std::printf("%s", qPrintable(Uso(argv[0])));
            return 0;
        }
        if (m_azienda && testo == QLatin1String("--memoria")) {
            memoria = true;
            continue;
        }
        bool preso = false;
        while (!preso && prossimo < m_argomenti.size()) {
            ArgomentoBench& argomento = m_argomenti[prossimo++];
            preso = Accetta(argomento, testo);
            if (!preso && argomento.tipo != ArgomentoBench::Tipo::Scelta) break;
        }
        if (!preso) errore = QStringLiteral("Argomento non riconosciuto: ") + testo;
    }
    if (errore.isEmpty() && m_azienda) errore = ScegliCartellaBench(memoria);
    if (!errore.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(errore), qPrintable(Uso(argv[0])));
        return 2;
    }
    if (m_azienda) {
        try {
            ImpostaProcessoDati();
        } catch (const ErroreRuntime& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
            return 1;
        }
        std::printf("%s\n", qPrintable(DescriviCartellaBench()));
    }
    std::fflush(stdout);
    return std::nullopt;
}

std::optional<int> LeggiArgomentiBench(int argc, char** argv, const char* scopo,
                                       std::initializer_list<const char*> nomi, std::vector<long>& valori, bool azienda)
{
    QList<ArgomentoBench> argomenti;
    size_t i = 0;
    for (const char* nome : nomi) argomenti.append({QString::fromUtf8(nome), QString::number(valori[i++])});
    ArgomentiBench lettore(QString::fromUtf8(scopo), argomenti, azienda);
    const std::optional<int> uscita = lettore.Leggi(argc, argv);
    for (i = 0; i < valori.size(); ++i) valori[i] = lettore.Numero(qsizetype(i));
    return uscita;
}

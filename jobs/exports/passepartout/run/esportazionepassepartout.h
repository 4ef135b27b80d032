#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/anagraficherifiutate.h"
#include "frame/files/rapporto.h"
#include "frame/files/selezioneesportazione.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class Avanzamento;
class Cursore;
class Esportazione;
class FileUscita;
class MarcheTrasferito;

// Which customers go into the register file.
enum class AnagrafichePassepartout { Tutte = 0, SoloFatture = 1, Nessuna = 2 };

struct SelezionePassepartout {
    SelezioneEsportazione estrazione;  // the kind, the bounds; `nomeFile` unused
    AnagrafichePassepartout anagrafiche = AnagrafichePassepartout::SoloFatture;
    QDate creazioneDa;  // customers opened from this day (none: all)
    QString cartella;   // ends with "/" or "\"
    QString idAzienda;
    QString ragDdt;  // "Fat.RagDDT", the company's default DDT grouping
    QString dbMenu;  // the menu database with the towns (path, or a server's name); empty: none
};

// The Passepartout export: the register file rubr_<id>.CSV of the customers
// (unless none is asked for), and the movement files pnt1_<id>.CSV (heads)
// and pnr1_<id>.CSV (rows) of the selected invoice movements (causals of
// register "V") followed by the payment movements (causals without register);
// ";"-separated, CR LF, decimal comma.
//
// A movement whose value the files cannot carry, or with a row whose account
// is not in `PianoConti`, is left out and listed, and so is a customer and
// every movement that needs it.
//
// Unit of atomicity: the run. The files replace the old ones together only
// when every writer succeeded and some movement was written (when every
// movement was left out, no file is created or replaced and nothing is
// marked); a first extraction then marks
// `MovPnTesFatt.Trasferito` on exactly the movements in the files, in one
// transaction committed after the renames.
class EsportazionePassepartout {
public:
    EsportazionePassepartout(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // The closing message ("Elaborazione terminata" and what was left out);
    // nothing when no invoice movement was selected (the message "Non ci sono
    // Fatture da estrarre" was shown, no file touched). "Non ci sono Clienti
    // da estrarre" is shown and the run goes on. Failures raise ErroreRuntime
    // with the kind and key of the record being written after the text.
    std::optional<QString> Esegui(const SelezionePassepartout& selezione);

    // Called with the export just before its files are put in place.
    std::function<void(Esportazione&)> primaDellaConclusione;

    // The kind and key of the record a failure was met on ("Anag - 01 / 05 /
    // 000123", "Fat - 2024 / 17", "Pag"), for the error message.
    const QString& ContestoErrore() const { return m_contestoErrore; }

    // Header lines of the three files.
    static const QString& IntestazioneRubrica();
    static const QString& IntestazioneTestate();
    static const QString& IntestazioneRighe();

private:
    void estraiAnag(Esportazione& esportazione);
    // The selected rows of invoice movements and of payment movements, for
    // the progress (the accounts' join, which only adds columns, left out).
    std::pair<long, long> contaMovimenti() const;
    // False when no movement of the kind was selected (`numero` its rows).
    bool estraiMovimenti(FileUscita& testate, FileUscita& righe, MarcheTrasferito& marche, bool fatture, long numero);
    long conta(const QString& sql) const;
    // Reads the co-holders of every account that has some, each account's
    // first eight in the order of their accounts.
    void leggiCointestatari();
    // The 16 co-holder fields of an account's invoice head: up to eight codes,
    // then their shares, empty where there are fewer (none without co-holders).
    QStringList cointestatari(const QString& gruppo, const QString& mastro, const QString& conto) const;
    QString nomeFile(const char* prefisso) const;

    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    SelezionePassepartout m_selezione;
    QString m_dove;
    QString m_contestoErrore;
    RapportoNonTrasferiti m_rapporto{QStringLiteral("Movimenti non trasferiti:")};
    // Customers left out of the register file: their movements stay out too.
    AnagraficheRifiutate m_clientiEsclusi;
    qsizetype m_scritti = 0;
    // The co-holder fields of the accounts that have co-holders, by account.
    QHash<QString, QStringList> m_cointestatari;
};

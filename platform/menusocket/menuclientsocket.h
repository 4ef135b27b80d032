#pragma once

#include "platform/menu/menuclient.h"

#include <functional>
#include <memory>

class CollegamentoMenu;

// The menu client over the local-socket link: Connetti opens the link to the
// menu instance named by its id, every other operation is a request answered
// by the menu, and the menu's commands reach the handler installed with
// ImpostaGestoreComando. Calls wait for their answer while still serving the
// menu's commands. A menu that does not listen or goes away raises
// ErroreRuntime number ErroreCollegamentoMenu.
//
// A request the menu leaves unanswered for AttesaMassimaMs fails; when the
// link breaks without the program asking (the menu ended, closed the link or
// sent a line that is not a message), the handler of ImpostaAllaRottura is
// called once with the reason.
class MenuClientSocket : public MenuClient {
public:
    static constexpr int AttesaMassimaMs = 30000;

    MenuClientSocket();
    ~MenuClientSocket() override;

    void ImpostaAllaRottura(std::function<void(const QString& motivo)> gestore) { m_allaRottura = std::move(gestore); }
    // For the tests: a shorter wait for the menu's answers.
    void ImpostaAttesaMassima(int millisecondi) { m_attesaMassimaMs = millisecondi; }

    void AttivaMenu(const QString& ambito) override;
    void Disconnetti() override;
    void Connetti(const QString& idMenu, const QString& chiavePrg, const QString& chiaveSec) override;
    void RitornaChiamante(const QString& chiave, const QString& chiaveSec, const QString& param) override;
    QVariant EseguiFunzione(const QString& funzione, const QString& ambito, QVariant& param) override;
    void AnnunciaForm(const QString& titolo, const QString& nomeForm, const QString& chiaveSec) override;
    QDate DataLavoro() override;
    QString FileIni() override;
    InfoLancio InfoLancioCorrente() override;
    QString IdPostazione() override;
    QString Utente() override;
    void Attiva(const QString& chiaveSec) override;
    void FineChiaveSec(const QString& chiaveSec) override;
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override;

private:
    CollegamentoMenu& Link(const QString& operazione);
    QVariant Chiedi(const QString& operazione, const QVariantList& argomenti = {});

    std::unique_ptr<CollegamentoMenu> m_link;
    std::function<void(const QString&)> m_allaRottura;
    int m_attesaMassimaMs = AttesaMassimaMs;
    bool m_scollegando = false;
};

#include "tools/controllanomi/controllanomi.h"

#include "tools/controllanomi/lessico.h"
#include "tools/controllanomi/letturasorgente.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr size_t kFileAssente = static_cast<size_t>(-1);

struct File {
    std::string percorso;
    Lessico lessico;
    LetturaSorgente lettura;
    std::vector<size_t> inclusi;
    std::set<std::string> tipi;  // the types and aliases it declares
};

// A declaration and the file that holds it.
struct Voce {
    size_t file;
    const Dichiarazione* d;
};

std::string Chiave(const std::string& ambito, const std::string& nome)
{
    return ambito + '\n' + nome;
}

// Whether two declarations of one entity can stand in one unit: a
// declaration and its definition, a namespace opened twice, the same alias
// twice.
bool Compatibili(const Dichiarazione& a, const Dichiarazione& b)
{
    if (a.identita != b.identita) return false;
    if (a.genere != b.genere) return false;
    if (a.genere == Genere::Spazio) return true;
    if (a.genere == Genere::Alias || a.genere == Genere::AliasSpazio) return a.testo == b.testo;
    if (a.genere == Genere::Macro || a.genere == Genere::Enumeratore) return false;
    return !(a.definizione && b.definizione);
}

// Whether a name declared inside a function of `ambito` hides `d`, as GCC's
// -Wshadow tells: a variable by any local name, a type or an alias by a local
// type, an alias also by a local variable; a macro replaces any name.
bool Nasconde(const Locale& locale, const Dichiarazione& d)
{
    if (d.genere == Genere::Macro) return true;
    if (!d.ambito.empty() && locale.ambito != d.ambito && locale.ambito.rfind(d.ambito + "::", 0) != 0) return false;
    switch (d.genere) {
    case Genere::Variabile:
    case Genere::Alias: return true;
    case Genere::Tipo: return locale.tipo;
    default: return false;
    }
}

std::string Mostra(const Dichiarazione& d)
{
    if (!d.chiamata.empty()) return d.chiamata;
    return d.ambito.empty() ? d.nome : d.ambito + "::" + d.nome;
}

class Controllo {
public:
    explicit Controllo(const LeggiFile& leggi) : m_leggi(leggi) {}

    EsitoControllo Esegui(const std::vector<Bersaglio>& bersagli)
    {
        std::vector<std::vector<size_t>> sorgenti;
        for (const Bersaglio& b : bersagli) {
            sorgenti.emplace_back();
            for (const std::string& s : b.sorgenti) {
                const size_t id = Carica(s);
                if (id == kFileAssente) {
                    m_esito.mancanti.push_back(s);
                } else {
                    sorgenti.back().push_back(id);
                }
            }
        }
        TabellaMacro macro;
        for (const File& f : m_file) {
            for (Macro& m : MacroDefinite(f.lessico)) macro.emplace(m.nome, std::move(m));
        }
        for (File& f : m_file) {
            f.lettura = LeggiSorgente(f.lessico, macro);
            f.lessico = {};
            for (const Dichiarazione& d : f.lettura.dichiarazioni) {
                if (d.genere == Genere::Tipo || d.genere == Genere::Alias) f.tipi.insert(d.nome);
            }
        }
        for (size_t b = 0; b < bersagli.size(); ++b) Controlla(bersagli[b].nome, sorgenti[b]);
        for (const auto& [testo, nomi] : m_conflitti) {
            std::string riga = testo + " (";
            riga += nomi.size() == 1 ? "bersaglio " : "bersagli ";
            bool primo = true;
            for (const std::string& nome : nomi) {
                if (!primo) riga += ", ";
                riga += nome;
                primo = false;
            }
            m_esito.conflitti.push_back(riga + ')');
        }
        for (const File& f : m_file) m_esito.letti.push_back(f.percorso);
        std::sort(m_esito.mancanti.begin(), m_esito.mancanti.end());
        m_esito.mancanti.erase(std::unique(m_esito.mancanti.begin(), m_esito.mancanti.end()), m_esito.mancanti.end());
        return m_esito;
    }

private:
    // The file at `percorso` and, before it, the project's files it includes
    // (an include is looked for from the root, then beside the file).
    size_t Carica(const std::string& percorso)
    {
        const auto noto = m_indice.find(percorso);
        if (noto != m_indice.end()) return noto->second;
        const std::optional<std::string> testo = m_leggi(percorso);
        if (!testo) {
            m_indice.emplace(percorso, kFileAssente);
            return kFileAssente;
        }
        const size_t id = m_file.size();
        m_indice.emplace(percorso, id);
        m_file.push_back({percorso, AnalizzaLessico(*testo), {}, {}, {}});
        const std::string cartella = percorso.substr(0, percorso.rfind('/') + 1);
        for (const std::string& inclusione : Inclusioni(m_file[id].lessico)) {
            size_t incluso = Carica(inclusione);
            if (incluso == kFileAssente && !cartella.empty()) incluso = Carica(cartella + inclusione);
            if (incluso != kFileAssente) m_file[id].inclusi.push_back(incluso);
        }
        return id;
    }

    // The headers a file includes, directly or through others.
    std::set<size_t> Chiusura(size_t id) const
    {
        std::set<size_t> esito;
        std::vector<size_t> daVedere = m_file[id].inclusi;
        while (!daVedere.empty()) {
            const size_t f = daVedere.back();
            daVedere.pop_back();
            if (f == id || !esito.insert(f).second) continue;
            daVedere.insert(daVedere.end(), m_file[f].inclusi.begin(), m_file[f].inclusi.end());
        }
        return esito;
    }

    // Whether two declarations of one name can stand in one unit: those of
    // Compatibili, and two functions of one namespace that no call can take
    // one for the other: their numbers of arguments apart, or one taking a
    // type of its own file. Functions of two namespaces cannot: inside the
    // inner one (an anonymous namespace, merged in the unit) its function
    // hides the other whatever their arguments. GoogleTest's PrintTo for a
    // type of its own file is the exception: GoogleTest finds it through its
    // argument, never by its name from the project's code.
    bool Convivono(const Voce& a, const Voce& b) const
    {
        if (Compatibili(*a.d, *b.d)) return true;
        if (a.d->genere != Genere::Funzione || b.d->genere != Genere::Funzione) return false;
        const auto tipoProprio = [this](const Voce& v) {
            for (const std::string& n : v.d->nomiParametri) {
                if (m_file[v.file].tipi.count(n) > 0) return true;
            }
            return false;
        };
        if (a.d->identita != b.d->identita) return a.d->nome == "PrintTo" && (tipoProprio(a) || tipoProprio(b));
        const auto prima = [](const Dichiarazione& x, const Dichiarazione& y) {
            return x.massimoArgomenti >= 0 && x.massimoArgomenti < y.minimoArgomenti;
        };
        return prima(*a.d, *b.d) || prima(*b.d, *a.d) || tipoProprio(a) || tipoProprio(b);
    }

    std::string Dove(const Voce& v) const { return m_file[v.file].percorso + ':' + std::to_string(v.d->riga); }

    void Segnala(const std::string& testo, const std::string& bersaglio) { m_conflitti[testo].insert(bersaglio); }

    void Controlla(const std::string& nome, std::vector<size_t> sorgenti)
    {
        std::sort(sorgenti.begin(), sorgenti.end());
        sorgenti.erase(std::unique(sorgenti.begin(), sorgenti.end()), sorgenti.end());
        std::map<size_t, std::set<size_t>> chiusure;
        std::set<size_t> intestazioni;
        for (size_t s : sorgenti) {
            chiusure[s] = Chiusura(s);
            intestazioni.insert(chiusure[s].begin(), chiusure[s].end());
        }
        for (size_t s : sorgenti) intestazioni.erase(s);

        // The headers' declarations, by entity and by namespace and name.
        std::map<std::string, std::vector<Voce>> perIdentita;
        std::map<std::string, std::vector<Voce>> perChiave;
        std::map<std::string, std::vector<Voce>> perNome;
        std::map<std::string, std::map<std::string, std::vector<Voce>>> perAmbito;
        for (size_t h : intestazioni) {
            for (const Dichiarazione& d : m_file[h].lettura.dichiarazioni) {
                perIdentita[d.identita].push_back({h, &d});
                perChiave[Chiave(d.ambito, d.nome)].push_back({h, &d});
                perNome[d.nome].push_back({h, &d});
                perAmbito[d.ambito][d.nome].push_back({h, &d});
            }
        }
        // Each source's own names: not those of an entity a header it
        // includes declares (the definition of a header's function).
        std::map<size_t, std::vector<Voce>> propri;
        for (size_t s : sorgenti) {
            for (const Dichiarazione& d : m_file[s].lettura.dichiarazioni) {
                bool dellIntestazione = false;
                for (const Voce& v : perIdentita[d.identita]) {
                    dellIntestazione = dellIntestazione || (chiusure[s].count(v.file) > 0 && Compatibili(d, *v.d));
                }
                if (!dellIntestazione) propri[s].push_back({s, &d});
            }
        }
        std::map<std::string, std::vector<Voce>> propriPerChiave;
        std::map<std::string, std::vector<Voce>> propriPerNome;
        for (const auto& [s, voci] : propri) {
            for (const Voce& v : voci) {
                propriPerChiave[Chiave(v.d->ambito, v.d->nome)].push_back(v);
                propriPerNome[v.d->nome].push_back(v);
                perAmbito[v.d->ambito][v.d->nome].push_back(v);
            }
        }

        for (const auto& [chiave, voci] : propriPerChiave) {
            FraSorgenti(voci, nome);
            for (const Voce& v : voci) {
                if (v.d->genere == Genere::Macro) continue;
                for (const Voce& h : perChiave[chiave]) ConIntestazione(v, h, chiusure, sorgenti, nome);
            }
        }
        for (const auto& [n, voci] : propriPerNome) {
            for (const Voce& v : voci) {
                if (v.d->genere != Genere::Macro) continue;
                for (const Voce& altra : voci) {
                    if (altra.file != v.file) Segnala(Entrambi(v, altra), nome);
                }
                for (const Voce& h : perNome[n]) {
                    if (chiusure[v.file].count(h.file) == 0) Segnala(ConLIntestazione(v, h, chiusure, sorgenti), nome);
                }
            }
            for (const Voce& h : perNome[n]) {
                if (h.d->genere != Genere::Macro) continue;
                for (const Voce& v : voci) {
                    if (chiusure[v.file].count(h.file) == 0) Segnala(ConLIntestazione(v, h, chiusure, sorgenti), nome);
                }
            }
        }
        for (size_t s : sorgenti) {
            for (const UsoSpazio& uso : m_file[s].lettura.usi) UsoDiSpazio(s, uso, perAmbito, nome);
            for (const Locale& locale : m_file[s].lettura.locali) {
                const auto nascosti = [&](const std::vector<Voce>& voci, bool dalleIntestazioni) {
                    for (const Voce& v : voci) {
                        if (v.file == s || (dalleIntestazioni && chiusure[s].count(v.file) > 0)) continue;
                        if (!Nasconde(locale, *v.d)) continue;
                        Segnala(m_file[s].percorso + ':' + std::to_string(locale.riga) + ": «" + locale.nome
                                    + "», dichiarato in una funzione, nasconde " + Mostra(*v.d) + " di " + Dove(v),
                                nome);
                    }
                };
                nascosti(propriPerNome[locale.nome], false);
                nascosti(perNome[locale.nome], true);
            }
        }
    }

    // Two files that declare one name, in the order of their paths.
    std::string Entrambi(const Voce& a, const Voce& b) const
    {
        const bool ordinati = m_file[a.file].percorso < m_file[b.file].percorso;
        const Voce& primo = ordinati ? a : b;
        const Voce& secondo = ordinati ? b : a;
        return "«" + Mostra(*primo.d) + "» è dichiarato sia in " + Dove(primo) + " sia in " + Dove(secondo);
    }

    // A source's name and the same name in a header it does not include,
    // with the first source of the target that does.
    std::string ConLIntestazione(const Voce& v, const Voce& h, std::map<size_t, std::set<size_t>>& chiusure,
                                 const std::vector<size_t>& sorgenti) const
    {
        std::string testo = "«" + Mostra(*v.d) + "» è dichiarato sia in " + Dove(v) + " sia in " + Dove(h);
        for (size_t s : sorgenti) {
            if (chiusure[s].count(h.file) > 0) return testo + " (incluso da " + m_file[s].percorso + ')';
        }
        return testo;
    }

    // Two sources' own declarations of one name in one namespace.
    void FraSorgenti(const std::vector<Voce>& voci, const std::string& bersaglio)
    {
        std::set<std::pair<size_t, size_t>> coppie;
        for (size_t i = 0; i < voci.size(); ++i) {
            for (size_t j = i + 1; j < voci.size(); ++j) {
                const Voce& a = voci[i];
                const Voce& b = voci[j];
                if (a.file == b.file || Convivono(a, b)) continue;
                if (a.d->genere == Genere::Macro || b.d->genere == Genere::Macro) continue;
                if (!coppie.insert({std::min(a.file, b.file), std::max(a.file, b.file)}).second) continue;
                Segnala(Entrambi(a, b), bersaglio);
            }
        }
    }

    // A source's own declaration and a header's, of a header the source
    // does not include.
    void ConIntestazione(const Voce& v, const Voce& h, std::map<size_t, std::set<size_t>>& chiusure,
                         const std::vector<size_t>& sorgenti, const std::string& bersaglio)
    {
        if (chiusure[v.file].count(h.file) > 0 || Convivono(v, h)) return;
        Segnala(ConLIntestazione(v, h, chiusure, sorgenti), bersaglio);
    }

    // "using namespace N;" written in namespace P: a name that both N and P
    // declare, as two entities, is ambiguous where the directive reaches.
    void UsoDiSpazio(size_t s, const UsoSpazio& uso,
                     std::map<std::string, std::map<std::string, std::vector<Voce>>>& perAmbito,
                     const std::string& bersaglio)
    {
        std::string spazio = uso.spazio;
        if (!uso.ambito.empty() && perAmbito.count(spazio) == 0) spazio = uso.ambito + "::" + spazio;
        const auto nominato = perAmbito.find(spazio);
        const auto qui = perAmbito.find(uso.ambito);
        if (nominato == perAmbito.end() || qui == perAmbito.end()) return;
        for (const auto& [n, voci] : nominato->second) {
            const auto omonimi = qui->second.find(n);
            if (omonimi == qui->second.end()) continue;
            for (const Voce& a : voci) {
                for (const Voce& b : omonimi->second) {
                    if (a.d->identita == b.d->identita || a.d->genere == Genere::Macro || b.d->genere == Genere::Macro
                        || Convivono(a, b) || !m_ambigui.insert({bersaglio, a.d, b.d}).second) {
                        continue;
                    }
                    Segnala(m_file[s].percorso + ':' + std::to_string(uso.riga) + ": «using namespace " + uso.spazio
                                + "» rende ambiguo «" + n + "» fra " + Mostra(*a.d) + " di " + Dove(a) + " e "
                                + Mostra(*b.d) + " di " + Dove(b),
                            bersaglio);
                }
            }
        }
    }

    const LeggiFile& m_leggi;
    std::map<std::string, size_t> m_indice;
    std::vector<File> m_file;
    std::map<std::string, std::set<std::string>> m_conflitti;
    // The pairs a using-directive makes ambiguous, shown once for each
    // target with the first directive.
    std::set<std::tuple<std::string, const Dichiarazione*, const Dichiarazione*>> m_ambigui;
    EsitoControllo m_esito;
};

}  // namespace

EsitoControllo ControllaNomi(const std::vector<Bersaglio>& bersagli, const LeggiFile& leggi)
{
    return Controllo(leggi).Esegui(bersagli);
}

#include "platform/util/utilcomuni.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "C:", "c:\" or "C:/" at the start of a path.
const QRegularExpression& unitaDisco()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z]:"));
    return re;
}

bool assoluto(const QString& percorso)
{
    return percorso.startsWith(u'/') || percorso.startsWith(u'\\') || unitaDisco().match(percorso).hasMatch();
}

}  // namespace

QString UtilComuni::PercorsoLocale(const QString& percorso)
{
    QString p = percorso.trimmed();
    if (p.isEmpty()) return p;
    if (unitaDisco().match(p).hasMatch()) p = u'/' + p.mid(2);
    p.replace(u'\\', u'/');
    static const QRegularExpression ripetuti(QStringLiteral("/{2,}"));
    p.replace(ripetuti, QStringLiteral("/"));
    return p;
}

QString UtilComuni::UnisciPercorso(const QString& file, const QString& drive, const QString& cartella)
{
    const QString f = file.trimmed();
    const QString d = drive.trimmed();
    const QString c = cartella.trimmed();
    if (assoluto(f)) return PercorsoLocale(f);
    QStringList parti;
    // A folder with its own drive ignores the drive given apart; a letter
    // drive stands for the root, any other drive text is a folder in front.
    if (!unitaDisco().match(c).hasMatch()) {
        if (unitaDisco().match(d).hasMatch())
            parti << QStringLiteral("/") + d.mid(2);
        else if (!d.isEmpty())
            parti << d;
    }
    if (!c.isEmpty()) parti << c;
    if (!f.isEmpty()) parti << f;
    QString risultato = PercorsoLocale(parti.join(u'/'));
    if (risultato.size() > 1 && risultato.endsWith(u'/')) risultato.chop(1);
    return risultato;
}

bool UtilComuni::EsisteFile(const QString& nome)
{
    const QString p = PercorsoLocale(nome);
    return !p.isEmpty() && QFileInfo(p).isFile();
}

QString UtilComuni::CartellaSistema()
{
    return QStringLiteral("/etc/gruvola");
}

QString UtilComuni::OpzioneComando(const QString& rigaComando, const QString& lettera)
{
    // Tokens separated by blanks; double quotes keep blanks inside one token,
    // and a quoted token is always a value, never an option.
    struct Token {
        QString testo;
        bool virgolette = false;
    };
    QList<Token> token;
    Token corrente;
    bool presente = false;
    bool tra = false;
    for (QChar c : rigaComando) {
        if (c == u'"') {
            tra = !tra;
            presente = corrente.virgolette = true;
        } else if (c.isSpace() && !tra) {
            if (presente) token << corrente;
            corrente = Token();
            presente = false;
        } else {
            corrente.testo += c;
            presente = true;
        }
    }
    if (presente) token << corrente;

    // A switch of more than one letter ("/RO" in a launch parameter) has no
    // value: its presence is answered with the switch itself.
    if (lettera.size() > 1) {
        for (const Token& t : token) {
            if (!t.virgolette && (t.testo.startsWith(u'/') || t.testo.startsWith(u'-'))
                && t.testo.mid(1).compare(lettera, Qt::CaseInsensitive) == 0)
                return u'/' + t.testo.mid(1);
        }
        return QString();
    }

    static const QRegularExpression opzione(QStringLiteral("^-([A-Za-z])(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const auto eOpzione = [&](const Token& t) { return !t.virgolette && opzione.match(t.testo).hasMatch(); };
    for (qsizetype i = 0; i < token.size(); ++i) {
        if (!eOpzione(token[i])) continue;
        const auto m = opzione.match(token[i].testo);
        QString valore = m.captured(2);
        if (valore.isEmpty() && i + 1 < token.size() && !eOpzione(token[i + 1])) valore = token[++i].testo;
        if (m.captured(1).compare(lettera, Qt::CaseInsensitive) == 0) return valore;
    }
    return QString();
}

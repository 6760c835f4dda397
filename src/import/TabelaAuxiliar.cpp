#include "TabelaAuxiliar.h"
#include "core/Horas.h"
#include "platform/db/Connection.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace importacao {

namespace {

// A line number in (at least) ten characters, zeros in front (after the sign), in `buffer`.
QStringView dezAlgarismos(qint64 n, char16_t (&buffer)[20]) {
    int k = 20;
    const bool negativo = n < 0;
    quint64 v = negativo ? 0 - quint64(n) : quint64(n);
    do {
        buffer[--k] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (20 - k + (negativo ? 1 : 0) < 10)
        buffer[--k] = u'0';
    if (negativo)
        buffer[--k] = u'-';
    return QStringView(buffer + k, 20 - k);
}

} // namespace

QString TabelaAuxiliar::tabela() const {
    return m_crachaTexto ? QStringLiteral("dnvAuxiliarPISApontamentos")
                         : QStringLiteral("dnvAuxiliarApontamentos");
}

TabelaAuxiliar::Textos::Textos() { m_textos.emplace_back(); }

quint32 TabelaAuxiliar::Textos::numero(QStringView t) {
    if (t.isEmpty())
        return 0;
    const std::u16string_view v(t.utf16(), size_t(t.size()));
    if (const auto i = m_numeros.find(v); i != m_numeros.end())
        return i->second;
    const quint32 n = quint32(m_textos.size());
    // A QString keeps its characters where they are when the vector moves it: the key views them.
    const QString& novo = m_textos.emplace_back(t.toString());
    m_numeros.emplace(std::u16string_view(QStringView(novo).utf16(), size_t(novo.size())), n);
    return n;
}

void TabelaAuxiliar::acrescenta(const MarcacaoLida& m, qint64 salto) {
    Linha& l = m_linhas.emplace_back();
    l.chave = m.Chave;
    l.salto = salto;
    l.cracha = m.Cracha;
    const QStringView textos[kCampos] = {m.CrachaTexto.vista(), m.Data.vista(), m.Hora.vista(),
                                         m.Sentido.vista(), m.Relogio.vista(), m.Funcao.vista()};
    // Rows in file order mostly share the date, clock and direction of the row before.
    for (int c = 0; c < kCampos; ++c) {
        quint32& ultimo = m_ultimos[size_t(c)];
        if (m_textos.texto(ultimo) != textos[c])
            ultimo = m_textos.numero(textos[c]);
        l.textos[size_t(c)] = ultimo;
    }
}

LinhaAuxiliar TabelaAuxiliar::linha(int i) const {
    LinhaAuxiliar r;
    MarcacaoLida& m = r.marcacao;
    m.Cracha = cracha(i);
    m.CrachaTexto = crachaTexto(i);
    m.Data = data(i);
    m.Hora = hora(i);
    m.Sentido = sentido(i);
    m.Relogio = relogio(i);
    m.Funcao = funcao(i);
    m.Chave = chave(i);
    r.Salto = salto(i);
    return r;
}

bool TabelaAuxiliar::menor(const Linha& a, const Linha& b) const {
    const auto t = [this](const Linha& l, Campo c) { return m_textos.texto(l.textos[c]); };
    if (m_crachaTexto) {
        if (const int c = t(a, CampoCrachaTexto).compare(t(b, CampoCrachaTexto)); c != 0)
            return c < 0;
    } else if (a.cracha != b.cracha) {
        return a.cracha < b.cracha;
    }
    if (const int c = t(a, CampoData).compare(t(b, CampoData)); c != 0)
        return c < 0;
    if (const int c = t(a, CampoHora).compare(t(b, CampoHora)); c != 0)
        return c < 0;
    return a.chave < b.chave;
}

namespace {

// A row's place in the order as two whole numbers, for rows whose date is eight digits and
// whose time is "HH.MM" in digits, in ascending line order (every staging the reader
// builds): there the texts order as those numbers do, and the row's index orders as its
// line. `alta` holds the numeric badge and the date, `baixa` the time and the index.
struct ChaveOrdem {
    quint64 alta = 0;
    quint64 baixa = 0;
    quint32 linha() const { return quint32(baixa); }
};

bool algarismos(QStringView s, qsizetype de, qsizetype n, quint64& valor) {
    for (qsizetype k = de; k < de + n; ++k) {
        const char16_t c = s[k].unicode();
        if (c < u'0' || c > u'9')
            return false;
        valor = valor * 10 + (c - u'0');
    }
    return true;
}

bool chaveOrdem(qint32 cracha, QStringView data, QStringView hora, quint32 indice, ChaveOrdem& k) {
    quint64 ymd = 0, hhmm = 0;
    if (data.size() != 8 || !algarismos(data, 0, 8, ymd) || hora.size() != 5 || hora[2] != u'.'
        || !algarismos(hora, 0, 2, hhmm) || !algarismos(hora, 3, 2, hhmm))
        return false;
    k.alta = (quint64(quint32(cracha) ^ 0x80000000u) << 32) | ymd;
    k.baixa = (hhmm << 32) | indice;
    return true;
}

// The date and time of a key, as one number in their order.
quint64 tempo(const ChaveOrdem& k) { return ((k.alta & 0xFFFFFFFFu) << 32) | (k.baixa >> 32); }

} // namespace

void TabelaAuxiliar::ordena() {
    // Sorting compact keys and moving each row once is several times faster than sorting
    // the rows themselves with text comparisons.
    const qsizetype n = m_linhas.size();
    std::vector<ChaveOrdem> chaves(static_cast<size_t>(n));
    bool numericas = n < qsizetype(std::numeric_limits<quint32>::max());
    // A clock writes its punches as they happen: rows in date and time order already.
    bool emOrdemDeTempo = true;
    for (qsizetype i = 0; numericas && i < n; ++i) {
        numericas = chaveOrdem(m_linhas[i].cracha, data(int(i)), hora(int(i)), quint32(i), chaves[size_t(i)])
                    && (i == 0 || m_linhas[i - 1].chave < m_linhas[i].chave);
        emOrdemDeTempo = emOrdemDeTempo && numericas && (i == 0 || !(tempo(chaves[size_t(i)]) < tempo(chaves[size_t(i - 1)])));
    }
    if (!numericas) {
        std::sort(m_linhas.begin(), m_linhas.end(), [this](const Linha& a, const Linha& b) { return menor(a, b); });
        return;
    }
    // Position k takes row ordem[k].
    std::vector<quint32> ordem;
    if (emOrdemDeTempo) {
        // Then the rows of each badge only need gathering, in the order they stand: the
        // badges numbered as met, ordered, and each row put after its badge's rows before it.
        chaves = {};
        std::vector<quint32> grupo(static_cast<size_t>(n));
        std::vector<quint32> primeiras;  // each badge's first row
        std::unordered_map<quint32, quint32> grupos;
        for (qsizetype i = 0; i < n; ++i) {
            const Linha& l = m_linhas[i];
            const quint32 cracha = m_crachaTexto ? l.textos[CampoCrachaTexto] : quint32(l.cracha);
            const auto [g, novo] = grupos.try_emplace(cracha, quint32(primeiras.size()));
            if (novo)
                primeiras.push_back(quint32(i));
            grupo[size_t(i)] = g->second;
        }
        std::vector<quint32> porCracha(primeiras.size());
        for (size_t g = 0; g < porCracha.size(); ++g)
            porCracha[g] = quint32(g);
        std::sort(porCracha.begin(), porCracha.end(), [&](quint32 a, quint32 b) {
            const int x = int(primeiras[a]), y = int(primeiras[b]);
            return m_crachaTexto ? crachaTexto(x).compare(crachaTexto(y)) < 0 : cracha(x) < cracha(y);
        });
        std::vector<quint32> inicio(primeiras.size(), 0);
        for (const quint32 g : grupo)
            ++inicio[g];
        quint32 antes = 0;
        for (const quint32 g : porCracha)
            antes += std::exchange(inicio[g], antes);
        ordem.resize(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            ordem[inicio[grupo[size_t(i)]]++] = quint32(i);
    } else {
        std::sort(chaves.begin(), chaves.end(), [&](const ChaveOrdem& a, const ChaveOrdem& b) {
            if (m_crachaTexto) {
                if (const int c = crachaTexto(int(a.linha())).compare(crachaTexto(int(b.linha()))); c != 0)
                    return c < 0;
                // The badge in `alta` is 0 for every text badge: the date decides.
            }
            return a.alta != b.alta ? a.alta < b.alta : a.baixa < b.baixa;
        });
        ordem.resize(static_cast<size_t>(n));
        for (qsizetype k = 0; k < n; ++k)
            ordem[size_t(k)] = chaves[size_t(k)].linha();
        chaves = {};
    }
    // Each cycle of the permutation followed once.
    std::vector<bool> posta(static_cast<size_t>(n), false);
    for (qsizetype i = 0; i < n; ++i) {
        if (posta[size_t(i)])
            continue;
        const Linha guardada = m_linhas[i];
        qsizetype j = i;
        for (;;) {
            posta[size_t(j)] = true;
            const qsizetype k = ordem[size_t(j)];
            if (k == i) {
                m_linhas[j] = guardada;
                break;
            }
            m_linhas[j] = m_linhas[k];
            j = k;
        }
    }
}

void TabelaAuxiliar::carregaLinhas(const QVector<LinhaAuxiliar>& linhas) {
    m_linhas.clear();
    reserva(linhas.size());
    for (const LinhaAuxiliar& l : linhas)
        acrescenta(l.marcacao, l.Salto);
    ordena();
}

void TabelaAuxiliar::carrega(QVector<MarcacaoLida> marcacoes) {
    m_linhas.clear();
    reserva(marcacoes.size());
    for (const MarcacaoLida& m : marcacoes)
        acrescenta(m);
    calculaSaltos();
}

void TabelaAuxiliar::calculaSaltos() {
    ordena();
    QDate dataAnterior;
    for (int i = 0; i < quantidade(); ++i) {
        Linha& l = m_linhas[i];
        const Linha* anterior = i > 0 ? &m_linhas[i - 1] : nullptr;
        const bool mesmoCracha = anterior
                                 && (m_crachaTexto ? l.textos[CampoCrachaTexto] == anterior->textos[CampoCrachaTexto]
                                                   : l.cracha == anterior->cracha);
        const QDate data = mesmoCracha && l.textos[CampoData] == anterior->textos[CampoData]
                               ? dataAnterior
                               : text::dateFromYmd(this->data(i));
        if (!mesmoCracha) {
            l.salto = kPrimeiraDoCracha;
        } else {
            // The rows are in date order, so the days between are never negative.
            l.salto = dataAnterior.daysTo(data) * 1440 + Horas::deHorario(hora(i)).minutos()
                      - Horas::deHorario(hora(i - 1)).minutos();
        }
        dataAnterior = data;
    }
}

TabelaAuxiliar::Faixa TabelaAuxiliar::faixa(qint32 cracha) const {
    auto primeira = std::partition_point(m_linhas.begin(), m_linhas.end(),
                                         [&](const Linha& l) { return l.cracha < cracha; });
    auto fim = std::partition_point(primeira, m_linhas.end(), [&](const Linha& l) { return l.cracha == cracha; });
    return {int(primeira - m_linhas.begin()), int(fim - m_linhas.begin())};
}

TabelaAuxiliar::Faixa TabelaAuxiliar::faixa(const QString& crachaTexto) const {
    const auto texto = [this](const Linha& l) { return m_textos.texto(l.textos[CampoCrachaTexto]); };
    auto primeira = std::partition_point(m_linhas.begin(), m_linhas.end(),
                                         [&](const Linha& l) { return texto(l).compare(crachaTexto) < 0; });
    auto fim = std::partition_point(primeira, m_linhas.end(), [&](const Linha& l) { return texto(l) == crachaTexto; });
    return {int(primeira - m_linhas.begin()), int(fim - m_linhas.begin())};
}

QString SqlApagaAuxiliar(const TabelaAuxiliar& t) {
    return QStringLiteral("DELETE FROM ") + t.tabela() + QStringLiteral(" WHERE CodigoEmpresa = ?");
}

QString SqlInsereAuxiliar(const TabelaAuxiliar& t) {
    return QStringLiteral("INSERT INTO ") + t.tabela()
           + QStringLiteral(" (CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, "
                            "Chave) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void GravaTabelaAuxiliar(db::Connection& c, const TabelaAuxiliar& t, int codigoEmpresa) {
    c.exec(SqlApagaAuxiliar(t), {codigoEmpresa});
    if (db::CopiaDisponivel(c)) {
        db::LinhasCopia linhas;
        char16_t chave[20];
        for (int i = 0; i < t.quantidade(); ++i) {
            linhas.inteiro(codigoEmpresa);
            if (t.crachaTexto())
                linhas.texto(t.crachaTexto(i));
            else
                linhas.inteiro(t.cracha(i));
            linhas.texto(t.data(i));
            linhas.texto(t.hora(i));
            linhas.texto(t.sentido(i));
            linhas.texto(t.relogio(i));
            linhas.texto(t.funcao(i));
            linhas.inteiro(t.salto(i));
            linhas.texto(dezAlgarismos(t.chave(i), chave));
            linhas.fimLinha();
        }
        db::Copia(c, t.tabela(),
                  {QStringLiteral("CodigoEmpresa"), QStringLiteral("Cracha"), QStringLiteral("Data"),
                   QStringLiteral("Hora"), QStringLiteral("Sentido"), QStringLiteral("Relogio"),
                   QStringLiteral("Funcao"), QStringLiteral("Salto"), QStringLiteral("Chave")},
                  linhas);
        return;
    }
    db::BulkStatement insere(c, SqlInsereAuxiliar(t));
    insere.bindInt(0, codigoEmpresa);
    char16_t chave[20];
    for (int i = 0; i < t.quantidade(); ++i) {
        if (t.crachaTexto())
            insere.bindText(1, t.crachaTexto(i));
        else
            insere.bindInt(1, t.cracha(i));
        insere.bindText(2, t.data(i));
        insere.bindText(3, t.hora(i));
        insere.bindText(4, t.sentido(i));
        insere.bindText(5, t.relogio(i));
        insere.bindText(6, t.funcao(i));
        insere.bindInt(7, t.salto(i));
        insere.bindText(8, dezAlgarismos(t.chave(i), chave));
        insere.run();
    }
}

TabelaAuxiliar CarregaTabelaAuxiliar(db::Connection& c, bool crachaTexto, int codigoEmpresa) {
    TabelaAuxiliar t(crachaTexto);
    // Read while the run holds the company: on the server in batches, so that a run stopped
    // in the middle leaves no result waiting to be sent, which the idle limit would not end.
    db::BulkStatement q(c,
                        QStringLiteral("SELECT Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, Chave FROM ") +
                            t.tabela() + QStringLiteral(" WHERE CodigoEmpresa = ?"),
                        db::BulkStatement::Fetch::Batches);
    q.bindInt(0, codigoEmpresa);
    while (q.next()) {
        MarcacaoLida m;
        if (crachaTexto)
            m.CrachaTexto = text::trimRight(q.text(0));
        else
            m.Cracha = q.integer(0);
        m.Data = text::trimRight(q.text(1));
        m.Hora = text::trimRight(q.text(2));
        m.Sentido = text::trimRight(q.text(3));
        m.Relogio = text::trimRight(q.text(4));
        m.Funcao = text::trimRight(q.text(5));
        m.Chave = text::trimBlanks(q.text(7)).toLongLong();
        t.acrescenta(m, q.cents(6) / 100);
    }
    t.ordena();
    return t;
}

} // namespace importacao

#include "TabelaAuxiliar.h"
#include "core/Horas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <limits>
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

bool TabelaAuxiliar::menor(const LinhaAuxiliar& a, const LinhaAuxiliar& b) const {
    const MarcacaoLida& x = a.marcacao;
    const MarcacaoLida& y = b.marcacao;
    if (m_crachaTexto) {
        if (const int c = x.CrachaTexto.compare(y.CrachaTexto.vista()); c != 0)
            return c < 0;
    } else if (x.Cracha != y.Cracha) {
        return x.Cracha < y.Cracha;
    }
    if (const int c = x.Data.compare(y.Data.vista()); c != 0)
        return c < 0;
    if (const int c = x.Hora.compare(y.Hora.vista()); c != 0)
        return c < 0;
    return x.Chave < y.Chave;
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

bool chaveOrdem(const MarcacaoLida& m, quint32 indice, ChaveOrdem& k) {
    const QStringView data = m.Data.vista();
    const QStringView hora = m.Hora.vista();
    quint64 ymd = 0, hhmm = 0;
    if (data.size() != 8 || !algarismos(data, 0, 8, ymd) || hora.size() != 5 || hora[2] != u'.'
        || !algarismos(hora, 0, 2, hhmm) || !algarismos(hora, 3, 2, hhmm))
        return false;
    k.alta = (quint64(quint32(m.Cracha) ^ 0x80000000u) << 32) | ymd;
    k.baixa = (hhmm << 32) | indice;
    return true;
}

} // namespace

void TabelaAuxiliar::ordena() {
    // Sorting compact keys and moving each row once is several times faster than sorting
    // the rows themselves with text comparisons.
    const qsizetype n = m_linhas.size();
    std::vector<ChaveOrdem> chaves(static_cast<size_t>(n));
    bool numericas = n < qsizetype(std::numeric_limits<quint32>::max());
    for (qsizetype i = 0; numericas && i < n; ++i)
        numericas = chaveOrdem(m_linhas[i].marcacao, quint32(i), chaves[size_t(i)])
                    && (i == 0 || m_linhas[i - 1].marcacao.Chave < m_linhas[i].marcacao.Chave);
    if (!numericas) {
        std::sort(m_linhas.begin(), m_linhas.end(),
                  [this](const LinhaAuxiliar& a, const LinhaAuxiliar& b) { return menor(a, b); });
        return;
    }
    LinhaAuxiliar* linhas = m_linhas.data();
    std::sort(chaves.begin(), chaves.end(), [&](const ChaveOrdem& a, const ChaveOrdem& b) {
        if (m_crachaTexto) {
            if (const int c = linhas[a.linha()].marcacao.CrachaTexto.compare(
                    linhas[b.linha()].marcacao.CrachaTexto.vista());
                c != 0)
                return c < 0;
            // The badge in `alta` is 0 for every text badge: the date decides.
        }
        return a.alta != b.alta ? a.alta < b.alta : a.baixa < b.baixa;
    });
    // Position k takes row chaves[k].linha: each cycle of the permutation followed once.
    std::vector<bool> posta(static_cast<size_t>(n), false);
    for (qsizetype i = 0; i < n; ++i) {
        if (posta[size_t(i)])
            continue;
        LinhaAuxiliar guardada = std::move(linhas[i]);
        qsizetype j = i;
        for (;;) {
            posta[size_t(j)] = true;
            const qsizetype k = chaves[size_t(j)].linha();
            if (k == i) {
                linhas[j] = std::move(guardada);
                break;
            }
            linhas[j] = std::move(linhas[k]);
            j = k;
        }
    }
}

void TabelaAuxiliar::carregaLinhas(QVector<LinhaAuxiliar> linhas) {
    m_linhas = std::move(linhas);
    ordena();
}

void TabelaAuxiliar::carrega(QVector<MarcacaoLida> marcacoes) {
    m_linhas.clear();
    reserva(marcacoes.size());
    for (MarcacaoLida& m : marcacoes)
        acrescenta(std::move(m));
    calculaSaltos();
}

void TabelaAuxiliar::calculaSaltos() {
    ordena();
    const LinhaAuxiliar* anterior = nullptr;
    QDate dataAnterior;
    for (LinhaAuxiliar& l : m_linhas) {
        const MarcacaoLida& m = l.marcacao;
        const bool mesmoCracha = anterior
                                 && (m_crachaTexto ? m.CrachaTexto == anterior->marcacao.CrachaTexto
                                                   : m.Cracha == anterior->marcacao.Cracha);
        const QDate data = mesmoCracha && m.Data == anterior->marcacao.Data ? dataAnterior
                                                                            : text::dateFromYmd(m.Data.vista());
        if (!mesmoCracha) {
            l.Salto = kPrimeiraDoCracha;
        } else {
            // The rows are in date order, so the days between are never negative.
            l.Salto = dataAnterior.daysTo(data) * 1440 + Horas::deHorario(m.Hora).minutos()
                      - Horas::deHorario(anterior->marcacao.Hora).minutos();
        }
        anterior = &l;
        dataAnterior = data;
    }
}

TabelaAuxiliar::Faixa TabelaAuxiliar::faixa(qint32 cracha) const {
    auto primeira = std::partition_point(m_linhas.begin(), m_linhas.end(),
                                         [&](const LinhaAuxiliar& l) { return l.marcacao.Cracha < cracha; });
    auto fim = std::partition_point(primeira, m_linhas.end(),
                                    [&](const LinhaAuxiliar& l) { return l.marcacao.Cracha == cracha; });
    return {int(primeira - m_linhas.begin()), int(fim - m_linhas.begin())};
}

TabelaAuxiliar::Faixa TabelaAuxiliar::faixa(const QString& crachaTexto) const {
    auto primeira = std::partition_point(m_linhas.begin(), m_linhas.end(), [&](const LinhaAuxiliar& l) {
        return l.marcacao.CrachaTexto.compare(crachaTexto) < 0;
    });
    auto fim = std::partition_point(primeira, m_linhas.end(), [&](const LinhaAuxiliar& l) {
        return l.marcacao.CrachaTexto == crachaTexto;
    });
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
        for (const LinhaAuxiliar& l : t.linhas()) {
            const MarcacaoLida& m = l.marcacao;
            linhas.inteiro(codigoEmpresa);
            if (t.crachaTexto())
                linhas.texto(m.CrachaTexto.vista());
            else
                linhas.inteiro(m.Cracha);
            linhas.texto(m.Data.vista());
            linhas.texto(m.Hora.vista());
            linhas.texto(m.Sentido.vista());
            linhas.texto(m.Relogio.vista());
            linhas.texto(m.Funcao.vista());
            linhas.inteiro(l.Salto);
            linhas.texto(dezAlgarismos(m.Chave, chave));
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
    for (const LinhaAuxiliar& l : t.linhas()) {
        const MarcacaoLida& m = l.marcacao;
        if (t.crachaTexto())
            insere.bindText(1, m.CrachaTexto.vista());
        else
            insere.bindInt(1, m.Cracha);
        insere.bindText(2, m.Data.vista());
        insere.bindText(3, m.Hora.vista());
        insere.bindText(4, m.Sentido.vista());
        insere.bindText(5, m.Relogio.vista());
        insere.bindText(6, m.Funcao.vista());
        insere.bindInt(7, l.Salto);
        insere.bindText(8, dezAlgarismos(m.Chave, chave));
        insere.run();
    }
}

TabelaAuxiliar CarregaTabelaAuxiliar(db::Connection& c, bool crachaTexto, int codigoEmpresa) {
    TabelaAuxiliar t(crachaTexto);
    db::Recordset rs(c);
    rs.open(QStringLiteral("SELECT Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, Chave FROM ")
                + t.tabela() + QStringLiteral(" WHERE CodigoEmpresa = ?"),
            {codigoEmpresa});
    QVector<LinhaAuxiliar> linhas;
    linhas.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        LinhaAuxiliar l;
        MarcacaoLida& m = l.marcacao;
        if (crachaTexto)
            m.CrachaTexto = text::trimRight(rs.text(QStringLiteral("Cracha")));
        else
            m.Cracha = rs.integer(QStringLiteral("Cracha"));
        m.Data = text::trimRight(rs.text(QStringLiteral("Data")));
        m.Hora = text::trimRight(rs.text(QStringLiteral("Hora")));
        m.Sentido = text::trimRight(rs.text(QStringLiteral("Sentido")));
        m.Relogio = text::trimRight(rs.text(QStringLiteral("Relogio")));
        m.Funcao = text::trimRight(rs.text(QStringLiteral("Funcao")));
        m.Chave = text::trimBlanks(rs.text(QStringLiteral("Chave"))).toLongLong();
        l.Salto = rs.cents(QStringLiteral("Salto")) / 100;
        linhas.push_back(std::move(l));
    }
    t.carregaLinhas(std::move(linhas));
    return t;
}

} // namespace importacao

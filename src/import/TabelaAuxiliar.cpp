#include "TabelaAuxiliar.h"
#include "core/Horas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>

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

void TabelaAuxiliar::ordena() {
    std::sort(m_linhas.begin(), m_linhas.end(),
              [this](const LinhaAuxiliar& a, const LinhaAuxiliar& b) { return menor(a, b); });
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

void GravaTabelaAuxiliar(db::Connection& c, const TabelaAuxiliar& t, int codigoEmpresa) {
    c.exec(QStringLiteral("DELETE FROM ") + t.tabela() + QStringLiteral(" WHERE CodigoEmpresa = ?"),
           {codigoEmpresa});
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
    db::BulkStatement insere(c, QStringLiteral("INSERT INTO ") + t.tabela()
                                    + QStringLiteral(" (CodigoEmpresa, Cracha, Data, Hora, Sentido, "
                                                     "Relogio, Funcao, Salto, Chave) "
                                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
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

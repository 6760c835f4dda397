#pragma once
// The punch staging of one import run, held in memory: the rows of dnvAuxiliarApontamentos
// (numeric badges) or dnvAuxiliarPISApontamentos (text badges, kinds "PIS" and "CPF") for
// one company, their gaps, and the marks of the punches that the fitting takes. Its end
// state is written in the run's transaction.
#include "LeitorArquivoRelogio.h"
#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace importacao {

// One staged punch: what the line gave, and its gap (Salto).
struct LinhaAuxiliar {
    MarcacaoLida marcacao;
    // Minutes since the same badge's previous staged punch; 9999 for a badge's first punch;
    // 0 for a repeat in the same minute and for a punch the fitting has taken.
    qint64 Salto = 0;
};

class TabelaAuxiliar {
public:
    static constexpr qint64 kPrimeiraDoCracha = 9999;

    // `crachaTexto`: the badges are texts (the PIS staging table).
    explicit TabelaAuxiliar(bool crachaTexto = false) : m_crachaTexto(crachaTexto) {}

    bool crachaTexto() const { return m_crachaTexto; }
    // The staging table of the run: dnvAuxiliarPISApontamentos or dnvAuxiliarApontamentos.
    QString tabela() const;

    // Takes the punches read, orders the rows by badge, date and time (file order among
    // equals) and computes every gap: from the badge's previous punch, across the days
    // between (1440 minutes a day), 9999 for its first. Replaces what the table held.
    void carrega(QVector<MarcacaoLida> marcacoes);
    // The same punch by punch, for a reader that hands them over as it reads: each punch
    // added as read (room made first for about as many rows in all), then the rows ordered
    // and every gap computed. Until then the rows are in file order, without gaps.
    void reserva(qsizetype linhas) { m_linhas.reserve(linhas); }
    void acrescenta(MarcacaoLida&& m) { m_linhas.push_back({std::move(m), 0}); }
    void calculaSaltos();
    // Takes rows as they are, gaps and marks included (a staging reused from an earlier
    // run), and orders them by badge, date and time. Computes nothing.
    void carregaLinhas(QVector<LinhaAuxiliar> linhas);

    // The rows in the order badge, date, time.
    const QVector<LinhaAuxiliar>& linhas() const { return m_linhas; }
    int quantidade() const { return int(m_linhas.size()); }

    // The rows of one badge, as the index range [primeira, fim) of linhas() in date and time
    // order; an empty range when the badge staged nothing.
    struct Faixa {
        int primeira = 0;
        int fim = 0;
        bool vazia() const { return primeira >= fim; }
    };
    Faixa faixa(qint32 cracha) const;
    Faixa faixa(const QString& crachaTexto) const;

    // Marks row i as taken by the fitting: its gap becomes 0, so later days skip it.
    void marcaTomada(int i) { m_linhas[i].Salto = 0; }

private:
    bool menor(const LinhaAuxiliar& a, const LinhaAuxiliar& b) const;
    void ordena();

    bool m_crachaTexto;
    QVector<LinhaAuxiliar> m_linhas;
};

// The staging rows of a company (-1 in the all-companies variant) are deleted, then every
// row of the table is inserted with its gap, through one statement prepared once
// (Chave is the line number in ten digits). Runs inside the caller's transaction; throws
// db::DbError with the database's message.
void GravaTabelaAuxiliar(db::Connection& c, const TabelaAuxiliar& t, int codigoEmpresa);
// The statements it runs: the DELETE (bound with the company), the INSERT (bound in the
// column order CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, Chave).
QString SqlApagaAuxiliar(const TabelaAuxiliar& t);
QString SqlInsereAuxiliar(const TabelaAuxiliar& t);

// The staging rows that an earlier run left for a company (-1 in the all-companies
// variant), with their gaps and marks, for a run that reuses them. Throws db::DbError.
TabelaAuxiliar CarregaTabelaAuxiliar(db::Connection& c, bool crachaTexto, int codigoEmpresa);

} // namespace importacao

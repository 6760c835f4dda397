#pragma once
// The punch staging of one import run, held in memory: the rows of dnvAuxiliarApontamentos
// (numeric badges) or dnvAuxiliarPISApontamentos (text badges, kinds "PIS" and "CPF") for
// one company, their gaps, and the marks of the punches that the fitting takes. Its end
// state is written in the run's transaction. A month's file of a big company is hundreds of
// thousands of punches: each row holds its texts as numbers of the table's distinct texts
// (a few dates, times, clocks and directions), a few dozen bytes a row.
#include "EmBlocos.h"
#include "LeitorArquivoRelogio.h"
#include <QString>
#include <QVector>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {
class Connection;
}

namespace importacao {

// One staged punch whole, as rows are given to the table and read back from it: what the line
// gave, and its gap (Salto).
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
    // added as read, built where it stays (room made first in the table of blocks for about
    // as many rows in all), then the rows ordered and every gap computed. Until then the rows
    // are in file order, without gaps.
    void reserva(qsizetype linhas) { m_linhas.reserve(linhas); }
    void acrescenta(const MarcacaoLida& m) { acrescenta(m, 0); }
    void calculaSaltos();
    // Takes rows as they are, gaps and marks included (a staging reused from an earlier
    // run), and orders them by badge, date and time. Computes nothing.
    void carregaLinhas(const QVector<LinhaAuxiliar>& linhas);

    // The rows in the order badge, date, time: row i whole, and its fields (a text valid while
    // no row is added).
    LinhaAuxiliar linha(int i) const;
    int quantidade() const { return int(m_linhas.size()); }
    qint32 cracha(int i) const { return m_linhas[i].cracha; }
    const QString& crachaTexto(int i) const { return texto(i, CampoCrachaTexto); }
    const QString& data(int i) const { return texto(i, CampoData); }
    const QString& hora(int i) const { return texto(i, CampoHora); }
    const QString& sentido(int i) const { return texto(i, CampoSentido); }
    const QString& relogio(int i) const { return texto(i, CampoRelogio); }
    const QString& funcao(int i) const { return texto(i, CampoFuncao); }
    qint64 chave(int i) const { return m_linhas[i].chave; }
    qint64 salto(int i) const { return m_linhas[i].salto; }

    // The rows of one badge, as the index range [primeira, fim) of the rows in date and time
    // order; an empty range when the badge staged nothing.
    struct Faixa {
        int primeira = 0;
        int fim = 0;
        bool vazia() const { return primeira >= fim; }
    };
    Faixa faixa(qint32 cracha) const;
    Faixa faixa(const QString& crachaTexto) const;

    // Marks row i as taken by the fitting: its gap becomes 0, so later days skip it.
    void marcaTomada(int i) { m_linhas[i].salto = 0; }

private:
    friend TabelaAuxiliar CarregaTabelaAuxiliar(db::Connection& c, bool crachaTexto, int codigoEmpresa);
    enum Campo { CampoCrachaTexto, CampoData, CampoHora, CampoSentido, CampoRelogio, CampoFuncao, kCampos };
    struct Linha {
        qint64 chave = 0;
        qint64 salto = 0;
        qint32 cracha = 0;
        std::array<quint32, kCampos> textos{};  // numbers in m_textos
    };
    // The distinct texts of the rows, each once, by number (0 the empty text).
    class Textos {
    public:
        Textos();
        quint32 numero(QStringView t);
        const QString& texto(quint32 n) const { return m_textos[n]; }

    private:
        std::vector<QString> m_textos;
        std::unordered_map<std::u16string_view, quint32> m_numeros;  // views of m_textos' own
    };

    void acrescenta(const MarcacaoLida& m, qint64 salto);
    const QString& texto(int i, Campo c) const { return m_textos.texto(m_linhas[i].textos[c]); }
    bool menor(const Linha& a, const Linha& b) const;
    void ordena();

    bool m_crachaTexto;
    EmBlocos<Linha> m_linhas;
    Textos m_textos;
    std::array<quint32, kCampos> m_ultimos{};  // the numbers of the last row's texts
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

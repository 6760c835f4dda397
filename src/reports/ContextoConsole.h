#pragma once
// The report and file console's working state: the members that the console and the bodies
// of the report builders share, under their own names, in one plain struct that the console
// window owns. The reference selections are loaded once per run into rows of plain structs
// (the columns in the order the console lists them); the employees' own rows (day rows,
// hours-bank entries, access pairs, schedules) hold the current employee's only, read as the
// loop reaches him. An employee's rows are reached directly through their group
// (ContextoConsole::empregadoAtual, PorEmpregado::de), never by a search from the first row.
// Quantities of time are whole minutes while accumulated.
//
//   const EmpregadoConsole& e = ctx.empregadoAtual();
//   for (const Apontamento& d : ctx.mRsApontamentos.de(e.CodigoEmpregado)) ...
#include "EtiquetasCartao.h"
#include "ModosConsole.h"
#include "SaidaConsole.h"
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "core/EventosApontamento.h"
#include "core/Execucao.h"
#include "platform/text/Text.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace db {
class Connection;
}

// Rows of one table grouped by employee, in the selection's order (employee first): an
// employee's rows are one contiguous range found by its code.
template <class T>
class PorEmpregado {
public:
    std::vector<T> linhas;

    // Call after filling `linhas` in employee order.
    template <class Codigo>
    void indexa(Codigo codigo) {
        m_faixas.clear();
        for (qsizetype i = 0; i < qsizetype(linhas.size()); ++i) {
            const int e = codigo(linhas[size_t(i)]);
            auto it = m_faixas.find(e);
            if (it == m_faixas.end())
                m_faixas.insert(e, {i, i + 1});
            else
                it->fim = i + 1;
        }
    }
    std::span<T> de(int empregado) {
        auto it = m_faixas.constFind(empregado);
        if (it == m_faixas.constEnd())
            return {};
        return std::span<T>(linhas.data() + it->inicio, size_t(it->fim - it->inicio));
    }
    std::span<const T> de(int empregado) const {
        return const_cast<PorEmpregado*>(this)->de(empregado);
    }
    bool vazio() const { return linhas.empty(); }
    void limpa() {
        linhas.clear();
        m_faixas.clear();
    }

private:
    struct Faixa {
        qsizetype inicio = 0, fim = 0;
    };
    QHash<int, Faixa> m_faixas;
};

// A selected employee (dnvEmpregados), the columns in the order the selection lists them.
// Dates as stored ("yyyyMMdd", blank when unset).
struct EmpregadoConsole {
    int CodigoEmpregado = 0;
    QString NumeroRegistro;
    QString NumeroChapa;
    QString Nome;
    QString DataAdmissao;
    QString Funcao;
    QString EstruturaOrganizacional;
    QString SituacaoEmpregado;
    QString DataSaidaAfastamento;
    QString DataRetornoAfastamento;
    QString RescisaoDataSaida;
    QString RescisaoCausa;
    QString CTPSNumero;
    QString CTPSSerie;
    QString PISNumero;
    QString RemuneracaoFormaPagamento;
    QString HorarioDescanso;
    int EventoApontamento = 0;
    int EventoApontamento1 = 0;
    QString CPFNumero;
    std::int64_t BaseMensalHoras = 0;  // hundredths of an hour, as stored (220 hours: 22000)
    int HorarioTrabalho = 0;
    int RegraApontamento = 0;
};

// A structure node of the company (dnvEstruturaOrganizacional).
struct EstruturaConsole {
    QString CodigoEstrutura;
    QString Nome;
    int HorarioApontamento = 0;
    int RegraApontamento = 0;
    int EventoApontamento = 0;
};

struct RegraConsole {
    int CodigoRegra = 0;
    QString CompensaAtrasoHEMes;  // "S" or "N"
};

// A work schedule (dnvHorarios): its code and the seven day texts (four "HH:MM" times each).
struct HorarioConsole {
    int Codigo = 0;
    QString Descricao;
    std::array<QString, 7> Horario;  // Seg, Ter, Qua, Qui, Sex, Sab, Dom
    const QString& HorarioSeg() const { return Horario[0]; }
};

// An hours-bank entry (dnvBancoHoras); hours in hundredths of h.mm as stored, so that the
// statement prints them as they are (a stored 0.75 prints ,75) and sums their minutes.
struct BancoHorasConsole {
    int CodigoEmpregado = 0;
    QString Data;  // "yyyyMMdd"
    QString Sequencia;
    QString Historico;
    std::int64_t HorasDebito = 0;
    std::int64_t HorasCredito = 0;
    QString Tipo;
    std::int64_t minutosDebito() const { return Horas::deCentavos(HorasDebito).minutos(); }
    std::int64_t minutosCredito() const { return Horas::deCentavos(HorasCredito).minutos(); }
};

// A movement row of the company (dnvMovimentoMensal), held for the posting and the file.
struct MovimentoMensalConsole {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    int CodigoEvento = 0;
    std::int64_t Referencia = 0;  // hundredths, as stored
    std::int64_t Valor = 0;       // hundredths
    QString Alterado;
    bool novo = false;      // added by the run
    bool alterado = false;  // changed by the run
};

// A payroll event (dnvEventos).
struct EventoConsole {
    int Codigo = 0;
    QString Descricao;
    std::int64_t Formula1Percentual = 0;  // hundredths
    QString FormulaSempre;
};

struct JustificativaConsole {
    int CodigoJustificativa = 0;
    QString Descricao;
};

// An access pair (dnvControleAcessos).
struct ControleAcessoConsole {
    int CodigoEmpregado = 0;
    QString DataAcesso;
    QString Sequencia;
    QString Entrada, Saida;
    std::int64_t Tempo = 0;  // hundredths, as stored
    QString FuncaoRelogio;
};

// One of the distinct schedules an employee's day rows carry (the fiscal time sheet).
struct HorarioEmpregadoConsole {
    int CodigoEmpregado = 0;
    std::array<QString, 4> Horario;
};


// The options of the window that a run reads, taken when confirm is pressed.
struct OpcoesRunConsole {
    QDate dtpDataInicial, dtpDataFinal;
    QDate dtpDataAcesso, dtpDataInicioAcesso, dtpDataFimAcesso, dtpDataComparaAcesso;
    QDate dtpDiaPresencaInicial, dtpDiaPresencaFinal;
    bool chkAcessoDiario = true;
    QString lstCodigoInicial, lstCodigoFinal;
    QString lstEstruturaOrganizacional, lstEstruturaAcesso;
    bool painelEstruturas = false;  // Frame20 shown
    QString txtEstruturasSelecionadas;
    bool optOrdemEstrutura = false, optOrdemNome = false, optOrdemCodigo = true;
    bool optRelCompleto = true, optRelResumos = false, optRelEtiqueta = false;
    QString lstModeloEtiqueta;
    bool chkHorasCompensadas = false;
    bool optSaidaArquivo = false;
    QString txtArquivo;
    bool chkMatricial = false, chkVisualisaAntes = true, chkPDF = false, OptRetrato = false;
    std::array<QString, 6> txtJustificativaPresenca;
    QString lstEventoPresenca;
    QString txtRelogioAcesso, txtRelogioComparaAcesso;
    // The access listing's period form ("Completo", else "Só Totais") and entry-time window.
    bool chkCompletoAcesso = true;
    QString txtHoraInicioAcesso = QStringLiteral("00:00"), txtHoraFimAcesso = QStringLiteral("23:59");
    QString lstLayOutFolha;
    QString txtTipoProcesso, txtCodigoEmpresa;
    // The time card's reference month, entry-time window ("  :  " when emptied) and bank column.
    QString txtCompetencia;
    QString txtFaixaEntradaInicio = QStringLiteral("00:00"), txtFaixaEntradaFim = QStringLiteral("23:59");
    bool chkColBH = true;
    // The daily listing's employee state, occurrence boxes, legal-limit boxes and justification
    // filters, as the window left them (start values as the window opens).
    bool optImpTodos = false, optImpAtivos = true, optImpDesligados = false;
    bool chkImpTotEmpregados = false;
    bool chkFaltas = true, chkAtrasosEnt = true, chkAtrasosInt = true, chkAtrasosSai = true, chkDSR = true,
         chkHorarioNormal = true, chkHorasExtrasEnt = true, chkHorasExtrasInt = true, chkHorasExtrasSai = true,
         chkAdicionalNoturno = true;
    bool chk2he = false, chk11horas = false, chk7dias = false, chk3domingos = false, chkMais7HorasDomingo = false,
         chkMenosIntervalo = false, chk2HorasIntervalo = false, chk6HorasCorridas = false;
    QString txtMinutosMenos, lstAbono;
    bool chkComJustificativa = false, chkSemJustificativa = false;
    std::array<QString, 5> txtExcetoJust;
    bool optGeraIntervalo = true;  // false: optGeraTudo
    QString lstJustificativa, txtQuebraEnt, txtQuebraInt, txtQuebraSai;
};

// The working state itself. Member names are those the builders address.
struct ContextoConsole {
    const console::ModoConsole* modo = nullptr;
    AmbienteExecucao ambiente;
    db::Connection* conexao = nullptr;  // the run's connection, for a body's own reads
    int empresa = 0;                    // gEmpresa of the run
    Execucao* execucao = nullptr;    // messages, captions and progress of the run
    RelatorioExecucao relatorio;     // the run's audit records, appended after the commit
    OpcoesRunConsole opcoes;

    // 1. Selections, loaded once per run (reference data at activation).
    std::vector<EstruturaConsole> mRsEstruturas;     // by CodigoEstrutura
    std::vector<RegraConsole> mRsRegras;             // by CodigoRegra
    bool regrasCarregadas = false;
    std::vector<EmpregadoConsole> mRsEmpregados;     // the run's employees, in the run's order
    qsizetype empregado = -1;                        // the current row of mRsEmpregados
    PorEmpregado<Apontamento> mRsApontamentos;       // the current employee's, by date
    TabelasEventos mRsEventosApontamento;            // by Codigo
    std::vector<MovimentoMensalConsole> mRsMovimentoMensal;  // employee, then event
    std::vector<EventoConsole> mRsEventos;           // by Codigo
    std::vector<JustificativaConsole> mRsJustificativas;
    PorEmpregado<ControleAcessoConsole> mRsControleAcessos;  // the current employee's
    // The current employee's up to the period's end, those before it as one entry first.
    PorEmpregado<BancoHorasConsole> mRsBancoHoras;
    std::vector<HorarioConsole> mRsHorarios;         // by Codigo
    PorEmpregado<HorarioEmpregadoConsole> mRsHorariosEmpregado;  // the current employee's
    PorEmpregado<Apontamento> mRsFaltasDSR;          // employee, then date
    std::vector<relatorios::LinhaEtiquetas> mRsAuxiliarCartao;  // label rows put out by the run

    // 2. Company header.
    QString mRazaoSocial, mNumInscricao, mAtividadeEconomica, mEndereco, mMunicipio, mEstado;
    std::array<int, 6> mEOTam{};
    std::array<QString, 6> mEODescricao;
    int mTamanhoEstrutura = 0;
    int mEventoApontamentoEmpresa = 0;
    int mRegraEmpresa = 0;
    QString mCompensaAtrasoHEMesEmpresa = QStringLiteral("N");
    QString mTipoProcessoDominio, mCodigoEmpresaDominio;

    // The run's output (report modes): the page rule every printing body follows
    // (saida->paginador()) and the lines; kept after a preview run for its page prints and
    // searches. The window gives the quick-print target, the graphic printer and the label
    // report.
    std::unique_ptr<relatorios::SaidaConsole> saida;
    relatorios::AbreDestino abreAlvoRapido;
    relatorios::ImpressoraGrafica* impressora = nullptr;
    relatorios::RelatorioEtiquetas* relatorioEtiquetas = nullptr;
    bool mostraPrevia = false;  // the run ended in the preview

    // 3. Page state.
    int mPagina = 0;
    int mLinha = 999;
    int mLinhasPagina = 60;
    int mLinhasBloco = 0;
    int mLinhasReserva = 0;
    int mLinhasPaginaPDF = 57;
    std::vector<qint64> mInicioPagina{0};  // grows with the pages
    QByteArray mSaidaMatricial;            // a body's own raw bytes (the output has the run's)

    // 4. Current employee.
    QString mNomeEmpregado, mFuncao, mCodigoEstrutura = QStringLiteral("x"), mDescricaoEstrutura;
    QString mHorarioDescanso, mHorarioSeg;
    QString mCompensaAtrasoHEMes = QStringLiteral("N");
    std::int64_t mSaldoAnteriorBH = 0;

    // 5. Group break.
    QString mEstruturaAnterior = QStringLiteral("x");
    bool mQuebraGrupo = false;
    QString mRotuloGrupo;

    // 6. Event table in force.
    int mEventoApontamento = 0;
    bool mSabadoComoSemana = false;
    bool mFolgaComoDomingo = false;
    QString mEventoAdicNoturno = QStringLiteral("0");

    // 7. Overtime of the employee by payroll event; entries in order of first use, as many as
    // come (mQtdEventosHE is their count).
    int mQtdEventosHE = 0;
    QStringList mEventosHE;
    QVector<std::int64_t> mMinutosHE;
    QStringList mFormulaSempreHE;
    QStringList mLinhasHE;

    // The body's lines of a day, built in place and written out, the buffer kept for the run.
    text::Cp1252Lines linhasCorpo;

    // 8. Overtime by segment and day type (weekdays, Saturdays, Sundays, holidays, days off).
    std::array<std::int64_t, 5> mHEEnt{}, mHEInt{}, mHESai{}, mHE{}, mHEPer{};

    // 9. Accumulators of the employee (minutes; mHorasTrabalhadas a day count in mode "7").
    std::int64_t mHorasTrabalhadas = 0, mHorasAusentes = 0, mHorasTotais = 0, mHorasExtras = 0,
                 mAdicNoturno = 0, mFaltas = 0, mAtrasos = 0, mDSR = 0, mFaltasAbonadas = 0,
                 mAtrasosAbonados = 0, mDSRAbonado = 0, mFaltasTotal = 0, mAtrasosTotal = 0,
                 mDSRTotal = 0, mHorasBaseTrabalho = 0, mDiasTrabalhados = 0, mHorasBaseDSR = 0,
                 mCreditosBH = 0, mDebitosBH = 0, mHorasExtrasCompensadas = 0,
                 mAtrasosCompensados = 0, mHorasSemAbate = 0, mHECompensacao = 0,
                 mAtrasosCompensar = 0, mMinutosHECompensaveis = 0, mAdicNoturnoTabela2 = 0,
                 mFaltasFeriado = 0;
    int mIndiceHECompensacao = 0;

    // 10. Report totals and the listings' counts.
    std::int64_t mTotHorasExtras = 0, mTotAdicNoturno = 0, mTotFaltasDias = 0, mTotFaltasHoras = 0,
                 mTotAtrasos = 0, mTotDSRDias = 0, mTotDSRHoras = 0, mTotHorasBaseTrabalho = 0,
                 mTotDiasTrabalhados = 0, mTotHorasBaseDSR = 0, mTotCreditosBH = 0,
                 mTotDebitosBH = 0, mTotSaldoAtualBH = 0;
    QStringList mTotEventosHE;
    QVector<std::int64_t> mTotMinutosHE;
    std::int64_t mTotPresentes = 0, mTotAusentes = 0, mTotFerias = 0, mTotFolgas = 0;
    std::array<std::int64_t, 6> mTotMotivo{};  // reasons 02 to 07
    int mQtdAcessosEmpregado = 0;

    // 11. Group totals.
    std::int64_t mGrpHorasExtras = 0, mGrpAdicNoturno = 0, mGrpFaltasDias = 0, mGrpFaltasHoras = 0,
                 mGrpAtrasos = 0, mGrpDSRDias = 0, mGrpDSRHoras = 0, mGrpHorasBaseTrabalho = 0,
                 mGrpHorasBaseDSR = 0, mGrpDiasTrabalhados = 0, mGrpHorasCompensadasMais = 0,
                 mGrpHorasCompensadasMenos = 0, mGrpPresentes = 0, mGrpAusentes = 0,
                 mGrpFerias = 0, mGrpFolgas = 0;
    std::array<std::int64_t, 6> mGrpMotivo{};
    QStringList mGrpEventosHE;
    QVector<std::int64_t> mGrpMinutosHE;

    // 12. Day-line pieces.
    std::array<QString, 6> mLinhasMarcacoes;
    std::array<QString, 2> mLinhasObservacoes;
    bool mImprimeRegistro = false;

    // 13. Label rows.
    std::array<std::array<QString, 2>, 6> mEtiquetaLinha;  // [line 1..6 as 0..5][left, right]
    int mEtiquetaPosicao = 0;

    // 14. Posting and file.
    int mCodigoEvento = 0;
    std::int64_t mReferencia = 0;  // hundredths (h.mm, or a count of days)
    QString mArquivoGerado;
    QString mTexto;

    // Day rows of the current employee a body changed, and the columns it changed: written back
    // before the next employee's are read, in the run's transaction. Mode "G" splits in
    // memory only and marks nothing.
    std::vector<char> apontamentosAlterados;  // by place in mRsApontamentos.linhas
    apontamento::Colunas colunasAlteradas;
    void marcaAlterado(const Apontamento& dia, std::initializer_list<apontamento::Coluna> colunas);
    // The row each day row read starts from, so the columns the mode does not select keep
    // its values: a fresh row when null. Tests mark every column of it, so that a body reading
    // a column it did not name shows in what the run leaves.
    const Apontamento* apontamentoNaoLido = nullptr;

    // The current employee; valid while the loop runs.
    const EmpregadoConsole& empregadoAtual() const { return mRsEmpregados[size_t(empregado)]; }
    // The event table of a code, else the first table; nullptr when there is none.
    const TabelaEventosApontamento* tabelaEventos(int codigo) const;
    // The code of the employee's event table in force: his own, his structure node's or a
    // node's above it, the company's; 0 when none (the first table then classifies).
    int tabelaEmVigor(const EmpregadoConsole& e) const;
    // The movement row of the current employee and an event (the first such row of
    // mRsMovimentoMensal); nullptr when there is none. Found through an index of the rows by
    // employee and event, made at the first search after the rows changed in number or moved,
    // or after esqueceIndiceMovimento(); a row found that is not the one sought makes it again.
    MovimentoMensalConsole* movimento(int empregado, int evento);
    // For a change of the rows that keeps their number and place (mRsMovimentoMensal refilled).
    void esqueceIndiceMovimento() { m_indiceMovimento.valido = false; }

    // The run-start resets: page state, group break, report, listing and group totals, the
    // accumulators reset at run start, the label position.
    void zeraInicioExecucao();

private:
    struct IndiceMovimento {
        QHash<quint64, qsizetype> lugares;  // (employee, event) -> its first row
        const MovimentoMensalConsole* linhas = nullptr;
        size_t quantidade = 0;
        bool valido = false;
    };
    void indexaMovimento();
    IndiceMovimento m_indiceMovimento;
};

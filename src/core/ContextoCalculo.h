#pragma once
// What a run hands the calculation: the operator's options, the run's employees and the
// period's leaves, the company's structure levels and rule; and the hook through which the
// import run calls the calculation that the program installs. The import's own context
// holds these as its base, so a run fills them once.
#include "Execucao.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace db {
class Connection;
}

// One employee of the run: the columns of the run's employee selection.
struct EmpregadoExecucao {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    QString Nome;
    QString EstruturaOrganizacional;
    QString DataAdmissao;        // "yyyyMMdd" or blank
    QString RescisaoDataSaida;   // "yyyyMMdd", blank or NULL: not dismissed
    qint64 NumeroChapa = 0;
    QString HabilitacaoProfissional;
    QString PISNumero;
    QString CPFNumero;
    int HorarioTrabalho = 0;
    std::array<int, 6> HorarioApontamento{};  // HorarioApontamento1..6
    qint64 BaseMensalHoras = 0;  // hundredths, as stored (220 hours: 22000)
    int RegraApontamento = 0;
    QString RemuneracaoFormaPagamento;
    QString AutorizacaoHE;
};

// One leave of absence (dnvAfastamentos). A NULL or blank DataRetorno is an open leave.
struct AfastamentoExecucao {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    QDate DataSaida;
    std::optional<QDate> DataRetorno;  // empty: open
    QString MotivoAfastamento;         // two characters; "08" vacation
    bool cobre(const QDate& d) const { return d >= DataSaida && (!DataRetorno || d <= *DataRetorno); }
};

// What the operator chose in the window for one confirm.
struct OpcoesExecucao {
    QString modo;                  // gModo: "1".."5"
    int empresa = 0;               // gEmpresa
    QDate dataInicial, dataFinal;  // dtpDataInicial, dtpDataFinal
    std::optional<int> empregado;  // lstCodigoEmpregado: empty for "Todos os Empregados..."
    QString estrutura;             // lstEstruturaOrganizacional's node code; empty for all
    bool importaSemHorario = false;  // chkImportaSemHorario (its caption differs by mode)
    // Modes "2" and "4".
    bool fechamento = false;       // chkFechamento
    QDate dataInicialFechamento, dataFinalFechamento;
    bool calculaHT = true, calculaHE = true, calculaAN = true;
    bool calculaFA = true, calculaAT = true, calculaDS = true;
};

// The audit key of a run: company-start-end-employee, or "TODOS" for every employee.
QString ChaveExecucao(const OpcoesExecucao& opcoes);

// Whether a completed calculation is followed by the excuse application: always in mode "1",
// in mode "2" unless "Limpa Justificativas (Abonos)" is ticked, never in mode "4".
bool AbonosAposCalculo(const OpcoesExecucao& opcoes);

// The members of the run that the calculation and the excuse application read.
struct ContextoCalculo {
    OpcoesExecucao opcoes;
    std::array<int, 6> mTamanhoNivel{};
    int mRegraEmpresa = 0;
    // The run's employees in selection order (mRsEmpregados).
    QVector<EmpregadoExecucao> empregados;
    // The period's leaves of the run's company (mRsAfastamentos).
    QVector<AfastamentoExecucao> afastamentos;
    // The variant, the dialect's database kind and the working folder of the run; the
    // window sets them at each confirm.
    AmbienteExecucao ambiente;
};

// The calculation and the excuse application, which the calculation library installs. Both
// run inside the confirm's transaction on its connection and never commit; they show their
// progress and questions through `execucao` (none in a run without a window) and add
// their report lines and audit records to `relatorio`.
class GanchoCalculo {
public:
    virtual ~GanchoCalculo() = default;
    // True when the calculation completed; false when it ended early (its messages shown).
    virtual bool CalculaApontamento(db::Connection& c, ContextoCalculo& ctx, Execucao* execucao,
                                    RelatorioExecucao& relatorio) = 0;
    virtual void LancaAbonos(db::Connection& c, ContextoCalculo& ctx, Execucao* execucao,
                             RelatorioExecucao& relatorio) = 0;
};

// The installed calculation, or nullptr while none is installed (then mode "1" ends after
// its own audit record, and the modes "2" and "4" stay disabled).
GanchoCalculo* CalculoInstalado();
// Installs (or, with nullptr, removes) the calculation; the caller keeps ownership.
void InstalaCalculo(GanchoCalculo* gancho);

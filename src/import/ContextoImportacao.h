#pragma once
// The working state that the import window and the import run share: the window's members
// under their own names, the day rows of the run as plain structs, the window's Execucao and
// the run's report.
//
// The window owns one ContextoImportacao; the run engine fills it; the calculation that the
// program installs (GanchoCalculo) reads its base and writes the report inside the run's
// transaction.
#include "TabelaAuxiliar.h"
#include "core/Apontamento.h"
#include "core/ContextoCalculo.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace importacao {

// Which columns of a day row the run writes.
enum class GravacaoDia {
    Nenhuma,       // the day is not written
    Nova,          // a new row: the key and every column of the import's full write
    Completa,      // a stored row rewritten: every column of the import's full write
    SoHorario,     // a stored row kept: Horario1..Horario4 only
    SoOriginais,   // mode "5": ApontOrig01..ApontOrig24 only
};

// A day row as the import leaves it, and which of its columns the run writes. The result
// columns it writes are all 0 and the band columns empty; it writes no other column.
struct DiaImportado : Apontamento {
    DiaImportado() { Feriado = Folga = Ferias = QStringLiteral("N"); }
    GravacaoDia gravacao = GravacaoDia::Nenhuma;
};

// An access-control pair (dnvControleAcessos), mode "3".
struct ParAcesso {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    QDate DataAcesso;
    QString Sequencia;      // six digits
    QString Entrada;        // "HH.MM"
    QString Saida;          // "HH.MM", or one blank without exit
    int TempoMinutos = 0;   // stored as h.mm
    QString FuncaoRelogio;
};

// The members of the employee at hand (set by the employee preparation).
struct DadosEmpregado {
    bool mSelecionado = true;
    qint64 mCracha = 0;            // exact: the badge as staged in dnvAuxiliarApontamentos
    QString mCrachaTexto;          // PIS or CPF badge
    qint32 mCrachaSecundario = 0;  // second badge (TEMBRIS), 0 when none
    std::array<int, 7> mCodigosHorario{};  // mCodigosHorario(1..7) at [0..6]
    int mQuantidadeHorarios = 0;
    int mDuracaoJornada = 660;     // minutes
    bool mPrimeiroDia = true;
    // The code of the schedule the day's times are read from (the current row of
    // mRsHorarios): the first candidate, then the one the schedule choice took; 0 for none.
    int mHorarioAtual = 0;
    // The employee's staged punches (the staging selection of the badge); empty when the
    // badge staged nothing or does not fit the staging column.
    TabelaAuxiliar::Faixa mFaixa;
};

// The members of the day at hand (cleared by the day start, filled by the day's steps).
// Arrays numbered 1..24 (or 1..4) in the window are held at [0..23] ([0..3]).
struct DadosDia {
    QDate data;
    QString mDiaSemana;            // "1" Sunday .. "7" Saturday
    bool mSelecionado = false;     // the day lies in the contract and is processed
    bool mDiaNovo = false;         // the day has no stored row
    QString mFeriado = QStringLiteral("N"), mFolga = QStringLiteral("N"), mFerias = QStringLiteral("N");
    QString mObservacoes, mMotivoAfastamento;
    std::array<QString, 4> mHorarioDia, mHorarioReferencia;
    std::array<QString, 24> mMarcacoes, mMarcacoesTratadas, mMarcacoesGravadas, mRelogioMarcacao;
    std::array<int, 24> mJustificativaMarcacao{};
    bool mViraDia = false;         // the day's journey crosses midnight (set by the fitting)

    // Back to a new day's state, as a DadosDia{} would be: each member let go where it
    // stands (most of a day's hundred texts are already empty), with no day built aside.
    void limpa();
};

// The run state that lives across employees and days of one confirm.
struct EstadoExecucao {
    bool mJaImportado = false;
    qint64 mSequencia = 0;
    bool mSobrescreve = false;
    bool mPerguntaFeita = false;
    int mTamanhoFiltroEstrutura = 0;
};

// The members of the import window that the import shares with the calculation and the
// excuse application (its base) and its own, under their names.
struct ContextoImportacao : ContextoCalculo {
    bool mTodasEmpresas = false;
    int mTamanhoEstrutura = 0;
    int mHorarioEmpresa = 0;
    QString mIdEmpregado = QStringLiteral("CODIGO");
    // The run's employees (company, code) whom another company admitted on their exit day:
    // a transfer's day is the destination's.
    QVector<std::pair<int, int>> mSaidaPorTransferencia;
    EstadoExecucao estado;

    RelatorioExecucao relatorio;
    Execucao* execucao = nullptr;
};

} // namespace importacao

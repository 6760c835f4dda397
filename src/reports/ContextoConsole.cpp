#include "ContextoConsole.h"
#include "calculation/faixas/FaixasHorasExtras.h"

const TabelaEventosApontamento* ContextoConsole::tabelaEventos(int codigo) const {
    if (const TabelaEventosApontamento* t = mRsEventosApontamento.tabela(codigo))
        return t;
    const auto& todas = mRsEventosApontamento.tabelas();
    return todas.empty() ? nullptr : &todas.front();
}

int ContextoConsole::tabelaEmVigor(const EmpregadoConsole& e) const {
    const auto tabelaDoNo = [this](const QString& codigo) {
        for (const EstruturaConsole& s : mRsEstruturas)
            if (s.CodigoEstrutura == codigo)
                return s.EventoApontamento;
        return 0;
    };
    return faixas::TabelaEmVigor(e.EventoApontamento, e.EstruturaOrganizacional, mEOTam, tabelaDoNo,
                                 mEventoApontamentoEmpresa);
}

MovimentoMensalConsole* ContextoConsole::movimento(int codigoEmpregado, int evento) {
    for (MovimentoMensalConsole& m : mRsMovimentoMensal)
        if (m.CodigoEmpregado == codigoEmpregado && m.CodigoEvento == evento)
            return &m;
    return nullptr;
}

void ContextoConsole::zeraInicioExecucao() {
    mLinhasReserva = 0;
    mPagina = 0;
    mLinha = 999;
    mInicioPagina.assign(1, 0);
    mSaidaMatricial.clear();
    mCodigoEstrutura = mEstruturaAnterior = QStringLiteral("x");
    mDescricaoEstrutura = QString(41, QLatin1Char(' '));
    mQuebraGrupo = false;

    mHorasExtras = mAdicNoturno = mFaltas = mAtrasos = mDSR = 0;
    mHorasBaseTrabalho = mDiasTrabalhados = mHorasBaseDSR = 0;
    mCreditosBH = mDebitosBH = mHorasExtrasCompensadas = mAtrasosCompensados = 0;
    mHorasSemAbate = mAdicNoturnoTabela2 = mFaltasFeriado = 0;

    mTotHorasExtras = mTotAdicNoturno = mTotFaltasDias = mTotFaltasHoras = mTotAtrasos = 0;
    mTotDSRDias = mTotDSRHoras = mTotHorasBaseTrabalho = mTotDiasTrabalhados = 0;
    mTotHorasBaseDSR = mTotCreditosBH = mTotDebitosBH = mTotSaldoAtualBH = 0;
    mTotPresentes = mTotAusentes = mTotFerias = mTotFolgas = 0;
    mTotMotivo = {};
    mQtdAcessosEmpregado = 0;

    mGrpHorasExtras = mGrpAdicNoturno = mGrpFaltasDias = mGrpFaltasHoras = mGrpAtrasos = 0;
    mGrpDSRDias = mGrpDSRHoras = mGrpHorasBaseTrabalho = mGrpHorasBaseDSR = 0;
    mGrpDiasTrabalhados = mGrpHorasCompensadasMais = mGrpHorasCompensadasMenos = 0;
    mGrpPresentes = mGrpAusentes = mGrpFerias = mGrpFolgas = 0;
    mGrpMotivo = {};
    mGrpEventosHE.clear();
    mGrpMinutosHE.clear();
    mTotEventosHE.clear();
    mTotMinutosHE.clear();

    mEtiquetaPosicao = 0;
    mRsAuxiliarCartao.clear();
    for (auto& linha : mEtiquetaLinha)
        linha = {};
}

void ContextoConsole::marcaAlterado(const Apontamento& dia,
                                    std::initializer_list<apontamento::Coluna> colunas) {
    const auto& linhas = mRsApontamentos.linhas;
    if (linhas.empty() || &dia < linhas.data() || &dia >= linhas.data() + linhas.size())
        return;
    apontamentosAlterados.resize(linhas.size(), 0);
    apontamentosAlterados[size_t(&dia - linhas.data())] = 1;
    for (apontamento::Coluna c : colunas)
        colunasAlteradas.set(size_t(c));
}

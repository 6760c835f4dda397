/*
 * Works on the run's shared state: it finds the event table that applies to an employee, looks up
 * movement rows, resets the state at run start and records which day rows were changed. Movement
 * lookups go through an index built on demand and checked against the rows before a result is
 * returned. The pointers handed out lead into the context's own containers, so refilling those can
 * invalidate them.
 */
#include "ContextoConsole.h"
#include "calculation/faixas/FaixasHorasExtras.h"

const TabelaEventosApontamento* ContextoConsole::tabelaEventos(int codigo) const {
    if (const TabelaEventosApontamento* t = mRsEventosApontamento.tabela(codigo))
        return t;
    const auto& todas = mRsEventosApontamento.tabelas();
    return todas.empty() ? nullptr : &todas.front();
}

int ContextoConsole::tabelaEmVigor(const EmpregadoConsole& e) const {
    // An unknown node and a node without a table both give 0, so the caller cannot tell them
    // apart.
    const auto tabelaDoNo = [this](const QString& codigo) {
        for (const EstruturaConsole& s : mRsEstruturas)
            if (s.CodigoEstrutura == codigo)
                return s.EventoApontamento;
        return 0;
    };
    return faixas::TabelaEmVigor(e.EventoApontamento, e.EstruturaOrganizacional, mEOTam, tabelaDoNo,
                                 mEventoApontamentoEmpresa);
}

namespace {

// The employee fills the high 32 bits and the event the low ones: employee 12 with event 5 gives
// 12 * 2^32 + 5. The quint32 casts keep a negative event from spreading into the employee's half.
quint64 ChaveMovimento(int empregado, int evento) {
    return (quint64(quint32(empregado)) << 32) | quint32(evento);
}

} // namespace

void ContextoConsole::indexaMovimento() {
    IndiceMovimento& i = m_indiceMovimento;
    i.lugares.clear();
    i.lugares.reserve(qsizetype(mRsMovimentoMensal.size()));
    for (qsizetype k = 0; k < qsizetype(mRsMovimentoMensal.size()); ++k) {
        const MovimentoMensalConsole& m = mRsMovimentoMensal[size_t(k)];
        const quint64 chave = ChaveMovimento(m.CodigoEmpregado, m.CodigoEvento);
        // With duplicate rows for a pair, the first one keeps the place.
        if (!i.lugares.contains(chave))
            i.lugares.insert(chave, k);
    }
    // Address and count are kept so that movimento can notice a reallocated or resized vector.
    i.linhas = mRsMovimentoMensal.data();
    i.quantidade = mRsMovimentoMensal.size();
    i.valido = true;
}

MovimentoMensalConsole* ContextoConsole::movimento(int codigoEmpregado, int evento) {
    IndiceMovimento& i = m_indiceMovimento;
    if (!i.valido || i.linhas != mRsMovimentoMensal.data() || i.quantidade != mRsMovimentoMensal.size())
        indexaMovimento();
    const quint64 chave = ChaveMovimento(codigoEmpregado, evento);
    // A hit may point to a row whose codes were changed in place; the index is then rebuilt and
    // searched once more. A key that is absent returns at once without a rebuild, so rows refilled
    // in place need esqueceIndiceMovimento() first.
    for (int vez = 0; vez < 2; ++vez) {
        const auto it = i.lugares.constFind(chave);
        if (it == i.lugares.constEnd())
            return nullptr;
        MovimentoMensalConsole& m = mRsMovimentoMensal[size_t(*it)];
        if (m.CodigoEmpregado == codigoEmpregado && m.CodigoEvento == evento)
            return &m;
        indexaMovimento();
    }
    return nullptr;
}

void ContextoConsole::zeraInicioExecucao() {
    mLinhasReserva = 0;
    mPagina = 0;
    mLinha = 999;
    mInicioPagina.assign(1, 0);
    mSaidaMatricial.clear();
    // Both start with the same marker, so no difference between them exists before the first
    // employee.
    mCodigoEstrutura = mEstruturaAnterior = QStringLiteral("x");
    mDescricaoEstrutura = QString(41, QLatin1Char(' '));
    mQuebraGrupo = false;

    // Only some of the employee accumulators are reset here; others, such as mHorasTrabalhadas,
    // mFaltasTotal and mMinutosHE, keep their values.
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
    // The row must be the element of mRsApontamentos.linhas itself, because its place comes from
    // its address; a copy held elsewhere is ignored silently.
    if (linhas.empty() || &dia < linhas.data() || &dia >= linhas.data() + linhas.size())
        return;
    // Resizing adds zero flags for new places and keeps the marks already set, so earlier marks
    // are not cleared here.
    apontamentosAlterados.resize(linhas.size(), 0);
    apontamentosAlterados[size_t(&dia - linhas.data())] = 1;
    // The columns form one set shared by the marked rows, not one set per row.
    for (apontamento::Coluna c : colunas)
        colunasAlteradas.set(size_t(c));
}

#include "CalculoApontamento.h"
#include "BancoHorasAutomatico.h"
#include "CalculoDia.h"
#include "ColunasGravacao.h"
#include "DadosCalculo.h"
#include "GravacaoResultados.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/RegrasApontamento.h"
#include "excuses/GravacaoAbonos.h"
#include "import/ExecucaoImportacao.h"
#include <algorithm>

namespace calculo {
namespace {

using importacao::ContextoImportacao;
using importacao::EmpregadoImportacao;
using importacao::OpcoesExecucao;

const QString kBotoesDesligados = QString(18, QLatin1Char('N'));

bool Modo1(const OpcoesExecucao& o) { return o.modo == QLatin1String("1"); }

// BaseMensalHoras as the employee selection gives it ("220.00") as an exact decimal.
Decimal4 BaseMensal(const QString& texto) {
    const QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    const QStringView v = QStringView(t).mid(negativo ? 1 : 0);
    const qsizetype ponto = v.indexOf(QLatin1Char('.'));
    const qint64 inteiro = v.left(ponto < 0 ? v.size() : ponto).toLongLong();
    qint64 fracao = 0;
    if (ponto >= 0) {
        QString casas = v.mid(ponto + 1, 4).toString();
        casas = casas.leftJustified(4, QLatin1Char('0'));
        fracao = casas.toLongLong();
    }
    const qint64 d = inteiro * 10000 + fracao;
    return Decimal4{negativo ? -d : d};
}

// The rows to load: the weeks around the period (the day before the start included) and
// the closing period of the lateness tolerance.
FiltroLinhas Filtro(const OpcoesExecucao& o) {
    FiltroLinhas f;
    f.empresa = o.empresa;
    f.empregado = o.empregado;
    f.de = Semana(o.dataInicial.addDays(-1)).first;
    f.ate = Semana(o.dataFinal).second;
    if (o.fechamento && o.dataInicialFechamento.isValid() && o.dataFinalFechamento.isValid()) {
        f.de = std::min(f.de, o.dataInicialFechamento);
        f.ate = std::max(f.ate, o.dataFinalFechamento);
    }
    return f;
}

// The first day of the mode's day selection: the import's holds the period, a
// recalculation's also the day before it.
QDate InicioSelecao(const OpcoesExecucao& o) {
    return Modo1(o) ? o.dataInicial : o.dataInicial.addDays(-1);
}

// The rows of each employee within the loaded list (which is in employee order).
struct Faixa {
    qsizetype de = 0, ate = 0;  // [de, ate)
};
QHash<int, Faixa> FaixasEmpregados(const QVector<LinhaApontamento>& linhas) {
    QHash<int, Faixa> r;
    for (qsizetype i = 0; i < linhas.size();) {
        qsizetype j = i;
        while (j < linhas.size() && linhas[j].CodigoEmpregado == linhas[i].CodigoEmpregado) ++j;
        r.insert(linhas[i].CodigoEmpregado, {i, j});
        i = j;
    }
    return r;
}

} // namespace

void CalculoApontamento::esquece() {
    m_completo = false;
    m_linhas.clear();
    m_calculados.clear();
    m_banco.clear();
}

bool CalculoApontamento::CalculaApontamento(db::Connection& c, ContextoImportacao& ctx) {
    esquece();
    const OpcoesExecucao& o = ctx.opcoes;
    importacao::InterfaceExecucao* ui = ctx.interface;
    const bool modo1 = Modo1(o);
    auto legendaCalculo = [&](const QString& texto) {
        if (ui && !modo1) ui->legendaCalculo(texto);
    };
    auto mensagem = [&](const QString& texto) {
        if (ui) ui->mensagem(texto);
    };

    // The tables of the run.
    if (!modo1) {
        if (ui) ui->botoes(kBotoesDesligados);
        legendaCalculo(QStringLiteral("Carregando tabela de Apontamentos"));
    }
    m_linhas = CarregaLinhas(c, Filtro(o));
    const QDate inicioSelecao = InicioSelecao(o);
    auto naSelecao = [&](const LinhaApontamento& l) {
        return l.DataApontamento >= inicioSelecao && l.DataApontamento <= o.dataFinal;
    };
    if (!modo1 && std::none_of(m_linhas.cbegin(), m_linhas.cend(), naSelecao)) {
        mensagem(QStringLiteral("Nenhum Apontamento encontrado no período selecionado ..."));
        esquece();
        return false;
    }
    legendaCalculo(QStringLiteral("Carregando tabela de Regras de Apontamento"));
    RegrasCalculo regras;
    regras.carrega(c);
    if (regras.regras().empty()) {
        mensagem(QStringLiteral("Nenhuma Regra de Apontamento encontrada ..."));
        esquece();
        return false;
    }
    const QVector<MovimentoBancoHoras> armazenados = CarregaMovimentos(c, o.empresa);
    LivroBancoHoras livro({armazenados.cbegin(), armazenados.cend()});
    const bool temNiveis = std::any_of(ctx.mTamanhoNivel.cbegin(), ctx.mTamanhoNivel.cend(),
                                       [](int w) { return w > 0; });
    const QHash<QString, int> regrasEstrutura =
        temNiveis ? CarregaRegrasEstrutura(c, o.empresa) : QHash<QString, int>{};

    // The recalculation's employees (the run engine selected them in code order).
    if (!modo1) {
        legendaCalculo(QStringLiteral("Carregando tabela de Empregados"));
        if (ctx.empregados.isEmpty()) {
            mensagem(QStringLiteral("Nenhum empregado selecionado ..."));
            esquece();
            return false;
        }
    }

    const QHash<int, Faixa> faixas = FaixasEmpregados(m_linhas);
    const OpcoesCalculoDia opcoesDia = OpcoesCalculoDia::de(o.modo, gEspecial);
    QVector<ColunasLinha> gravar(m_linhas.size());
    QVector<bool> calculado(m_linhas.size(), false);

    for (const EmpregadoImportacao& e : std::as_const(ctx.empregados)) {
        LegendaAbonos(ui, o.modo, LegendaCalculo(e.CodigoEmpregado, e.Nome));

        const int codigoRegra =
            RegraDoEmpregado(e, ctx.mTamanhoNivel, regrasEstrutura, ctx.mRegraEmpresa);
        const RegraApontamento* regra = codigoRegra > 0 ? regras.regra(codigoRegra) : nullptr;
        if (!regra) regra = &regras.regras().front();  // the lowest code

        const Faixa faixa = faixas.value(e.CodigoEmpregado, Faixa{});
        const bool temDia = std::any_of(m_linhas.cbegin() + faixa.de, m_linhas.cbegin() + faixa.ate,
                                        naSelecao);
        if (!temDia) {
            ctx.relatorio.linhas << LinhaSemApontamentos(e.CodigoEmpregado);
            continue;
        }

        // The employee's rows move into the writer's list for the day loop and back after it.
        DiasEmpregado dias;
        dias.dias.reserve(size_t(faixa.ate - faixa.de));
        for (qsizetype i = faixa.de; i < faixa.ate; ++i)
            dias.dias.push_back({std::move(m_linhas[i]), false, false, false, {}});

        GravacaoResultados escrita(o, gEspecial);
        escrita.preparaEmpregado(dias);
        const CalculoDia calculo(*regra, EmpregadoDia::de(e), opcoesDia);
        const Decimal4 base = BaseMensal(e.BaseMensalHoras);
        ResultadoDia r;
        for (QDate d = o.dataInicial; d <= o.dataFinal; d = d.addDays(1)) {
            DiaEmpregado* dia = dias.dia(d);
            if (!dia) continue;
            LinhaApontamento& l = dia->linha;
            const importacao::AfastamentoImportacao* afastamento =
                modo1 ? nullptr : AfastamentoDoDia(ctx.afastamentos, e.CodigoEmpregado, d);
            calculo.calcula(l, afastamento, r);
            if (r.marcacoesInvalidas)
                ctx.relatorio.linhas << LinhaMarcacoesInvalidas(e.CodigoEmpregado, d);
            // Decided before the writer clears the excuse code on a full recalculation.
            const bool reescrito = !(o.modo == QLatin1String("2") && l.Justificativa > 0 &&
                                     !o.importaSemHorario);
            if (BancoHorasRoda(o, l))
                LancaBancoHoras(o, l, e.AutorizacaoHE, *regra, r.acumuladores, r.mObservacoes, livro);
            escrita.gravaDia(dias, *dia, r.acumuladores, r.mObservacoes, afastamento != nullptr,
                             *regra, base);
            if (reescrito) calculado[faixa.de + (dia - dias.dias.data())] = true;
        }
        escrita.cobraFeriadosPerdidos(dias);

        for (qsizetype i = faixa.de; i < faixa.ate; ++i) {
            DiaEmpregado& d = dias.dias[size_t(i - faixa.de)];
            m_linhas[i] = std::move(d.linha);
            gravar[i] = d.gravar;
        }
    }

    // The writes: every column of the mode on each row the run changed, then the movements.
    QStringList colunas;
    for (Coluna col : ColunasGravadas(o)) colunas << NomeColuna(col);
    QVector<const LinhaApontamento*> alteradas;
    for (qsizetype i = 0; i < m_linhas.size(); ++i) {
        if (gravar[i].any()) alteradas << &m_linhas[i];
        if (calculado[i]) m_calculados << i;
    }
    GravaLinhas(c, alteradas, colunas);
    const std::vector<MovimentoBancoHoras> todos = livro.todos();
    m_banco = QVector<MovimentoBancoHoras>(todos.cbegin(), todos.cend());
    GravaMovimentos(c, armazenados, m_banco);

    ctx.relatorio.auditoria << importacao::RegistroAuditoria{AcaoProcessamento,
                                                             importacao::ChaveExecucao(o)};
    m_completo = true;
    return true;
}

void CalculoApontamento::LancaAbonos(db::Connection& c, ContextoImportacao& ctx) {
    if (!m_completo) return;
    calculo::LancaAbonos(c, ctx, m_linhas, m_calculados, m_banco);
    esquece();
}

} // namespace calculo

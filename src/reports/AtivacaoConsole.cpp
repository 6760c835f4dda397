/*
 * Prepares the data a console run works with and names the run for the audit. AtivacaoConsole
 * reads the company row first, since the later steps use the structure size and the rule code it
 * yields, and then loads the tables that the mode asks for into the shared ContextoConsole.
 * Problems are reported through Mensagem and loading goes on, so the caller gets a context that
 * may be partly empty. ItensEmpregados and ItemEstrutura build list texts, and
 * ChaveAuditoriaConsole builds the audit key.
 */
#include "AtivacaoConsole.h"
#include "ExecucaoInterna.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Numeros.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace console {

// Pads a short code with two blanks for each missing character plus one more. With a full size of
// 6, "0102" lacks 2 and gets 5 blanks before the "-"; a code of full size gets none.
QString ItemEstrutura(const EstruturaConsole& e, int tamanhoEstrutura) {
    QString item = e.CodigoEstrutura;
    const int falta = tamanhoEstrutura - int(item.size());
    if (falta > 0)
        item += QString(2 * falta + 1, QLatin1Char(' '));
    return item + QLatin1Char('-') + e.Nome;
}

QStringList ItensEmpregados(db::Connection& c, const ParametrosConsole& p) {
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpregado, Nome From dnvEmpregados Where "
                                           "CodigoEmpresa = ?") +
                                CondicaoNaoDispensado() + p.filtroEstruturas.sql +
                                QStringLiteral(" Order by Nome"));
    st.bindInt(0, p.empresa);
    // The filter's values are bound from position 1 because its condition follows the company's
    // placeholder in the text. Another parameter placed before the filter would have to move this
    // start.
    Liga(st, p.filtroEstruturas.valores, 1);
    QStringList itens;
    while (st.next())
        itens << FormataNumero(QVariant(st.integer(0)), QStringLiteral("######")) + QLatin1Char('-') +
                     text::trimRight(st.text(1));
    return itens;
}

PeriodoEmpresa AtivacaoConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p) {
    // ctx.modo must already be set by the caller; it is dereferenced without a test.
    const ModoConsole& m = *ctx.modo;
    PeriodoEmpresa periodo;
    ctx.conexao = &c;
    ctx.mSabadoComoSemana = ctx.mFolgaComoDomingo = false;
    // The size is summed level by level below, so without this reset a context used for a second
    // company would add to the first one's total.
    ctx.mTamanhoEstrutura = 0;
    Legenda(ctx, L("Carregando tabela de Estrutura Organizacional"));

    db::Recordset empresa(c);
    empresa.open(QStringLiteral("Select Codigo, RazaoSocial, NumInscricao, EOTam1, EOTam2, EOTam3, "
                                "EOTam4, EOTam5, EOTam6, EODescricao1, EODescricao2, EODescricao3, "
                                "EODescricao4, EODescricao5, EODescricao6, Endereco, Numero, "
                                "Complemento, Municipio, Estado, AtividadeEconomica, "
                                "ApontamentoInicio, ApontamentoFim, EventoApontamento, "
                                "RegraApontamento from dnvEmpresas Where Codigo = ?"),
                 {p.empresa});
    // A missing company does not end the activation. The event and rule codes become 0, the
    // structure size stays 0 and the period keeps its null dates, while the tables asked for by
    // the mode are still loaded.
    if (empresa.eof()) {
        Mensagem(ctx, L("Empresa atual não cadastrada no Dunavel!"));
        ctx.mEventoApontamentoEmpresa = ctx.mRegraEmpresa = 0;
    } else {
        ctx.mRazaoSocial = text::padKeep(empresa.text(QStringLiteral("RazaoSocial")), 40);
        ctx.mNumInscricao = empresa.text(QStringLiteral("NumInscricao"));
        for (int n = 0; n < 6; ++n) {
            ctx.mEOTam[size_t(n)] = empresa.integer(QStringLiteral("EOTam%1").arg(n + 1));
            ctx.mEODescricao[size_t(n)] = empresa.text(QStringLiteral("EODescricao%1").arg(n + 1));
            // Only levels with a description count towards the code size. Sizes 2, 2 and 3 with
            // the third description blank give 4, even though mEOTam keeps the 3.
            if (!text::trimBlanks(ctx.mEODescricao[size_t(n)]).isEmpty())
                ctx.mTamanhoEstrutura += ctx.mEOTam[size_t(n)];
        }
        ctx.mEndereco = text::padKeep(text::trimBlanks(empresa.text(QStringLiteral("Endereco"))) + QLatin1Char(' ') +
                                          text::trimBlanks(empresa.text(QStringLiteral("Numero"))) + QLatin1Char(' ') +
                                          text::trimBlanks(empresa.text(QStringLiteral("Complemento"))),
                                      62);
        ctx.mMunicipio = text::padKeep(empresa.text(QStringLiteral("Municipio")), 30);
        ctx.mEstado = empresa.text(QStringLiteral("Estado"));
        ctx.mAtividadeEconomica = empresa.text(QStringLiteral("AtividadeEconomica"));
        ctx.mEventoApontamentoEmpresa = empresa.integer(QStringLiteral("EventoApontamento"));
        ctx.mRegraEmpresa = empresa.integer(QStringLiteral("RegraApontamento"));
        // The dates are stored as text of eight characters, year first. Any other length, blank
        // included, gives a null date instead of being parsed.
        const auto data = [&](const char* coluna) {
            const QString t = text::trimBlanks(empresa.text(QString::fromLatin1(coluna)));
            return t.size() == 8 ? text::dateFromYmd(t) : QDate();
        };
        periodo = {data("ApontamentoInicio"), data("ApontamentoFim")};
    }
    empresa.close();

    if (m.temDados(DadosEstruturas)) {
        // Emptied before the size is tested, so that a company without a structure definition does
        // not keep the rows of the one loaded before it.
        ctx.mRsEstruturas.clear();
        if (ctx.mTamanhoEstrutura > 0) {
            db::BulkStatement st(c, QStringLiteral("Select CodigoEstrutura, Nome, HorarioApontamento, "
                                                   "RegraApontamento, EventoApontamento From "
                                                   "dnvEstruturaOrganizacional Where CodigoEmpresa = ? "
                                                   "Order by CodigoEstrutura"));
            st.bindInt(0, p.empresa);
            while (st.next())
                ctx.mRsEstruturas.push_back({text::trimRight(st.text(0)), text::trimRight(st.text(1)),
                                             int(st.integer(2)), int(st.integer(3)), int(st.integer(4))});
            if (ctx.mRsEstruturas.empty())
                Mensagem(ctx, L("Não será possível cadastrar empregados, pois não foi encontrado nenhuma "
                                "Estrutura Organizacional cadastrada!"));
        } else {
            Mensagem(ctx, L("Não foi encontrado a definição da Estrutura Organizacional na tabela de "
                            "Empresas !"));
        }
    }
    if (m.temDados(DadosEventosApontamento)) {
        Legenda(ctx, L("Carregando tabela de Eventos de Apontamento"));
        ctx.mRsEventosApontamento.carrega(c);
        const auto& tabelas = ctx.mRsEventosApontamento.tabelas();
        // Without any event table both flags are switched on; otherwise they come from the first
        // table, whatever table an employee may use.
        if (tabelas.empty()) {
            ctx.mSabadoComoSemana = ctx.mFolgaComoDomingo = true;
        } else {
            const faixas::FlagsFaixas f = faixas::FlagsDaTabela(tabelas.front());
            ctx.mSabadoComoSemana = f.sabadoComoSemana;
            ctx.mFolgaComoDomingo = f.folgaComoDomingo;
        }
    }
    if (m.temDados(DadosRegras)) {
        Legenda(ctx, L("Carregando tabela de Regras de Apontamento"));
        ctx.mRsRegras.clear();
        db::BulkStatement st(c, QStringLiteral("Select CodigoRegra, CompensaAtrasoHEMes from "
                                               "dnvRegrasApontamento order by CodigoRegra"));
        while (st.next())
            ctx.mRsRegras.push_back({int(st.integer(0)), text::trimBlanks(st.text(1))});
        // Set even when the table has no rows: it tells that the rules were read, not that there
        // are some.
        ctx.regrasCarregadas = true;
        if (ctx.mRsRegras.empty())
            ctx.mCompensaAtrasoHEMes = ctx.mCompensaAtrasoHEMesEmpresa = QStringLiteral("N");
        // Looks for the company's own rule, whose code came from the company row above. The
        // company's value and the current one start out equal.
        for (const RegraConsole& r : ctx.mRsRegras)
            if (r.CodigoRegra == ctx.mRegraEmpresa)
                ctx.mCompensaAtrasoHEMes = ctx.mCompensaAtrasoHEMesEmpresa = r.CompensaAtrasoHEMes;
    }
    if (m.temDados(DadosJustificativas)) {
        Legenda(ctx, L("Carregando tabela de Justificativas"));
        ctx.mRsJustificativas.clear();
        db::BulkStatement st(c, QStringLiteral("select CodigoJustificativa, Descricao from "
                                               "dnvJustificativas order by CodigoJustificativa"));
        while (st.next())
            ctx.mRsJustificativas.push_back({int(st.integer(0)), text::trimRight(st.text(1))});
    }
    // This step only sets the caption; no movement row is read here.
    if (m.temDados(DadosMovimentoMensal))
        Legenda(ctx, L("Carregando tabela de Movimento Mensal..."));
    if (m.temDados(DadosEventos)) {
        ctx.mRsEventos.clear();
        db::BulkStatement st(c, QStringLiteral("Select Codigo, Descricao, Formula1Percentual, "
                                               "FormulaSempre from dnvEventos Order by Codigo"));
        while (st.next())
            ctx.mRsEventos.push_back({int(st.integer(0)), text::trimRight(st.text(1)), st.cents(2),
                                      text::trimBlanks(st.text(3))});
    }
    // Depends on what the run executes, not on the mode's data flags, and so has a query of its
    // own instead of sharing the company row read at the start.
    if (m.execucao.arquivoFolha) {
        db::Recordset dominio(c);
        dominio.open(QStringLiteral("Select TipoProcessoDominio, CodigoEmpresaDominio from dnvEmpresas "
                                    "Where Codigo = ?"),
                     {p.empresa});
        if (dominio.eof()) {
            Mensagem(ctx, L("Empresa atual não cadastrada no Dunavel!"));
            // Cleared so that the codes of a company loaded earlier cannot end up in this run.
            ctx.mTipoProcessoDominio.clear();
            ctx.mCodigoEmpresaDominio.clear();
        } else {
            ctx.mTipoProcessoDominio = text::trimRight(dominio.text(QStringLiteral("TipoProcessoDominio")));
            ctx.mCodigoEmpresaDominio = text::trimRight(dominio.text(QStringLiteral("CodigoEmpresaDominio")));
        }
    }
    return periodo;
}

// The dates follow the company as eight digits. Company 5 with a period from 1 to 31 March 2024
// gives "5-20240301-20240331"; the modes with a single date give one date after the company.
QString ChaveAuditoriaConsole(const ModoConsole& m, const OpcoesRunConsole& o, int empresa) {
    const QString e = QString::number(empresa);
    const auto d = [](const QDate& x) { return text::ymd(x); };
    switch (m.chave) {
    case ChaveAuditoria::Periodo: return e + '-' + d(o.dtpDataInicial) + '-' + d(o.dtpDataFinal);
    case ChaveAuditoria::DataCompara: return e + '-' + d(o.dtpDataComparaAcesso);
    case ChaveAuditoria::Acesso:
        // The daily option uses its own date field, so the start and end dates of the range are
        // ignored while it is checked.
        return o.chkAcessoDiario ? e + '-' + d(o.dtpDataAcesso)
                                 : e + '-' + d(o.dtpDataInicioAcesso) + '-' + d(o.dtpDataFimAcesso);
    case ChaveAuditoria::Presenca:
        return e + '-' + d(o.dtpDiaPresencaInicial) + '-' + d(o.dtpDiaPresencaFinal);
    // No key is made here for this mode: the caller receives an empty string and must take the key
    // from elsewhere.
    case ChaveAuditoria::DoGerador: break;
    }
    return {};
}

} // namespace console
